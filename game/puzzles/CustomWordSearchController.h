// The word search: press on a letter, drag in one of the eight straight or diagonal directions,
// release. The second accepted cell fixes the direction; later cells count only when the signs of
// their offset from the last accepted cell match it (a cell skipped by a fast pointer is left out,
// and there is no un-selecting). On release the letters are read in order: the answer (any case)
// blinks the bar green, closes the panel, swings the safe door, counts a CD and shows the reward;
// anything else just removes the selection and its bar.
//
// Grid positions are (column from the left, row from the top). The bar lives in the drag-line
// layer at (-220 + 73 x, 67 - 73 y) for cell (x, y).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"
#include "game/player/IInteractable.h"
#include "game/puzzles/GridCell.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Image;
class RectTransform;
}  // namespace kv

namespace kv::game {

class CustomLetterCell;
class LookAtText;

class CustomWordSearchController : public Component, public IInteractable {
  public:
    std::string answerWord = "RADIANT";
    // ----- Panel
    ObjectRef wordSearchPanel;                          // shown while the puzzle is open
    ObjectRef backToMapButton;                          // shown on open, hidden on leaving and on success
    std::vector<Ref<CustomLetterCell>> allLetterCells;  // for reference; the cells drive the logic
    // ----- Safe
    ObjectRef safeLid;                   // swung about its local Z axis
    float lidOpenZ = -150;               // degrees
    float lidOpenSpeed = 120;            // degrees per second; the swing lasts |lidOpenZ| / this
    Ref<AudioSource> audioSource;        // plays safeOpenSound
    AudioClip* safeOpenSound = nullptr;  // when the panel closes
    Ref<LookAtText> lookAtText;          // off for good after success
    // ----- Drag bar
    PrefabRef dragLinePrefab;                 // a rectangle with an image, copied for every drag
    ObjectRef dragLineParent;                 // the drag-line layer
    Color defaultLineColor{1, 1, 1, 1};       // while dragging (alpha replaced by lineAlpha)
    Color successLineColor{0, 1, 0.086f, 1};  // the success blink
    int lineAlpha = 100;                      // 0..255, the alpha of both colours
    int blinkCount = 3;                       // colour steps of the success blink
    ObjectRef rewardObject;                   // shown once the door is open

    static void Describe(Fields<CustomWordSearchController>& f);

    // Refused once solved.
    void Interact() override;
    void BackToRoom();
    void StartDrag(CustomLetterCell* start);
    void ContinueDrag(CustomLetterCell* cell);
    void EndDrag();

    static bool IsStraightOrDiagonal(GridCell delta);
    static GridCell Normalize(GridCell delta);
    void ClearSelection();
    Vec2 GetAnchoredPositionFromGrid(GridCell gridPos) const;

    Routine FinishSuccessWithBlink();
    Routine CloseAndOpenSafe();
    Routine RotateLid();

    static constexpr float cellSize = 73;  // interface units between neighbouring cells

    bool IsSolved() const { return isSolved; }
    bool IsDragging() const { return isDragging; }
    RectTransform* CurrentLine() const;
    std::string SelectedWord() const;

  private:
    Color WithLineAlpha(Color c) const;

    Ref<RectTransform> currentLine;  // the bar of the current or last drag
    Ref<Image> currentLineImage;
    std::vector<Ref<CustomLetterCell>> selectedCells;  // in the order accepted
    bool isSolved = false;                             // never cleared
    bool isDragging = false;                           // between press and release
    std::optional<GridCell> dragDirection;             // fixed by the second cell; components -1, 0 or 1
    Vec2 baseAnchoredPos{-220, 67};                    // bar position of cell (0, 0)
};

}  // namespace kv::game
