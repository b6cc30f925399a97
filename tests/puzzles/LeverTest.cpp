/*
 * Plays the lever puzzle in its fixture scene: levers are used by scene path, the clock is stepped
 * by hand at 60 frames a second, and the outcome is read from the manager's order, the lamps'
 * materials, the lights, the clip journal and the log. The accepted order is 4, 2, 3, 1. Waits are
 * picked a few frames either side of a deadline, so changing a delay in the game means recounting
 * the frames here.
 */
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/puzzles/LeverPuzzleLever.h"
#include "game/puzzles/ShutterPuzzleManager.h"
#include "tests/puzzles/PuzzleFixture.h"

namespace kv::test {
namespace {

struct Levers : PuzzleWorld {
    Levers() : PuzzleWorld("Puzzle Levers", "levers.json") { Frames(1); }
    game::ShutterPuzzleManager& Manager() { return *Get<game::ShutterPuzzleManager>("Shutter Puzzle"); }
    game::LeverPuzzleLever& Lever(int n) {
        return *Get<game::LeverPuzzleLever>("Lever 0" + std::to_string(n));
    }
    // Throws lever n and waits until its half-second turn has reported.
    void Throw(int n) {
        Use("Lever 0" + std::to_string(n));
        // 31 frames are 0.517 s, just past the 30 that half a second takes, so the manager has the
        // lever's change when this returns.
        Frames(31);
    }
    // The lamps' looks, "G" green, "R" red, "-" at rest.
    std::string Lamps() {
        std::string s;
        for (int i = 1; i <= 4; ++i) {
            Material* m = Get<MeshRenderer>("Lamp " + std::to_string(i))->SharedMaterial();
            std::string name = m ? m->Name() : "";
            // Only the name is compared, so a missing material and one of another name both read
            // as at rest.
            s += name == "LIGHT GREEN" ? 'G' : name == "LIGHT RED" ? 'R' : '-';
        }
        return s;
    }
    bool LightOn(int n) { return Get<Light>("Hall Light " + std::to_string(n))->Enabled(); }
    int Booms() {
        // rfind from position 0 matches only at the start of a line. The journal keeps growing, so
        // this is the total since the world was built.
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                              [](auto& l) { return l.rfind("쿵 재생: ", 0) == 0; }));
    }
};

TEST(Levers, ALeverCountsOnceItHasFinishedTurning) {
    Levers l;
    EXPECT_EQ(l.Lamps(), "----");
    l.Use("Lever 04");
    EXPECT_TRUE(l.Lever(4).IsMoving());
    EXPECT_EQ(l.Count("Switch"), 1);
    l.Use("Lever 04");  // refused while it turns
    EXPECT_EQ(l.Count("Switch"), 1);
    l.Frames(28);
    EXPECT_TRUE(l.Manager().CurrentOrder().empty());
    l.Frames(3);
    EXPECT_FALSE(l.Lever(4).IsMoving());
    EXPECT_TRUE(l.Lever(4).IsOn());
    EXPECT_EQ(l.Manager().CurrentOrder(), std::vector<int>{4});
    EXPECT_LT(Angle(l.Find("Lever 04/Handle")->GetTransform().LocalRotation(), Euler(-45, 0, 0)), 0.01f);
    // While the player is blocked a use does nothing.
    game::PlayerControlBlocker::IsBlocked = true;
    // The flag is static and outlives this world; the fixture's destructor clears it for the next
    // test.
    l.Use("Lever 01");
    EXPECT_FALSE(l.Lever(1).IsMoving());
}

struct LampCase {
    const char* name;
    std::vector<int> throws;  // lever numbers; a repeat throws it back off
    std::vector<int> order;
    const char* lamps;
};

// A lever thrown back leaves the order and the rest close up: 4, 2, 3 without 2 is 4, 3, which
// agrees with 4, 2, 3, 1 in the first place only, hence GRRR. An order emptied by hand shows RRRR,
// not the ---- of a fresh scene.
TEST(Levers, LampsShowTheLongestRightBeginning) {
    const LampCase cases[] = {
        {"4 then 1", {4, 1}, {4, 1}, "GRRR"},           {"1 back off", {4, 1, 1}, {4}, "GRRR"},
        {"4 2 3, 2 off", {4, 2, 3, 2}, {4, 3}, "GRRR"}, {"4 2 3", {4, 2, 3}, {4, 2, 3}, "GGGR"},
        {"all off again", {4, 4}, {}, "RRRR"},
    };
    for (const LampCase& c : cases) {
        Levers l;
        for (int n : c.throws) l.Throw(n);
        EXPECT_EQ(l.Manager().CurrentOrder(), c.order) << c.name;
        EXPECT_EQ(l.Lamps(), c.lamps) << c.name;
    }
}

TEST(Levers, TheRightOrderLightsTheLampsInTurnAndRaisesTheShutter) {
    Levers l;
    for (int n : {4, 2, 3}) l.Throw(n);
    l.Use("Lever 01");
    l.Frames(31);
    EXPECT_TRUE(l.Manager().IsSolved());
    EXPECT_EQ(l.Lamps(), "GGGG");
    EXPECT_EQ(l.Count("Shutter"), 0);
    l.Frames(24);  // the shutter starts 0.4 s after the judgement, once the lamps have lit in turn
    EXPECT_EQ(l.Count("Shutter"), 1);
    l.Seconds(3.5);
    // The whole climb is 5 units, from 1.5 to 6.5, so this is the halfway point; the wide
    // tolerance absorbs the frames around the start.
    EXPECT_NEAR(l.Find("Shutter")->GetTransform().Position().y, 1.5f + 2.5f, 0.1f);
    l.Seconds(4);
    EXPECT_NEAR(l.Find("Shutter")->GetTransform().Position().y, 6.5f, 1e-5f);
    // Solved: the levers are inert.
    l.Use("Lever 02");
    EXPECT_FALSE(l.Lever(2).IsMoving());
    EXPECT_EQ(l.Booms(), 0);
}

TEST(Levers, AWrongOrderSetsOffTheAlarmAndResetsHalfASecondLater) {
    Levers l;
    for (int n : {4, 2, 1}) l.Throw(n);
    Quat lampStart = l.Find("Warning Lamp")->GetTransform().Rotation();
    l.Use("Lever 03");
    l.Frames(31);
    // The reset is timed from here: 28 frames on is 0.467 s and 3 more make 0.517 s, either side
    // of half a second.
    int judged = l.frame;
    EXPECT_EQ(l.Booms(), 1);
    EXPECT_TRUE(l.Logged("쿵 재생: 0"));
    EXPECT_EQ(l.Count("Submarine Effect"), 1);
    EXPECT_FALSE(l.LightOn(1));
    EXPECT_FALSE(l.LightOn(2));
    EXPECT_GT(Angle(l.Find("Warning Lamp")->GetTransform().Rotation(), lampStart), 1.0f);  // turned at once
    l.Frames(judged + 28 - l.frame);  // 0.47 s: the levers are still on
    EXPECT_TRUE(l.Lever(1).IsOn());
    EXPECT_EQ(l.Booms(), 3);
    l.Frames(3);  // 0.52 s
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(l.Lever(n).IsOn()) << n;
    EXPECT_LT(Angle(l.Find("Lever 03/Handle")->GetTransform().LocalRotation(), Euler(45, 0, 0)), 0.01f);
    EXPECT_EQ(l.Lamps(), "----");
    EXPECT_TRUE(l.Manager().CurrentOrder().empty());
    l.Seconds(0.2);
    EXPECT_EQ(l.Booms(), 4);
    l.Seconds(2);  // the lights are steady again by 2 s
    EXPECT_TRUE(l.LightOn(1));
    EXPECT_TRUE(l.LightOn(2));
    EXPECT_EQ(l.Count("Submarine Effect"), 1);
    EXPECT_EQ(l.Count("Switch"), 4);  // the reset itself is silent
}

TEST(Levers, ASecondFailureWithinFifteenSecondsSoundsNoBoomsButRepeatsTheRest) {
    Levers l;
    for (int n : {4, 2, 1, 3}) l.Throw(n);
    // 6 s plus four throws of 31 frames puts the second judgement about 8.1 s after the first,
    // inside the fifteen.
    l.Seconds(6);
    for (int n : {1, 2, 3, 4}) l.Throw(n);
    EXPECT_EQ(l.Booms(), 4);
    EXPECT_EQ(l.Count("Submarine Effect"), 2);
    EXPECT_FALSE(l.LightOn(1));  // the first flicker had ended, so it runs again
    l.Seconds(15);
    for (int n : {1, 2, 3, 4}) l.Throw(n);
    // Now about 17 s after the second failure and 25 s after the first, so the booms sound again;
    // the fifth is the first of a new series, logged at the judgement.
    EXPECT_EQ(l.Booms(), 5);
}

TEST(Levers, ALeverThrownBackDuringTheResetDelayEndsOffAndTurnsTheLampsRed) {
    Levers l;
    for (int n : {4, 2, 1, 3}) l.Throw(n);
    l.Seconds(0.1);
    l.Use("Lever 02");  // turning off while the wrong order waits for its reset
    // The throw back runs from 0.1 s to 0.6 s, across the reset at 0.5 s, so its report comes
    // after the lamps went to rest and turns them red. These 36 frames reach 0.7 s, past both.
    l.Seconds(0.6);
    EXPECT_FALSE(l.Lever(2).IsOn());
    EXPECT_LT(Angle(l.Find("Lever 02/Handle")->GetTransform().LocalRotation(), Euler(45, 0, 0)), 0.01f);
    EXPECT_TRUE(l.Manager().CurrentOrder().empty());
    EXPECT_EQ(l.Lamps(), "RRRR");
}

}  // namespace
}  // namespace kv::test
