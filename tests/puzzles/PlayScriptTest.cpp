// The kvplay scripts of fixtures/*.kvplay run through the script runner against their fixture
// scenes, with clicks through the interface and aiming through the player; each must pass its own
// expectations and its observation log must show what solving the puzzle does.
#include "game/host/Hooks.h"
#include "game/player/PlayerAim.h"
#include "tests/puzzles/PuzzleFixture.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace kv::test {
namespace {

// One puzzle to play: the scene's name inside its fixture file, that file, the script to run, and
// what the log must contain afterwards.
struct ScriptCase {
    const char* scene;
    const char* file;
    const char* script;
    // A trailing line break in an entry pins the end of the line, so a path that goes on to a
    // child of the named object does not match.
    std::vector<std::string> seen;  // lines of the observation log, each as a substring
};

// Holds no state of its own. The test body builds the world, so each case starts from a freshly
// loaded scene.
class PlayScript : public ::testing::TestWithParam<ScriptCase> {};

// The runner reaches the game through two hooks, click and aim, which act on the world's host. In
// the other direction the world reports each sound it starts to the runner, which is how sounds
// get into the log beside the script's own output.
TEST_P(PlayScript, SolvesThePuzzleByInputOnly) {
    const ScriptCase& c = GetParam();
    PuzzleWorld world(c.scene, c.file);
    std::ostringstream log;
    tools::ScriptRunner::Hooks hooks;
    hooks.click = [&world](const std::string& path, std::string* error) {
        return game::ClickPath(*world.host, path, error);
    };
    hooks.aim = [&world](const std::string& path, std::string* error) {
        return game::AimAtPath(*world.host, path, error);
    };
    tools::ScriptRunner runner(world.runtime, log, hooks);
    // Connected after the scene has started, so a sound played during loading does not reach the
    // runner.
    world.onSound = [&runner](const GameFixture::Sound& s) { runner.SoundStarted(s.clip, s.path); };
    // The result covers the script's own expectations; the whole log is printed if they fail.
    bool ok = runner.Run(ReadFixture(KV_PUZZLE_FIXTURES, c.script));
    std::string text = log.str();
    EXPECT_TRUE(ok) << text;
    // Only presence is checked here, not order or number: an entry passes wherever it stands in
    // the log.
    for (const std::string& line : c.seen) EXPECT_THAT(text, HasSubstr(line)) << c.script;
}

// A new puzzle needs one more entry here with its fixture and script. The file name must differ
// from the others, since the test's name is made from it.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, PlayScript,
    ::testing::Values(
        ScriptCase{"Puzzle Keypad",
                   "keypad.json",
                   "keypad.kvplay",
                   {"active Canvas/Door Lock UI\n", "sound \"Keycard_Granted\" at Canvas/Door Lock UI",
                    "sound \"DoorOpen\" at Keypad Door", "inactive Canvas/Door Lock UI\n"}},
        ScriptCase{"Puzzle Padlock",
                   "padlock.json",
                   "padlock.kvplay",
                   {"log info: Slot D 버튼 눌림 → Wheel D 호출", "sound \"Switch\" at Chest/Padlock",
                    "sound \"Safe Box Open\" at Chest/Padlock", "active Chest/CD Piece 1"}},
        ScriptCase{"Puzzle Sliding",
                   "sliding.json",
                   "sliding.kvplay",
                   {"active Canvas/Sliding Puzzle/Clear Flash", "sound \"Safe Box Open\" at Small Safe",
                    "active CD Piece 3"}},
        ScriptCase{"Puzzle Word Search",
                   "wordsearch.json",
                   "wordsearch.kvplay",
                   {"[EndDrag] 조합된 단어: RSYMINE", "[EndDrag] 조합된 단어: RADIANT",
                    "sound \"Safe Box Open\" at Scripts/Word Search", "active CD Piece 2"}},
        ScriptCase{"Puzzle Levers",
                   "levers.json",
                   "levers.kvplay",
                   {"log info: 쿵 재생: 3", "sound \"Submarine Effect\" at Warning Lamp",
                    "sound \"Shutter\" at Shutter", "dump Shutter SceneObject.position = (0, 6.5, 3)"}},
        ScriptCase{"Puzzle Hints",
                   "hints.json",
                   "hints.kvplay",
                   {"sound \"SafeTry\" at safe (BLUE)", "sound \"Safe Box Open\" at safe (CLEAR)",
                    "active Canvas/Character Hints/Character Hint UI 3",
                    "inactive Canvas/Character Hints/Character Hint UI 3"}}),
    [](const auto& info) {
        // Cuts the file name at its first dot, so "keypad.json" gives the test name "keypad".
        // GoogleTest does not accept a dot in a parameter name.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace kv::test
