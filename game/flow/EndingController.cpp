/*
 * Turns one button press into either an ending or a refusal. OnButtonPressed asks the subclass's
 * ConditionMet, then starts the fade routine or calls Fail. The routine sets isProcessing for as
 * long as it runs, which keeps a second press from starting another fade over the first.
 */
#include "game/flow/EndingController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/player/CloseUp.h"
#include "game/world/Blend.h"

namespace kv::game {

void EndingController::Describe(Fields<EndingController>& f) {
    f.Field("blackFadeImage", &EndingController::blackFadeImage);
    f.Field("fadeDuration", &EndingController::fadeDuration);
    f.Field("afterFadeDelay", &EndingController::afterFadeDelay);
    f.Field("uiToDisable", &EndingController::uiToDisable);
    f.Field("errorSound", &EndingController::errorSound);
    f.Field("objectToActivate", &EndingController::objectToActivate);
    f.State("isProcessing", &EndingController::isProcessing);
    f.Operation("OnButtonPressed", &EndingController::OnButtonPressed);
}

void EndingController::OnButtonPressed() {
    if (isProcessing) return;
    if (ConditionMet())
        StartRoutine(FadeOutThenWait());
    else
        Fail();
}

// The same as closing the popup with NO, plus the error sound.
void EndingController::Fail() {
    if (SceneObject* popup = uiToDisable.Get()) popup->SetActive(false);
    if (errorSound) {
        Camera* camera = Camera::Main();
        // Without a main camera the sound is placed at the listener itself.
        Vec3 at = camera ? camera->GetTransform().Position() : AudioListener::CurrentPose().position;
        AudioSource::PlayClipAtPoint(errorSound, at);
    }
    LeaveCloseUp();
}

Routine EndingController::FadeOutThenWait() {
    isProcessing = true;
    if (Image* image = blackFadeImage.Get()) {
        image->SetAlpha(0);
        co_await Blend(fadeDuration, [this](float f) {
            // Looked up again on each step, since the image can disappear while the routine is
            // suspended.
            if (Image* live = blackFadeImage.Get()) live->SetAlpha(f);
        });
        // Full black is set outright, so it does not depend on the last value the blend passed.
        if (Image* live = blackFadeImage.Get()) live->SetAlpha(1);
    }
    // With door A's defaults the timeline starts about 1.5 + 1 = 2.5 seconds after the press;
    // without an image only the 1 second pause remains.
    co_await Seconds(afterFadeDelay);
    if (SceneObject* timeline = objectToActivate.Get()) timeline->SetActive(true);
    isProcessing = false;
}

}  // namespace kv::game
