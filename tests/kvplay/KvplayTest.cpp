#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

namespace kv {
namespace {

// Shows `target`, hides it `interval` seconds later and counts the blink, forever.
class Blinker : public Component {
public:
    ObjectRef target;
    float interval = 1;
    int blinks = 0;

    static void Describe(Fields<Blinker>& f) {
        f.Field("target", &Blinker::target);
        f.Field("interval", &Blinker::interval);
        f.Field("blinks", &Blinker::blinks);
    }
    void Start() override { StartRoutine(Blink()); }

private:
    Routine Blink() {
        while (true) {
            if (target) target->SetActive(true);
            co_await Seconds(interval);
            if (target) target->SetActive(false);
            ++blinks;
            Log::Warning("[Blinker] 깜빡임 " + std::to_string(blinks));
            co_await NextFrame();
        }
    }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Play {
    Play() {
        ComponentRegistry::Register<Blinker>("Blinker");
        auto report = host.LoadDirectories("tests/kvplay/fixtures", "/nonexistent");
        EXPECT_TRUE(report.errors.empty());
    }
    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::ostringstream log;
};

TEST(Kvplay, TimedSequenceShowsUpInTheObservationLog) {
    Play p;
    tools::ScriptRunner runner(p.host.GetRuntime(), p.log);
    ASSERT_TRUE(p.host.StartScene(0));
    bool ok = runner.Run(ReadText("tests/kvplay/fixtures/blink.kvplay"));
    EXPECT_TRUE(ok) << p.log.str();
    const std::string log = p.log.str();
    // The watch sees the bulb come on in the first frame and go off 0.5 s later; the pause holds
    // the second blink back by the 2 s it lasted (its wait began at game time 0.517).
    EXPECT_THAT(log, HasSubstr("t=0.017 active Lamp/Bulb\n"));
    EXPECT_THAT(log, HasSubstr("t=0.517 inactive Lamp/Bulb\n"));
    EXPECT_THAT(log, HasSubstr("t=0.517 log warning: [Blinker] 깜빡임 1\n"));
    EXPECT_THAT(log, HasSubstr("t=3.017 log warning: [Blinker] 깜빡임 2\n"));
    EXPECT_THAT(log, HasSubstr("dump Lamp Blinker.interval = 0.5\n"));
}

TEST(Kvplay, FailedExpectationsAndScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nexpect inactive Lamp/Bulb\n", "error: line 2: expect FAILED: Lamp/Bulb is active"},
        {"expect scene Elsewhere\n", "error: line 1: expect FAILED: scene is \"Fixture\""},
        {"\n# comment\njump 3\n", "error: line 3: unknown command \"jump\""},
        {"wait soon\n", "error: line 1: wait needs a number"},
        {"key press hyperspace\n", "error: line 1: unknown key \"hyperspace\""},
        {"expect field Lamp Blinker.colour red\n", "error: line 1: expect field Blinker.colour: no field \"colour\""},
        {"click Canvas/Start\n", "error: line 1: click is not available yet"},
        {"dump Nowhere\n", "error: line 1: no object at \"Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Play p;
        tools::ScriptRunner runner(p.host.GetRuntime(), p.log);
        ASSERT_TRUE(p.host.StartScene(0));
        EXPECT_FALSE(runner.Run(c.script));
        EXPECT_THAT(p.log.str(), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace kv
