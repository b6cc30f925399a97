// One letter of the word-search grid. It turns the interface's pointer events into the
// controller's drag: press starts a drag here, entering continues it, release ends it (the
// release comes back to the pressed cell wherever the pointer is, so every drag ends).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/puzzles/GridCell.h"

#include <string>

namespace kv {
class Text;
}  // namespace kv

namespace kv::game {

class CustomWordSearchController;

class CustomLetterCell : public Component {
  public:
    std::string letter;     // one character; the one the check reads
    GridCell gridPosition;  // column from the left, row from the top
    Ref<Text> textDisplay;  // shows the letter; empty: the label on this object
    Ref<CustomWordSearchController> controller;

    static void Describe(Fields<CustomLetterCell>& f);

    void Awake() override;
    bool HandlesPointerEvents() const override { return true; }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
};

}  // namespace kv::game
