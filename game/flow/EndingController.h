// The shared behaviour of the two exit doors' YES buttons. When the door's condition holds, the
// screen fades to black (scaled time), and after a pause the ending's timeline object is switched
// on; that timeline later activates the loader of the ending scene. When it does not hold, the
// popup closes with an error sound and the player gets control and a locked cursor back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class AudioClip;
class Image;
}  // namespace kv

namespace kv::game {

class EndingController : public Component {
  public:
    Ref<Image> blackFadeImage;
    float fadeDuration;     // seconds
    float afterFadeDelay;   // seconds
    ObjectRef uiToDisable;  // the door's confirmation popup
    AudioClip* errorSound = nullptr;
    ObjectRef objectToActivate;  // the ending's timeline object

    static void Describe(Fields<EndingController>& f);

    // Wired to the YES button of the door's popup. Does nothing while the fade runs.
    void OnButtonPressed();

  protected:
    EndingController(float defaultFadeDuration, float defaultAfterFadeDelay)
        : fadeDuration(defaultFadeDuration), afterFadeDelay(defaultAfterFadeDelay) {}
    virtual bool ConditionMet() const = 0;

  private:
    void Fail();
    Routine FadeOutThenWait();

    bool isProcessing = false;
};

}  // namespace kv::game
