// The player's motion out of the pointer's reported positions while the shell warps it back.
#include "src/lib/PointerMotion.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvaleescapedesktop_lib {
namespace {

struct Event {
    enum Kind { kMove, kWarp } kind;
    double x, y, at;
};

struct Case {
    const char* what;
    std::vector<Event> events;
    double dx, dy;  // the player's motion
};

// From (640, 360), with warps back to it whenever a case says so.
TEST(PointerMotionTest, CountsThePlayersMotionOnceAndTheWarpsNever) {
    const Case cases[] = {
        {"plain moves", {{Event::kMove, 650, 360, 0}, {Event::kMove, 660, 365, 0.01}}, 20, 5},
        {"a warp, then its own event, then more",
         {{Event::kMove, 900, 360, 0},
          {Event::kWarp, 640, 360, 0},
          {Event::kMove, 640, 360, 0.01},
          {Event::kMove, 650, 360, 0.02}},
         270,
         0},
        // The player kept moving while the warp was on its way: those events still count from
        // where the pointer was, and nothing after the warp's own event is counted twice.
        {"moves queued before the warp took effect",
         {{Event::kMove, 900, 360, 0},
          {Event::kWarp, 640, 360, 0},
          {Event::kMove, 910, 362, 0.005},
          {Event::kMove, 925, 365, 0.008},
          {Event::kMove, 640, 360, 0.01},
          {Event::kMove, 630, 350, 0.02}},
         275,
         -5},
        // The pointer was already at the warp's target, so the server sent no event for it: after a
        // while, a move that comes back to the centre is the player's again.
        {"a warp that brought no event is forgotten",
         {{Event::kWarp, 640, 360, 0}, {Event::kMove, 700, 360, 0.5}, {Event::kMove, 640, 360, 0.6}},
         0,
         0},
    };
    for (const Case& c : cases) {
        PointerMotion motion;
        motion.Start(640, 360);
        for (const Event& e : c.events) {
            if (e.kind == Event::kWarp)
                motion.Warped(e.x, e.y, e.at);
            else
                motion.Moved(e.x, e.y, e.at);
        }
        const auto [dx, dy] = motion.Take();
        EXPECT_DOUBLE_EQ(dx, c.dx) << c.what;
        EXPECT_DOUBLE_EQ(dy, c.dy) << c.what;
        EXPECT_EQ(motion.Take(), std::make_pair(0.0, 0.0)) << c.what << ": taken twice";
    }
}

TEST(PointerMotionTest, AsksForAWarpOnlyFarFromTheCentreAndOneAtATime) {
    PointerMotion motion;
    motion.Start(640, 360);
    motion.Moved(700, 360, 0);
    EXPECT_FALSE(motion.FarFrom(640, 360, 180));
    motion.Moved(900, 360, 0.01);
    EXPECT_TRUE(motion.FarFrom(640, 360, 180));
    motion.Warped(640, 360, 0.01);
    motion.Moved(950, 360, 0.012);
    EXPECT_FALSE(motion.FarFrom(640, 360, 180)) << "a second warp while one is on its way";
    motion.Moved(640, 360, 0.02);
    EXPECT_FALSE(motion.WarpPending());
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
