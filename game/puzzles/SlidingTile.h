// One tile button of the sliding puzzle. Its cell is placed on screen at ((x - 1) * 200,
// (y - 1) * 200) reference units from the centre of the tiles' parent (one cell is 200 units, up
// is positive); it jumps, there is no slide. A click asks the controller to move it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/puzzles/GridCell.h"

namespace kv {
class Button;
class RectTransform;
}  // namespace kv

namespace kv::game {

class SlidingPuzzleController;

class SlidingTile : public Component {
  public:
    GridCell initialPos;  // start cell, used by every set-up
    GridCell currentPos;  // the cell it occupies now (rewritten by the puzzle)
    GridCell correctPos;  // home cell

    static void Describe(Fields<SlidingTile>& f);

    // Binds the tile to its controller and leaves exactly one run-time click handler on its button
    // (the scene's own click calls stay).
    void Init(SlidingPuzzleController* ctrl);
    void UpdatePosition(GridCell newPos);
    bool IsInCorrectPosition() const { return currentPos == correctPos; }
    void OnClick();

    static constexpr float kCellSize = 200;  // reference units

  private:
    Ref<SlidingPuzzleController> controller;
    Ref<RectTransform> rectTransform;
    Ref<Button> button;
};

}  // namespace kv::game
