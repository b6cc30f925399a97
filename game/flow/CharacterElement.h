// One portrait of the selection screen with the parts shown while it is highlighted.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace kv::game {

struct CharacterElement {
    ObjectRef defaultImage;  // always visible; receives the pointer events
    ObjectRef selectImage;   // shown while highlighted
    ObjectRef selectFrame;   // shown while highlighted
    ObjectRef nameText;      // shown while highlighted

    static void Describe(Fields<CharacterElement>& f) {
        f.Field("defaultImage", &CharacterElement::defaultImage);
        f.Field("selectImage", &CharacterElement::selectImage);
        f.Field("selectFrame", &CharacterElement::selectFrame);
        f.Field("nameText", &CharacterElement::nameText);
    }
};

}  // namespace kv::game
