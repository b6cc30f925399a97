// Click and hover sounds for a list of buttons, played on the source of this component's own object.
// Each served button plays the hover sound once per visit of the pointer (enter, then nothing
// until it has left), and the click sound on every click.
//
// With allowOverlap every sound is a one-shot that may overlap the others; without it a sound is
// skipped while the source is playing, and a skipped hover is not retried within the same visit.
// Subscriptions are made once in Awake; OnDestroy takes the click handlers off again, while the
// hover entries stay on the buttons' event triggers (they check that this player still exists).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <map>
#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Button;
}  // namespace kv

namespace kv::game {

class ButtonAudioPlayer : public Component {
public:
    std::vector<Ref<Button>> targetButtons;  // the buttons served; missing entries are skipped
    AudioClip* clickClip = nullptr;          // sound on click
    AudioClip* hoverClip = nullptr;          // sound on pointer enter
    bool allowOverlap = false;               // true: one-shots that may overlap; false: skip while playing
    float volume = 1;                        // of the source and of each one-shot

    static void Describe(Fields<ButtonAudioPlayer>& f);

    void Awake() override;
    void OnDestroy() override;

    void PlayClickSound();
    void PlayHoverSound(SceneObject* button);
    void StopHover(SceneObject* button);

    // Whether the pointer is inside `button` with its hover handled; false for a button not served.
    bool IsHovering(const SceneObject* button) const;

private:
    void AttachHoverHandlers(Button& button);

    Ref<AudioSource> audioSource;                                 // the object's own source
    std::map<const SceneObject*, bool> isHoveringMap;             // per served button object
    std::vector<std::pair<Ref<Button>, int>> clickSubscriptions;  // for OnDestroy
};

}  // namespace kv::game
