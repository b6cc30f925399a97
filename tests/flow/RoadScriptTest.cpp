// Plays fixtures/road.kvplay through the script runner over the flow fixture scenes, with clicks
// going through the interface system, and checks the observation log for the road's landmarks.
#include "tests/flow/FlowFixture.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

namespace kv::test {
namespace {

TEST(RoadScript, IntroTitleSelectionAndLoadingByInputOnly) {
    Flow flow("00 INTRO SCENE");
    std::ostringstream log;
    tools::ScriptRunner::Hooks hooks;
    hooks.click = [&flow](const std::string& path, std::string* error) {
        return flow.host->Ui().ClickPath(path, error);
    };
    tools::ScriptRunner runner(flow.runtime, log, hooks);
    AudioSystem::SetClipStartedListener([&runner](const AudioSource* source, const AudioClip& clip) {
        runner.SoundStarted(clip.Name(), source ? source->Object().Path() : "");
    });
    std::ifstream in(std::string(KV_FLOW_FIXTURES) + "/road.kvplay");
    std::stringstream script;
    script << in.rdbuf();
    bool ok = runner.Run(script.str());
    EXPECT_TRUE(ok) << log.str();
    const std::string text = log.str();
    // The intro's timeline shows the logo once started; the skip comes after the guard.
    EXPECT_THAT(text, ContainsRegex("t=0\\.0[0-9]+ active Intro Logo\n"));
    EXPECT_THAT(text, ContainsRegex("t=1\\.[0-9]+ scene \"01 MAIN MENU\"\n"));
    EXPECT_THAT(text, HasSubstr("scene \"02 Character Select\"\n"));
    // One click sound for the portrait, one for YES.
    EXPECT_THAT(text, ContainsRegex("sound \"KeypadClick\" at Character Selector\n(.|\n)*"
                                    "sound \"KeypadClick\" at Character Selector\n"));
    EXPECT_THAT(text, ContainsRegex("t=5\\.[0-9]+ active Canvas/Popup\n"));
    EXPECT_THAT(text, HasSubstr("scene \"99 Loading Scene\"\n"));
    EXPECT_THAT(text, HasSubstr("sound \"Door Closed\" at Loading Canvas\n"));
    EXPECT_THAT(text, HasSubstr("scene \"03 Main Scene\"\n"));
    EXPECT_THAT(text, Not(HasSubstr("선택된 캐릭터가 없습니다!")));
    EXPECT_THAT(text, Not(HasSubstr("[AutoSetter]")));
}

}  // namespace
}  // namespace kv::test
