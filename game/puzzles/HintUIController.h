// The root of a hint screen. Each activation puts the selected character's picture into hintImage
// (or the one picture, when there is only one); CloseHint, wired to the screen's closing button,
// hides the screen and gives control back to the player. Also used by screens that are not paper
// hints: the ending questions and the key-card screens close through it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class Image;
class Sprite;
}  // namespace kv

namespace kv::game {

class HintUIController : public Component {
  public:
    ObjectRef targetHintUI;                     // hidden by CloseHint; empty: this object
    Ref<Image> hintImage;                       // receives the picture; may be empty
    std::vector<Sprite*> characterHintSprites;  // one for everybody, or one per character index

    static void Describe(Fields<HintUIController>& f);

    void OnEnable() override;
    void ShowHintForSelectedCharacter();
    void CloseHint();
};

}  // namespace kv::game
