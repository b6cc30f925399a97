// The sliding-tile safe: eight tiles on a 3 x 3 grid around one empty cell. Using the safe opens
// the panel with every tile on its configured start cell (no shuffle, and moves made before
// leaving are lost). A click on a tile beside the empty cell (not diagonal) moves it there; 0.2
// seconds after each move its own check looks whether every tile is home, and if so the flash
// blinks, the panel closes, the door swings open, a CD is counted and the reward appears.
//
// Cells are (column from the left, row from the bottom), 0 to 2; (1, 1) is the centre, where the
// empty cell starts. The layout is not validated: the scene must give eight distinct start cells
// around the centre.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"
#include "game/puzzles/GridCell.h"

#include <array>
#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Button;
class CharacterController;
class Image;
}  // namespace kv

namespace kv::game {

class LookAtText;
class SlidingTile;

class SlidingPuzzleController : public Component, public IInteractable {
  public:
    // ----- Panel
    ObjectRef puzzlePanel;                   // shown while the puzzle is open
    Ref<Button> backToMapButton;             // clickable on open, not once solved
    std::vector<Ref<SlidingTile>> tileList;  // every tile of the grid
    GridCell emptySlot{1, 1};                // set to the centre again by every set-up
    // ----- Safe
    ObjectRef safeLid;              // the door, swung to (-90, 0, -60)
    float lidOpenDuration = 0.75f;  // seconds
    Ref<AudioSource> audioSource;   // plays openSound
    AudioClip* openSound = nullptr;
    Ref<LookAtText> lookAtText;  // off while open and for good once solved
    // ----- Success flash
    Ref<Image> clearMessageImage;  // flashed over the tiles
    float blinkAlpha = 1;          // 0..1
    int blinkCount = 3;
    float blinkSpeed = 0.2f;  // seconds of each on and each off phase
    ObjectRef rewardObject;   // shown once the door is open

    static void Describe(Fields<SlidingPuzzleController>& f);

    void Start() override;
    // Refused while the success sequence runs and once solved.
    void Interact() override;
    void OnBackToMapButton();
    void SetupGrid();
    void TryMoveTile(GridCell pos);
    static bool IsAdjacent(GridCell a, GridCell b);
    Routine CheckSolvedDelayed();
    Routine HandleSuccessSequence();

    bool IsSolved() const { return isSolved; }
    bool IsAnimating() const { return isAnimating; }
    SlidingTile* TileAt(GridCell cell) const;

  private:
    std::array<std::array<Ref<SlidingTile>, 3>, 3> grid{};  // [x][y]; the empty cell holds none
    bool isSolved = false;
    bool isAnimating = false;             // blocks moves, opening and leaving
    Ref<CharacterController> controller;  // the player's body, found at Start
};

}  // namespace kv::game
