// The loading scene: loads "03 Main Scene" in the background with its activation held back while
// a gauge advances in steps of at most 10 percentage points (never ahead of the real load), then
// plays the transition sound, fades to black and lets the main scene replace this one. Each step
// waits minimumLoadTime / stepCount plus a random part of stepDelayRange, in scaled seconds, so
// the bar takes at least ten steps even when the load is already done.
//
// Needs a CanvasGroup on its object (hidden in Awake, shown when loading begins); an AudioSource
// is added when missing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Image;
}  // namespace kv

namespace kv::game {

class LoadingBarController : public Component {
  public:
    // ----- Interface
    Ref<Image> loadingBar;    // a horizontally filled image
    Ref<Image> blackOverlay;  // full-screen, faded in at the end
    // ----- Sound
    AudioClip* transitionSound = nullptr;  // played once when the bar is full
    // ----- Pacing
    float minimumLoadTime = 3;        // seconds, divided by stepCount for each step's fixed part
    int stepCount = 10;               // divisor only; a step is always at most 10 points
    Vec2 stepDelayRange{0.1f, 0.3f};  // x = min, y = max extra seconds per step, inclusive
    float fadeDuration = 1.5f;        // seconds

    static constexpr const char* kTargetScene = "03 Main Scene";

    static void Describe(Fields<LoadingBarController>& f);

    void Awake() override;
    void Start() override;

  private:
    Routine LoadMainScene();

    Ref<CanvasGroup> canvasGroup;
    Ref<AudioSource> audioSource;
};

}  // namespace kv::game
