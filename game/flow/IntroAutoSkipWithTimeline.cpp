/*
 * Moves through three states held in two flags: waiting (timelineStarted false), playing, and
 * leaving (hasSkipped true). Update polls the current state each frame, and OnClickToStart makes
 * the first change whether the button or the timer calls it. A click or the timeline's stopped
 * event makes the second through LoadNextScene, which drops the subscription taken in Start before
 * it asks for the scene. With no timeline connected, a click is what ends the intro.
 */
#include "game/flow/IntroAutoSkipWithTimeline.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/ITextLabel.h"
#include "engine/timeline/TimelinePlayer.h"

#include <cmath>
#include <numbers>

namespace kv::game {

namespace {
constexpr float kClickGuard = 1;  // seconds after the start during which clicks do not skip
}

void IntroAutoSkipWithTimeline::Describe(Fields<IntroAutoSkipWithTimeline>& f) {
    f.Field("nextSceneName", &IntroAutoSkipWithTimeline::nextSceneName);
    f.Field("timeline", &IntroAutoSkipWithTimeline::timeline);
    f.Field("clickToStartRoot", &IntroAutoSkipWithTimeline::clickToStartRoot);
    f.Field("blinkingText", &IntroAutoSkipWithTimeline::blinkingText);
    f.Field("blinkSpeed", &IntroAutoSkipWithTimeline::blinkSpeed);
    f.State("hasSkipped", &IntroAutoSkipWithTimeline::hasSkipped);
    f.State("timelineStarted", &IntroAutoSkipWithTimeline::timelineStarted);
    f.State("blinkTimer", &IntroAutoSkipWithTimeline::blinkTimer);
    f.State("autoStartTimer", &IntroAutoSkipWithTimeline::autoStartTimer);
    f.State("autoStartDelay", &IntroAutoSkipWithTimeline::autoStartDelay);
    f.State("clickDelayTimer", &IntroAutoSkipWithTimeline::clickDelayTimer);
    f.Operation("OnClickToStart", &IntroAutoSkipWithTimeline::OnClickToStart);
}

void IntroAutoSkipWithTimeline::Start() {
    if (SceneObject* root = clickToStartRoot.Get()) root->SetActive(true);
    // The listener captures this, so it has to be removed before the component goes away;
    // OnDestroy does that.
    if (TimelinePlayer* player = timeline.Get())
        stoppedListener = player->stopped.AddListener([this] { OnTimelineFinished(); });
    else
        Log::Warning("타임라인이 연결되지 않았습니다.");
}

void IntroAutoSkipWithTimeline::Update() {
    if (!timelineStarted) {
        UpdateWaitingForStart();
        return;
    }
    if (hasSkipped) return;
    // Without this guard the press that started the timeline could skip it as well. The frame that
    // brings the timer to zero or below still returns, so clicks count from the frame after it.
    if (clickDelayTimer > 0) {
        clickDelayTimer -= Time::DeltaTime();
        return;
    }
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2))
        LoadNextScene();
}

// No mouse input is read here: the start comes only from the button or the timer.
void IntroAutoSkipWithTimeline::UpdateWaitingForStart() {
    float dt = Time::DeltaTime();
    autoStartTimer += dt;
    if (ITextLabel* prompt = blinkingText.Get()) {
        // At blinkSpeed 1.5 the phase gains 3 pi radians a second, so one pulse lasts 2/3 of a
        // second.
        blinkTimer += 2 * std::numbers::pi_v<float> * blinkSpeed * dt;
        Color c = prompt->GetColor();
        // Maps the sine's -1 to 1 onto alpha 0 to 1; from phase 0 the prompt begins near half
        // opacity.
        c.a = (std::sin(blinkTimer) + 1) * 0.5f;
        prompt->SetColor(c);
    }
    if (autoStartTimer >= autoStartDelay) OnClickToStart();
}

void IntroAutoSkipWithTimeline::OnClickToStart() {
    // The button and the timer can both arrive; a second pass would restart the guard and call
    // Play again.
    if (timelineStarted) return;
    clickDelayTimer = kClickGuard;
    timelineStarted = true;
    if (SceneObject* root = clickToStartRoot.Get()) root->SetActive(false);
    if (TimelinePlayer* player = timeline.Get()) player->Play();
}

void IntroAutoSkipWithTimeline::OnTimelineFinished() {
    if (!hasSkipped) LoadNextScene();
}

void IntroAutoSkipWithTimeline::LoadNextScene() {
    if (hasSkipped) return;
    // Set first, so a stopped event raised while the scene is changing finds it true and requests
    // nothing.
    hasSkipped = true;
    Unsubscribe();
    SceneManager::LoadScene(nextSceneName);
}

void IntroAutoSkipWithTimeline::Unsubscribe() {
    // Runs from LoadNextScene and again from OnDestroy; the cleared id makes the second call do
    // nothing.
    if (TimelinePlayer* player = timeline.Get(); player && stoppedListener != 0)
        player->stopped.RemoveListener(stoppedListener);
    stoppedListener = 0;
}

void IntroAutoSkipWithTimeline::OnDestroy() {
    Unsubscribe();
}

}  // namespace kv::game
