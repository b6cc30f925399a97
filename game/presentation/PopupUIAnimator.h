// Pops a popup in: from scale 0 it grows to `bounceScale` over the first half of `duration`, then
// settles to 1 over the second half (scaled time, one step per frame). Plays each time the object
// becomes active when `playOnEnable` is set; Play restarts it from 0.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
class RectTransform;
}  // namespace kv

namespace kv::game {

class PopupUIAnimator : public Component {
public:
    float duration = 0.3f;          // the whole pop-in, seconds
    float bounceScale = 1.1f;       // overshoot scale
    bool playOnEnable = true;       // play each time the object becomes active
    AudioClip* popSound = nullptr;  // optional, at the start of the pop-in

    static void Describe(Fields<PopupUIAnimator>& f);

    void Awake() override;
    void OnEnable() override;

    void Play();

private:
    Routine PopIn();
    void SetScale(float scale);

    Ref<RectTransform> rectTransform;
    Ref<AudioSource> audioSource;      // a 2D source added at Awake when popSound is set
    RoutineHandle animationCoroutine;  // the running pop-in
};

}  // namespace kv::game
