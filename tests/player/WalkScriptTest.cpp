// Runs the draft kvplay walk of the fixture room through the script runner, with aiming wired to
// game::AimAt, and checks the observation log for the use and the trigger events.
#include "tests/player/PlayerFixture.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace kv::test {
namespace {

TEST(WalkScript, WalksAimsUsesAndCrossesTheZone) {
    Room room;
    std::ostringstream log;
    tools::ScriptRunner::Hooks hooks;
    hooks.aim = [&room](const std::string& path, std::string* error) {
        SceneObject* target = room.Find(path);
        if (!target) {
            *error = "no object";
            return false;
        }
        return game::AimAt(*target, error);
    };
    tools::ScriptRunner runner(room.runtime, log, hooks);
    int sink = Log::AddSink([&log](LogLevel, std::string_view line) { log << "log " << line << "\n"; });
    bool ok = runner.Run(ReadFixture(KV_PLAYER_FIXTURES, "walk.kvplay"));
    Log::RemoveSink(sink);
    EXPECT_TRUE(ok) << log.str();
    std::string text = log.str();
    EXPECT_THAT(text, HasSubstr("InteractProbe: Pickup A used"));
    EXPECT_THAT(text, HasSubstr("TriggerProbe: Zone enter Player/Player"));
    EXPECT_THAT(text, HasSubstr("TriggerProbe: Zone exit Player/Player"));
    EXPECT_EQ(room.Uses("Pickup A"), 3);
}

}  // namespace
}  // namespace kv::test
