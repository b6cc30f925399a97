// Hover and click sounds for one button (the main menu's start button): a hover sound at most once
// per `minInterval` of game time, and a click sound on the first click only. After that click the
// button stays silent, hover included, until its object is enabled again.
//
// Plays one-shots on the source already on its object, which the scene must give it (the loader
// and scenecheck name an object without one; at run time it stays silent); Awake makes it 2D.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class ButtonHoverSound : public Component {
public:
    AudioClip* hoverSound = nullptr;  // played when the pointer enters
    float minInterval = 0.1f;         // least game-clock seconds between two hover sounds
    AudioClip* clickSound = nullptr;  // played on the first click

    static void Describe(Fields<ButtonHoverSound>& f);

    void Awake() override;
    void OnEnable() override;
    bool HandlesPointerEvents() const override { return true; }
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

private:
    Ref<AudioSource> audioSource;  // the object's own source, taken at Awake
    float lastPlayTime = -1;       // game clock of the last hover sound, seconds
    bool isClicked = false;        // set by the first click
};

}  // namespace kv::game
