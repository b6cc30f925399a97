/*
 * Checks how routines, coroutines started on a component, wait, resume and end. RoutineWorld loads
 * one object with a Sequencer, whose methods are small routines that leave traces such as the
 * frame number; a test starts one, steps frames by hand and compares the traces. A frame advances
 * unscaled time by 1/60 s, so half a second is 30 frames, and real-time waits follow these
 * simulated steps rather than the wall clock. Frame numbers start from 0 in a new world, so a
 * leading Frames(1) shifts the expected ones by one.
 */
#include "engine/core/Time.h"
#include "tests/core/Recorder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace kv::test {
namespace {

// Marks its destruction, to prove a stopped routine's frame is really destroyed.
struct Sentinel {
    std::string name;
    ~Sentinel() { Journal().push_back(name + ":frame-destroyed"); }
};

class Sequencer : public Component {
public:
    static void Describe(Fields<Sequencer>&) {}

    Routine Scaled(float seconds) {
        // Lives in the coroutine frame from before the first wait, so its destructor reports the
        // end whether the routine finishes or is stopped.
        Sentinel s{"scaled"};
        co_await Seconds(seconds);
        Journal().push_back("scaled-done@" + std::to_string(Time::FrameCount()));
    }
    Routine Real(float seconds) {
        co_await RealSeconds(seconds);
        Journal().push_back("real-done@" + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Journal().push_back("frame " + std::to_string(i));
            // The last pass waits too, so n frames must go by before the routine ends.
            co_await NextFrame();
        }
    }
    Routine Parent() {
        Journal().push_back("parent-begin");
        co_await Frames(2);
        Journal().push_back("parent-end@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitUntil(bool* flag) {
        // Reads through the pointer on each poll; the caller's flag must outlive the wait.
        co_await Until([flag] { return *flag; });
        Journal().push_back("condition-met@" + std::to_string(Time::FrameCount()));
    }
    Routine Await(RoutineHandle other) {
        co_await WaitFor(other);
        Journal().push_back("awaited@" + std::to_string(Time::FrameCount()));
    }
    // `count` timed waits in a row, directly or each inside a child routine; notes the clock at the end.
    Routine Chain(int count, float each, bool real, bool throughChildren) {
        for (int i = 0; i < count; ++i) {
            // The nested call has a count of 1 and makes one direct wait; only an outer call with
            // a larger count sets endedAt below.
            if (throughChildren) co_await Chain(1, each, real, false);
            else if (real) co_await RealSeconds(each);
            else co_await Seconds(each);
        }
        if (count > 1) endedAt = real ? Time::UnscaledTime() : Time::GameTime();
    }
    double endedAt = -1;
};

struct RoutineWorld : World {
    RoutineWorld() {
        ComponentRegistry::Register<Sequencer>("Sequencer");
        AddScene("S", R"({"name": "S", "objects": [{"name": "Host", "components": [{"type": "Sequencer"}]}]})");
        runtime.LoadSceneNow("S");
        host = runtime.ActiveScene()->FindPath("Host");
        seq = host->GetComponent<Sequencer>();
        Journal().clear();
    }
    // Raw pointers: unlike an ObjectRef they do not turn empty when Host is destroyed, so do not
    // use them after that.
    SceneObject* host;
    Sequencer* seq;
};

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroWhileRealWaitRuns) {
    RoutineWorld w;
    w.Frames(1);  // frame 1
    w.seq->StartRoutine(w.seq->Scaled(0.5f));
    w.seq->StartRoutine(w.seq->Real(0.5f));
    w.runtime.SetTimeScale(0);
    w.Frames(60);
    EXPECT_THAT(Entries("done@"), ElementsAre("real-done@31"));
    w.runtime.SetTimeScale(1);
    w.Frames(30);
    // Both waits began at frame 1. Real time reaches 0.5 s at frame 31; game time stands still
    // through frame 61 and needs 30 more frames, hence 91.
    EXPECT_THAT(Entries("done@"), ElementsAre("real-done@31", "scaled-done@91"));
}

TEST(Routine, RunsAtOnceToFirstWaitAndResumesOncePerFrame) {
    RoutineWorld w;
    w.seq->StartRoutine(w.seq->Frames(3));
    EXPECT_THAT(Journal(), ElementsAre("frame 0"));
    w.Frames(1);
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("frame 0", "frame 1", "frame 2"));
}

TEST(Routine, ChildRoutineResumesParentInTheFrameItEnds) {
    RoutineWorld w;
    w.seq->StartRoutine(w.seq->Parent());
    w.Frames(3);
    // "frame 0" is noted within StartRoutine itself. In frame 2 the child ends and the parent goes
    // on at once, without losing a frame to the hand-over.
    EXPECT_THAT(Journal(), ElementsAre("parent-begin", "frame 0", "frame 1", "parent-end@2"));
    EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
}

TEST(Routine, UntilConditionIsPolledEachFrame) {
    RoutineWorld w;
    bool flag = false;
    w.seq->StartRoutine(w.seq->WaitUntil(&flag));
    w.Frames(5);
    EXPECT_TRUE(Journal().empty());
    flag = true;
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("condition-met@6"));
}

// Every way a routine can be ended destroys its frame and it never resumes.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and get the world and handle
    // as arguments.
    void (*end)(RoutineWorld&, RoutineHandle);
};

TEST(Routine, EndsOnDisableDeactivateDestroyAndStop) {
    const EndCase cases[] = {
        {"component disabled", [](RoutineWorld& w, RoutineHandle) { w.seq->SetEnabled(false); }},
        {"object deactivated", [](RoutineWorld& w, RoutineHandle) { w.host->SetActive(false); }},
        {"parent deactivated",
         [](RoutineWorld& w, RoutineHandle) {
             SceneObject* parent = SceneObject::Create("Parent");
             w.host->SetParent(parent);
             parent->SetActive(false);
         }},
        {"object destroyed", [](RoutineWorld& w, RoutineHandle) { SceneObject::Destroy(w.host); }},
        {"stopped by handle", [](RoutineWorld& w, RoutineHandle h) { w.seq->StopRoutine(h); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineWorld w;
        RoutineHandle h = w.seq->StartRoutine(w.seq->Scaled(0.1f));
        ASSERT_TRUE(h);
        w.Frames(1);
        c.end(w, h);
        // Well past the 0.1 s deadline, which is about 6 frames: a routine that survived would
        // have added "scaled-done".
        w.Frames(30);
        EXPECT_THAT(Journal(), ElementsAre("scaled:frame-destroyed"));
        EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
    }
}

TEST(Routine, CannotStartOnInactiveComponentAndStopOfFinishedIsHarmless) {
    RoutineWorld w;
    w.seq->SetEnabled(false);
    // A disabled component refuses the routine and returns an empty handle.
    EXPECT_FALSE(w.seq->StartRoutine(w.seq->Frames(1)));
    w.seq->SetEnabled(true);
    RoutineHandle h = w.seq->StartRoutine(w.seq->Frames(1));
    w.Frames(2);
    w.seq->StopRoutine(h);
    EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
}

TEST(Invoke, RunsAfterScaledSecondsUnlessOwnerDestroyed) {
    RoutineWorld w;
    int calls = 0;
    w.seq->Invoke([&] { ++calls; }, 0.5f);
    w.runtime.SetTimeScale(0);
    w.Frames(60);
    EXPECT_EQ(calls, 0);
    w.runtime.SetTimeScale(1);
    w.Frames(30);
    EXPECT_EQ(calls, 1);
    w.seq->Invoke([&] { ++calls; }, 0.5f);
    SceneObject::Destroy(w.host);
    w.Frames(60);
    EXPECT_EQ(calls, 1);
}

// Waits that follow each other count from the previous deadline, not from the frame that resumed,
// so many short waits do not drift (47 waits of 6.5 / 47 s drifted to about 7.05 s at 60 frames
// per second).
TEST(Routine, ChainedTimedWaitsHoldTheirDeadlinesWithinAFrame) {
    struct Case {
        const char* name;
        bool real;
        bool throughChildren;
    };
    const Case cases[] = {{"scaled", false, false}, {"real", true, false}, {"scaled, each in a child", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineWorld w;
        w.Frames(1);
        double begin = c.real ? w.runtime.UnscaledTime() : w.runtime.GameTime();
        // Each wait lasts about 8.3 frames; rounding every one up to 9 is what would add the
        // drift. The 400 frames cover 6.67 s, enough for the last deadline plus a frame.
        w.seq->StartRoutine(w.seq->Chain(47, 6.5f / 47, c.real, c.throughChildren));
        w.Frames(400);
        ASSERT_GE(w.seq->endedAt, 0);
        double took = w.seq->endedAt - begin;
        EXPECT_GE(took, 6.5 - 1e-4);
        EXPECT_LE(took, 6.5 + 1.0 / 60 + 1e-4);
    }
}

// Waits shorter than a frame end one per frame; the time they overran is not taken from the next.
TEST(Routine, WaitsShorterThanAFrameDoNotShortenTheWaitAfterThem) {
    RoutineWorld w;
    w.Frames(1);
    // The lambda must not capture: the closure is a temporary that dies at the end of this
    // statement, while the coroutine frame lives on.
    w.seq->StartRoutine([]() -> Routine {
        for (int i = 0; i < 20; ++i) co_await Seconds(0.005f);
        co_await Seconds(0.5f);
        Journal().push_back("done@" + std::to_string(Time::FrameCount()));
    }());
    w.Frames(80);
    // If the overrun were carried over, the last deadline would be 20 * 0.005 + 0.5 = 0.6 s after
    // frame 1, which is frame 37.
    EXPECT_THAT(Entries("done@"), ElementsAre("done@51"));  // 20 frames, then 30
}

TEST(Routine, TimedWaitAfterAnotherKindOfWaitCountsFromItsOwnFrame) {
    RoutineWorld w;
    w.Frames(1);
    bool flag = false;
    // The flag comes in as a parameter, which is copied into the coroutine frame, and not as a
    // capture, which would die with the closure.
    w.seq->StartRoutine([](bool* f) -> Routine {
        co_await Seconds(0.1f);
        co_await Until([f] { return *f; });
        co_await Seconds(0.5f);
        Journal().push_back("done@" + std::to_string(Time::FrameCount()));
    }(&flag));
    w.Frames(59);  // frame 60: long after the first deadline
    flag = true;
    w.Frames(40);  // the condition holds in frame 61; 0.5 s later is frame 91
    // Counted from the first wait's deadline, the 0.5 s would have been over long before frame 61.
    EXPECT_THAT(Entries("done@"), ElementsAre("done@91"));
}

// WaitFor: a routine waits for one started on another component, bound to that one's lifetime.
TEST(Routine, WaitForAnotherComponentsRoutine) {
    struct Case {
        const char* name;
        void (*interrupt)(Sequencer& other);  // between frames 2 and 3, or nothing
        const char* expected;
    };
    // Disabling ends the routine at once, so the waiter goes on in frame 3. Destruction takes
    // effect only at the end of frame 3, so the waiter goes on in frame 4.
    const Case cases[] = {
        {"finishes on its own: the waiter goes on in that frame", nullptr, "awaited@6"},
        {"its component is disabled", [](Sequencer& o) { o.SetEnabled(false); }, "awaited@3"},
        {"its object is destroyed", [](Sequencer& o) { SceneObject::Destroy(&o.Object()); }, "awaited@4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineWorld w;
        auto* other = SceneObject::Create("Other")->AddComponent<Sequencer>();
        RoutineHandle awaited = other->StartRoutine(other->Frames(6));  // ends in frame 6
        Journal().clear();
        w.seq->StartRoutine(w.seq->Await(awaited));
        w.Frames(2);
        if (c.interrupt) c.interrupt(*other);
        w.Frames(5);
        EXPECT_THAT(Entries("awaited@"), ElementsAre(c.expected));
        EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
    }
}

TEST(Routine, WaitForAnEndedRoutineGoesOnAtOnceAndTheWaiterEndsWithItsOwnComponent) {
    RoutineWorld w;
    w.seq->StartRoutine(w.seq->Await(RoutineHandle{}));
    // An empty handle counts as already ended, so the waiter runs through inside StartRoutine,
    // before the first frame.
    EXPECT_THAT(Entries("awaited@"), ElementsAre("awaited@0"));

    auto* other = SceneObject::Create("Other")->AddComponent<Sequencer>();
    RoutineHandle awaited = other->StartRoutine(other->Frames(10));
    w.seq->StartRoutine(w.seq->Await(awaited));
    w.Frames(1);
    w.seq->SetEnabled(false);  // the waiter ends; what it waited for runs on
    EXPECT_TRUE(w.runtime.IsRoutineRunning(awaited));
    EXPECT_EQ(w.runtime.RunningRoutineCount(), 1u);
}

}  // namespace
}  // namespace kv::test
