// The intro scene's driver: a click-to-start layer with a pulsing prompt, then the intro timeline.
// The start comes from the full-screen button (OnClickToStart) or, after autoStartDelay scaled
// seconds, by itself; once started, any mouse button pressed after a 1-second guard skips to
// nextSceneName, and the timeline's end loads it otherwise. The next scene is requested once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv {
class ITextLabel;
class TimelinePlayer;
}  // namespace kv

namespace kv::game {

class IntroAutoSkipWithTimeline : public Component {
  public:
    // ----- Flow
    std::string nextSceneName = "01 Title";
    Ref<TimelinePlayer> timeline;  // must not play on awake; must stop at its end
    // ----- Click to start
    ObjectRef clickToStartRoot;
    Ref<ITextLabel> blinkingText;
    float blinkSpeed = 1.5f;  // pulses per second

    static void Describe(Fields<IntroAutoSkipWithTimeline>& f);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Wired to the full-screen start button; also called when the auto-start delay runs out.
    void OnClickToStart();

  private:
    void UpdateWaitingForStart();
    void OnTimelineFinished();
    void LoadNextScene();
    void Unsubscribe();

    bool hasSkipped = false;
    bool timelineStarted = false;
    float blinkTimer = 0;       // radians
    float autoStartTimer = 0;   // scaled seconds spent waiting for a start
    float autoStartDelay = 7;   // seconds
    float clickDelayTimer = 0;  // seconds left during which clicks do not skip
    int stoppedListener = 0;    // 0 while not subscribed
};

}  // namespace kv::game
