// Runs the key-door walk of the world room through the script runner, with aiming wired to
// game::AimAt, and checks what the log and the room show afterwards.
#include "tests/world/WorldFixture.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace kv::test {
namespace {

TEST(WalkScript, PicksUpTheKeyByAimingAndClickingAndOpensItsDoor) {
    World w;
    std::ostringstream log;
    tools::ScriptRunner::Hooks hooks;
    hooks.aim = [&w](const std::string& path, std::string* error) {
        SceneObject* target = w.Find(path);
        if (!target) {
            *error = "no object";
            return false;
        }
        return game::AimAt(*target, error);
    };
    tools::ScriptRunner runner(w.runtime, log, hooks);
    int sink = Log::AddSink([&log](LogLevel, std::string_view line) { log << "log " << line << "\n"; });
    bool ok = runner.Run(ReadFixture(KV_WORLD_FIXTURES, "key_door.kvplay"));
    Log::RemoveSink(sink);
    EXPECT_TRUE(ok) << log.str();
    std::string text = log.str();
    EXPECT_THAT(text, HasSubstr("아이템 획득: Key"));
    EXPECT_THAT(text, HasSubstr("아이템 제거: Key"));
    EXPECT_EQ(w.Find("Key"), nullptr);
    EXPECT_FALSE(w.Inventory().HasItem(game::ItemType::Key));
    EXPECT_NEAR(w.Find("Key Door")->GetTransform().EulerAngles().y, 90, 0.01f);
}

}  // namespace
}  // namespace kv::test
