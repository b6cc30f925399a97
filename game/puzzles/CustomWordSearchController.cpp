/*
 * Takes a letter-grid puzzle from the opening of its panel to the opening of a safe. StartDrag,
 * ContinueDrag and EndDrag work in that order on shared state: the first puts one cell into
 * selectedCells, the second appends cells and stretches the bar over them, the third compares the
 * joined letters with answerWord. A match sets isSolved, which makes Interact and the three drag
 * methods return at once, and starts a chain of routines: FinishSuccessWithBlink awaits
 * CloseAndOpenSafe, which awaits RotateLid. The drag state changes even when no bar can be built,
 * so the bar is only a display of the selection.
 */
#include "game/puzzles/CustomWordSearchController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"
#include "game/puzzles/CustomLetterCell.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/Blend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kv::game {
namespace {

constexpr float kBarThickness = 55;   // the bar's height and the width of a one-cell bar
constexpr float kStraightStep = 72;   // bar growth per cell along a row or column
// Diagonal neighbours lie 73 × √2, about 103 units, apart, so a diagonal bar must grow faster than
// a straight one. Three cells give 55 + 2 × 72 = 199 in a row and 55 + 2 × 105 = 265 on a
// diagonal.
constexpr float kDiagonalStep = 105;  // bar growth per cell along a diagonal

// Works byte by byte. The cast to unsigned char is required: std::toupper is undefined for
// negative values other than EOF, and a plain char can be negative for bytes outside ASCII.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

void CustomWordSearchController::Describe(Fields<CustomWordSearchController>& f) {
    f.Field("answerWord", &CustomWordSearchController::answerWord);
    f.Field("wordSearchPanel", &CustomWordSearchController::wordSearchPanel);
    f.Field("backToMapButton", &CustomWordSearchController::backToMapButton);
    f.Field("allLetterCells", &CustomWordSearchController::allLetterCells);
    f.Field("safeLid", &CustomWordSearchController::safeLid);
    f.Field("lidOpenZ", &CustomWordSearchController::lidOpenZ);
    f.Field("lidOpenSpeed", &CustomWordSearchController::lidOpenSpeed);
    f.Field("audioSource", &CustomWordSearchController::audioSource);
    f.Field("safeOpenSound", &CustomWordSearchController::safeOpenSound);
    f.Field("lookAtText", &CustomWordSearchController::lookAtText);
    f.Field("dragLinePrefab", &CustomWordSearchController::dragLinePrefab);
    f.Field("dragLineParent", &CustomWordSearchController::dragLineParent);
    f.Field("defaultLineColor", &CustomWordSearchController::defaultLineColor);
    f.Field("successLineColor", &CustomWordSearchController::successLineColor);
    f.Field("lineAlpha", &CustomWordSearchController::lineAlpha);
    f.Field("blinkCount", &CustomWordSearchController::blinkCount);
    f.Field("rewardObject", &CustomWordSearchController::rewardObject);
    f.State("currentLine", &CustomWordSearchController::currentLine);
    f.State("selectedCells", &CustomWordSearchController::selectedCells);
    f.State("isSolved", &CustomWordSearchController::isSolved);
    f.State("isDragging", &CustomWordSearchController::isDragging);
    f.State("baseAnchoredPos", &CustomWordSearchController::baseAnchoredPos);
    f.Operation("Interact", &CustomWordSearchController::Interact);
    f.Operation("BackToRoom", &CustomWordSearchController::BackToRoom);
}

RectTransform* CustomWordSearchController::CurrentLine() const {
    return currentLine.Get();
}

// Joins the letters in the order the cells were accepted, so a word dragged backwards reads
// backwards. A reference that no longer yields a cell adds nothing.
std::string CustomWordSearchController::SelectedWord() const {
    std::string word;
    for (auto& ref : selectedCells)
        if (CustomLetterCell* cell = ref.Get()) word += cell->letter;
    return word;
}

// Replaces the colour's own alpha and maps 0..255 to 0..1; the default 100 becomes about 0.39.
Color CustomWordSearchController::WithLineAlpha(Color c) const {
    c.a = static_cast<float>(lineAlpha) / 255.0f;
    return c;
}

void CustomWordSearchController::Interact() {
    if (isSolved) return;
    // The body is not disabled: the control lock holds the player still.
    if (CharacterController* body = SceneObject::FindObjectOfType<CharacterController>()) body->Move(Vec3{0});
    if (SceneObject* panel = wordSearchPanel.Get()) panel->SetActive(true);
    EnterCloseUp();
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(true);
}

// Reverses the three steps of Interact and leaves isSolved alone, so an unsolved puzzle can be
// opened again.
void CustomWordSearchController::BackToRoom() {
    if (SceneObject* panel = wordSearchPanel.Get()) panel->SetActive(false);
    LeaveCloseUp();
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(false);
}

// Accepts offsets such as (3, 0) and (2, -2) and rejects (2, 1). A zero offset passes too.
bool CustomWordSearchController::IsStraightOrDiagonal(GridCell d) {
    return d.x == 0 || d.y == 0 || std::abs(d.x) == std::abs(d.y);
}

// Keeps only the signs: (3, -3) becomes (1, -1), but so does (2, -1). It therefore cannot tell a
// true diagonal from a skewed offset, which is why ContinueDrag asks IsStraightOrDiagonal before
// it fixes the direction.
GridCell CustomWordSearchController::Normalize(GridCell d) {
    return {Sign(d.x), Sign(d.y)};
}

void CustomWordSearchController::ClearSelection() {
    selectedCells.clear();
}

// Rows count downwards while interface y grows upwards, hence the minus for y. Cell (2, 1) lands
// at (-220 + 146, 67 - 73) = (-74, -6).
Vec2 CustomWordSearchController::GetAnchoredPositionFromGrid(GridCell gridPos) const {
    return {baseAnchoredPos.x + cellSize * static_cast<float>(gridPos.x),
            baseAnchoredPos.y - cellSize * static_cast<float>(gridPos.y)};
}

void CustomWordSearchController::StartDrag(CustomLetterCell* start) {
    if (isSolved || !start) return;
    ClearSelection();
    selectedCells.emplace_back(start);
    dragDirection.reset();
    isDragging = true;
    // A bar left from an earlier drag goes first, so the layer holds one bar at most from this
    // controller. Both references are emptied before the early returns below, otherwise
    // ContinueDrag could reach for the old bar.
    if (RectTransform* old = currentLine.Get()) SceneObject::Destroy(&old->Object());
    currentLine = nullptr;
    currentLineImage = nullptr;

    SceneObject* parent = dragLineParent.Get();
    // The drag is already under way here; returning early costs only the bar, and the letters are
    // still collected and checked.
    if (!dragLinePrefab || !parent) return;
    SceneObject* bar = SceneObject::Instantiate(dragLinePrefab, Vec3{0}, kIdentity, parent);
    if (!bar) return;
    bar->SetSiblingIndex(1);
    bar->SetActive(true);
    RectTransform* rect = bar->GetComponent<RectTransform>();
    if (!rect) return;
    currentLine = rect;
    rect->SetSize({kBarThickness, kBarThickness});
    rect->anchoredPosition = GetAnchoredPositionFromGrid(start->gridPosition);
    currentLineImage = bar->GetComponent<Image>();
    if (Image* image = currentLineImage.Get()) image->color = WithLineAlpha(defaultLineColor);
}

void CustomWordSearchController::ContinueDrag(CustomLetterCell* cell) {
    if (!isDragging || isSolved || !cell) return;
    // A pointer that comes back over a collected cell must not add its letter twice.
    if (std::any_of(selectedCells.begin(), selectedCells.end(), [&](auto& c) { return c.Get() == cell; }))
        return;
    CustomLetterCell* last = selectedCells.empty() ? nullptr : selectedCells.back().Get();
    if (!last) return;
    GridCell delta = cell->gridPosition - last->gridPosition;
    if (!dragDirection) {
        // The direction may be fixed only by the step from the first cell to the second.
        if (selectedCells.size() != 1) return;
        if (!IsStraightOrDiagonal(delta)) return;  // ignored; the direction stays open
        dragDirection = Normalize(delta);
    }
    // The offset is taken from the last accepted cell, not the first, so turning back or sideways
    // fails. With direction (1, 0), going from (2, 3) to (4, 3) passes and going from (2, 3) to
    // (2, 4) does not.
    if (!(Normalize(delta) == *dragDirection)) return;
    selectedCells.emplace_back(cell);

    RectTransform* rect = currentLine.Get();
    CustomLetterCell* first = selectedCells.front().Get();
    if (!rect || !first) return;
    Vec2 p0 = GetAnchoredPositionFromGrid(first->gridPosition);
    Vec2 p1 = GetAnchoredPositionFromGrid(cell->gridPosition);
    // The bar is placed at the midpoint of its two end cells and sized about it. From (0, 0) to
    // (2, 0) the ends are (-220, 67) and (-74, 67), so it goes to (-147, 67).
    rect->anchoredPosition = (p0 + p1) * 0.5f;
    // Counts the first cell as well, so n - 1 is the number of steps by which the bar grows.
    float n = static_cast<float>(selectedCells.size());
    bool diagonal = std::abs(delta.x) == std::abs(delta.y);
    rect->SetSize({kBarThickness + (n - 1) * (diagonal ? kDiagonalStep : kStraightStep), kBarThickness});
    // Uses interface positions rather than grid offsets, so the downward rows are already
    // accounted for: from (0, 0) to (1, 1) the difference is (73, -73) and the angle -45 degrees.
    float angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * kRad2Deg;
    rect->GetTransform().SetRotation(Euler(0, 0, angle));  // the interface has no rotated parents
}

void CustomWordSearchController::EndDrag() {
    if (!isDragging || isSolved) return;
    std::string word = SelectedWord();
    Log::Info("[EndDrag] 조합된 단어: " + word);
    if (Upper(word) == Upper(answerWord)) {
        // Set before the routine starts, so that a new press during the blink cannot clear the
        // selection or destroy the bar being coloured.
        isSolved = true;
        StartRoutine(FinishSuccessWithBlink());  // the selection and the bar stay
    } else {
        ClearSelection();
        if (RectTransform* bar = currentLine.Get()) SceneObject::Destroy(&bar->Object());
    }
    dragDirection.reset();
    isDragging = false;
}

Routine CustomWordSearchController::FinishSuccessWithBlink() {
    if (currentLineImage.Get()) {
        Color success = WithLineAlpha(successLineColor);
        Color normal = WithLineAlpha(defaultLineColor);
        // Even steps show the success colour and odd ones the default. Three steps give success,
        // default, success over 0.45 seconds; an odd blinkCount thus ends on the success colour.
        for (int i = 0; i < blinkCount; ++i) {
            if (Image* image = currentLineImage.Get()) image->color = i % 2 == 0 ? success : normal;
            co_await Seconds(0.15f);
        }
    }
    if (LookAtText* prompt = lookAtText.Get()) prompt->isDisabled = true;
    if (SceneObject* back = backToMapButton.Get()) back->SetActive(false);
    co_await CloseAndOpenSafe();
}

Routine CustomWordSearchController::CloseAndOpenSafe() {
    co_await Seconds(0.2f);
    if (SceneObject* panel = wordSearchPanel.Get()) panel->SetActive(false);
    LeaveCloseUp();
    if (AudioSource* source = audioSource.Get(); source && safeOpenSound) source->PlayOneShot(safeOpenSound);
    // Awaiting the swing holds back the CD and the reward until the lid has come to rest. Without
    // a lid both follow at once.
    if (safeLid.Get()) co_await RotateLid();
    if (CDCollectorManager* collector = CDCollectorManager::Instance) collector->CollectCD(1);
    if (SceneObject* reward = rewardObject.Get()) reward->SetActive(true);
}

Routine CustomWordSearchController::RotateLid() {
    SceneObject* lid = safeLid.Get();
    if (!lid) co_return;
    Quat start = lid->GetTransform().LocalRotation();
    // Only the Z angle is replaced; X and Y are carried over from the starting pose so the lid
    // keeps its mounting.
    Vec3 euler = ToEuler(start);
    Quat target = Euler(euler.x, euler.y, lidOpenZ);
    // The absolute value keeps the time positive for a negative angle: 150 / 120 = 1.25 seconds.
    // lidOpenSpeed must be above zero.
    float duration = std::abs(lidOpenZ) / lidOpenSpeed;
    co_await Blend(duration, [this, start, target](float f) {
        if (SceneObject* o = safeLid.Get()) o->GetTransform().SetLocalRotation(Slerp(start, target, f));
    });
    // Sets the exact end pose, so the result does not depend on the last fraction the blend
    // passed.
    if (SceneObject* o = safeLid.Get()) o->GetTransform().SetLocalRotation(target);
}

}  // namespace kv::game
