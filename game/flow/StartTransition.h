// The title screen's way out: a white flash fading away, an optional pause, a smooth black fade-in,
// then nextSceneName. Only the images' alpha changes; their colour channels stay as authored.
// All of it runs on scaled time. Re-enabling the object makes it idle again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv {
class Image;
}

namespace kv::game {

class StartTransition : public Component {
  public:
    // ----- Images (inactive until the transition)
    Ref<Image> whiteFlashImage;
    Ref<Image> blackFadeImage;
    // ----- Timing, seconds
    float whiteFadeDuration = 0.3f;
    float blackFadeDelay = 0.3f;  // 0: the black fade begins on the next frame
    float blackFadeDuration = 1;
    // ----- Flow
    std::string nextSceneName = "02 Map";

    static void Describe(Fields<StartTransition>& f);

    void OnEnable() override;

    // Wired to the start button; ignored while a transition runs.
    void PlayTransition();

  private:
    Routine Transition();

    bool isTransitioning = false;
};

}  // namespace kv::game
