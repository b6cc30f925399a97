/*
 * Runs the sliding puzzle as a chain: Interact opens the panel and calls SetupGrid, TryMoveTile
 * trades a tile with the empty cell and starts CheckSolvedDelayed, and that check starts
 * HandleSuccessSequence once the tiles are home. SetupGrid has to run before any move, since it
 * fills the grid and hands each tile its controller. The grid and emptySlot describe one layout
 * and must change together. isSolved and isAnimating decide which calls are refused.
 */
#include "game/puzzles/SlidingPuzzleController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/CloseUp.h"
#include "game/player/LookAtText.h"
#include "game/puzzles/SlidingTile.h"
#include "game/world/CDCollectorManager.h"
#include "game/world/Blend.h"

#include <cstdlib>

namespace kv::game {
namespace {

bool InGrid(GridCell c) {
    return c.x >= 0 && c.x < 3 && c.y >= 0 && c.y < 3;
}

}  // namespace

void SlidingPuzzleController::Describe(Fields<SlidingPuzzleController>& f) {
    f.Field("puzzlePanel", &SlidingPuzzleController::puzzlePanel);
    f.Field("backToMapButton", &SlidingPuzzleController::backToMapButton);
    f.Field("tileList", &SlidingPuzzleController::tileList);
    f.Field("emptySlot", &SlidingPuzzleController::emptySlot);
    f.Field("safeLid", &SlidingPuzzleController::safeLid);
    f.Field("lidOpenDuration", &SlidingPuzzleController::lidOpenDuration);
    f.Field("audioSource", &SlidingPuzzleController::audioSource);
    f.Field("openSound", &SlidingPuzzleController::openSound);
    f.Field("lookAtText", &SlidingPuzzleController::lookAtText);
    f.Field("clearMessageImage", &SlidingPuzzleController::clearMessageImage);
    f.Field("blinkAlpha", &SlidingPuzzleController::blinkAlpha);
    f.Field("blinkCount", &SlidingPuzzleController::blinkCount);
    f.Field("blinkSpeed", &SlidingPuzzleController::blinkSpeed);
    f.Field("rewardObject", &SlidingPuzzleController::rewardObject);
    f.State("isSolved", &SlidingPuzzleController::isSolved);
    f.State("isAnimating", &SlidingPuzzleController::isAnimating);
    f.Operation("Interact", &SlidingPuzzleController::Interact);
    f.Operation("OnBackToMapButton", &SlidingPuzzleController::OnBackToMapButton);
}

void SlidingPuzzleController::Start() {
    controller = SceneObject::FindObjectOfType<CharacterController>();
}

// The range check comes before the casts, because a column of -1 would turn into a huge index. A
// cell off the grid gives null, just like the empty one.
SlidingTile* SlidingPuzzleController::TileAt(GridCell cell) const {
    return InGrid(cell) ? grid[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)].Get() : nullptr;
}

void SlidingPuzzleController::Interact() {
    if (isAnimating || isSolved) return;
    FreezeBody(controller.Get());
    if (SceneObject* panel = puzzlePanel.Get()) panel->SetActive(true);
    EnterCloseUp();
    if (Button* back = backToMapButton.Get()) back->SetInteractable(true);
    // SetupGrid clears isSolved too, so the guard at the top is what keeps a solved safe from
    // starting over.
    SetupGrid();
    if (LookAtText* prompt = lookAtText.Get()) prompt->isDisabled = true;
}

void SlidingPuzzleController::SetupGrid() {
    grid = {};
    isSolved = false;
    isAnimating = false;
    for (auto& ref : tileList) {
        SlidingTile* tile = ref.Get();
        if (!tile) continue;
        tile->currentPos = tile->initialPos;
        tile->Init(this);
        tile->UpdatePosition(tile->currentPos);
        // A start cell off the grid is a scene mistake; the tile is then simply not on the grid.
        if (InGrid(tile->currentPos))
            grid[static_cast<size_t>(tile->currentPos.x)][static_cast<size_t>(tile->currentPos.y)] = tile;
    }
    emptySlot = {1, 1};
}

// Adds the column and row distances: (0, 1) and (1, 1) give 1 and are adjacent, while the diagonal
// (0, 0) and (1, 1) give 2 and are not.
bool SlidingPuzzleController::IsAdjacent(GridCell a, GridCell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

void SlidingPuzzleController::TryMoveTile(GridCell pos) {
    if (isSolved || isAnimating) return;
    if (!IsAdjacent(pos, emptySlot) || !InGrid(pos) || !InGrid(emptySlot)) return;
    SlidingTile* tile = TileAt(pos);
    // With the empty cell at (1, 1) and pos (0, 1), the tile goes to (1, 1), grid[0][1] is cleared
    // and emptySlot becomes (0, 1). emptySlot changes last because the steps before it need the
    // old cell.
    if (tile) tile->UpdatePosition(emptySlot);
    grid[static_cast<size_t>(emptySlot.x)][static_cast<size_t>(emptySlot.y)] = tile;
    grid[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)] = nullptr;
    emptySlot = pos;
    StartRoutine(CheckSolvedDelayed());
}

Routine SlidingPuzzleController::CheckSolvedDelayed() {
    co_await Seconds(0.2f);
    // Each move starts its own check, so quick moves can leave several waiting; this ends a later
    // one when the success sequence has already begun.
    if (isSolved) co_return;
    for (auto& ref : tileList)
        if (SlidingTile* tile = ref.Get(); tile && !tile->IsInCorrectPosition()) co_return;
    StartRoutine(HandleSuccessSequence());
}

Routine SlidingPuzzleController::HandleSuccessSequence() {
    // Both flags are set before the first wait, so no move, new use or back click can cut into the
    // sequence.
    isSolved = true;
    isAnimating = true;
    if (Button* back = backToMapButton.Get()) back->SetInteractable(false);

    if (Image* flash = clearMessageImage.Get()) {
        // The image can disappear while the routine waits, so it is held by a Ref and tested again
        // after each pause.
        Ref<Image> image(flash);
        Color base = flash->color;
        flash->Object().SetActive(true);
        // With the defaults, 3 blinks of 0.2 seconds on and 0.2 off take about 1.2 seconds; the
        // pause below makes it about 1.8 before the panel closes.
        for (int i = 0; i < blinkCount; ++i) {
            if (image) image->color = Color{base.r, base.g, base.b, blinkAlpha};
            co_await Seconds(blinkSpeed);
            if (image) image->color = Color{base.r, base.g, base.b, 0};
            co_await Seconds(blinkSpeed);
        }
        if (image) {
            image->color = Color{base.r, base.g, base.b, 0};
            image->Object().SetActive(false);
        }
    }
    co_await Seconds(0.6f);

    if (SceneObject* panel = puzzlePanel.Get()) panel->SetActive(false);
    LeaveCloseUp(controller.Get());
    if (LookAtText* prompt = lookAtText.Get()) prompt->isDisabled = true;
    if (AudioSource* source = audioSource.Get(); source && openSound) source->PlayOneShot(openSound);

    if (safeLid.Get()) {
        Quat start = safeLid->GetTransform().LocalRotation();
        Quat target = Euler(-90, 0, -60);
        co_await Blend(lidOpenDuration, [this, start, target](float f) {
            if (SceneObject* lid = safeLid.Get())
                lid->GetTransform().SetLocalRotation(Slerp(start, target, f));
        });
        // Blend never calls its step when the duration is 0 or less; this line still brings the
        // lid to its final rotation.
        if (SceneObject* lid = safeLid.Get()) lid->GetTransform().SetLocalRotation(target);
    }
    if (CDCollectorManager* collector = CDCollectorManager::Instance) collector->CollectCD(2);
    if (SceneObject* reward = rewardObject.Get()) reward->SetActive(true);
    // Only the animation flag drops; isSolved stays set, so Interact goes on refusing.
    isAnimating = false;
}

// Refused during the success sequence, which closes the panel itself. The prompt comes back on
// here because an unsolved safe can be used again.
void SlidingPuzzleController::OnBackToMapButton() {
    if (isAnimating) return;
    if (SceneObject* panel = puzzlePanel.Get()) panel->SetActive(false);
    LeaveCloseUp(controller.Get());
    if (LookAtText* prompt = lookAtText.Get()) prompt->isDisabled = false;
}

}  // namespace kv::game
