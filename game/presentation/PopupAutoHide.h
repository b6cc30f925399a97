// Hides a popup by itself: `waitDuration` seconds after each activation it swells to
// `bounceScale`, shrinks to 0 and deactivates its object (scaled time, one step per frame).
// Each activation restarts the full wait. The scale is left at 0: a PopupUIAnimator on the same
// object pops it in again on the next activation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
class RectTransform;
}  // namespace kv

namespace kv::game {

class PopupAutoHide : public Component {
public:
    float waitDuration = 2;          // time shown before hiding starts, seconds
    float animationDuration = 0.3f;  // the whole hide animation, seconds
    float bounceScale = 1.1f;        // swell scale before shrinking
    AudioClip* hideSound = nullptr;  // optional, at the start of the hide animation

    static void Describe(Fields<PopupAutoHide>& f);

    void Awake() override;
    void OnEnable() override;

private:
    Routine Hide();
    void SetScale(float scale);

    Ref<AudioSource> audioSource;  // a 2D source added at Awake when hideSound is set
    Ref<RectTransform> rectTransform;
    RoutineHandle hideCoroutine;  // the running sequence
};

}  // namespace kv::game
