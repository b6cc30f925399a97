// The development view over the keypad fixture, through kvplay's debug-draw: what the last frame
// drew is listed shape by shape (the solid floor and keypad, the interaction ray on the keypad, the
// open panel's click rectangles; not the body that carries the view), and the renderer draws it as
// overlay lines; switched off, nothing is drawn and the dump is refused.
#include "engine/render/RenderSystem.h"
#include "game/host/Hooks.h"
#include "tests/puzzles/PuzzleFixture.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace kv::test {
namespace {

TEST(DebugView, ListsAndDrawsCollidersTheRayAndClickRectangles) {
    PuzzleWorld world("Puzzle Keypad", "keypad.json");
    std::ostringstream log;
    tools::ScriptRunner::Hooks hooks;
    hooks.aim = [&world](const std::string& path, std::string* error) {
        return game::AimAtPath(*world.host, path, error);
    };
    tools::ScriptRunner runner(world.runtime, log, hooks);
    ASSERT_TRUE(runner.Run("frames 1\naim Keypad\nframes 1\n")) << log.str();
    int quadsOff = world.host->Render().LastStats().overlayQuads;
    ASSERT_TRUE(runner.Run("debug-draw on\nframes 1\ndebug-draw dump\n")) << log.str();
    EXPECT_GT(world.host->Render().LastStats().overlayQuads, quadsOff + 12);  // a box is twelve lines
    world.Use("Keypad");
    ASSERT_TRUE(runner.Run("frames 1\ndebug-draw dump\n")) << log.str();
    int quadsOn = world.host->Render().LastStats().overlayQuads;
    ASSERT_TRUE(runner.Run("debug-draw off\nframes 1\n")) << log.str();
    const std::string text = log.str();
    EXPECT_THAT(text, HasSubstr("debug collider Floor: box"));
    EXPECT_THAT(text, HasSubstr("debug collider Keypad: box"));
    EXPECT_THAT(text, Not(HasSubstr("debug body Player")));  // the body carrying the view is left out
    EXPECT_THAT(text, HasSubstr("debug ray Player: usable Keypad at "));
    EXPECT_THAT(text, HasSubstr("debug ui Canvas/Door Lock UI/6: click rectangle ("));
    // Off again: the panel alone, without the view's lines.
    EXPECT_LT(world.host->Render().LastStats().overlayQuads, quadsOn - 12);

    std::ostringstream refused;
    tools::ScriptRunner off(world.runtime, refused, hooks);
    EXPECT_FALSE(off.Run("debug-draw dump\n"));
    EXPECT_THAT(refused.str(), HasSubstr("the development view is off"));
    EXPECT_THAT(refused.str(), Not(HasSubstr("debug collider")));
}

}  // namespace
}  // namespace kv::test
