/*
 * Turns button clicks into move requests and cells into screen positions. A click only passes the
 * tile's cell to the controller, which decides and then calls UpdatePosition back; the
 * controller's grid is not touched here.
 */
#include "game/puzzles/SlidingTile.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/SlidingPuzzleController.h"

namespace kv::game {

void SlidingTile::Describe(Fields<SlidingTile>& f) {
    f.Field("initialPos", &SlidingTile::initialPos);
    f.Field("currentPos", &SlidingTile::currentPos);
    f.Field("correctPos", &SlidingTile::correctPos);
    f.Operation("OnClick", &SlidingTile::OnClick);
}

void SlidingTile::Init(SlidingPuzzleController* ctrl) {
    controller = ctrl;
    rectTransform = GetComponent<RectTransform>();
    button = GetComponent<Button>();
    if (Button* b = button.Get()) {
        // Init runs on every opening. With a second handler left over, one click would move the
        // tile and then, from its new cell, move it straight back.
        b->onClick.RemoveAllListeners();  // run-time listeners only; the scene's calls stay
        b->onClick.AddListener([this] { OnClick(); });
    }
    UpdatePosition(currentPos);
}

// Cell (2, 0) lands at (200, -200) and the centre at (0, 0). currentPos is set even without a
// RectTransform.
void SlidingTile::UpdatePosition(GridCell newPos) {
    currentPos = newPos;
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
    if (RectTransform* rect = rectTransform.Get())
        rect->anchoredPosition = Vec2{(newPos.x - 1) * kCellSize, (newPos.y - 1) * kCellSize};
}

void SlidingTile::OnClick() {
    if (SlidingPuzzleController* c = controller.Get()) c->TryMoveTile(currentPos);
}

}  // namespace kv::game
