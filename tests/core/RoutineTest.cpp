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
            co_await NextFrame();
        }
    }
    Routine Parent() {
        Journal().push_back("parent-begin");
        co_await Frames(2);
        Journal().push_back("parent-end@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitFor(bool* flag) {
        co_await Until([flag] { return *flag; });
        Journal().push_back("condition-met@" + std::to_string(Time::FrameCount()));
    }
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
    EXPECT_THAT(Journal(), ElementsAre("parent-begin", "frame 0", "frame 1", "parent-end@2"));
    EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
}

TEST(Routine, UntilConditionIsPolledEachFrame) {
    RoutineWorld w;
    bool flag = false;
    w.seq->StartRoutine(w.seq->WaitFor(&flag));
    w.Frames(5);
    EXPECT_TRUE(Journal().empty());
    flag = true;
    w.Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("condition-met@6"));
}

// Every way a routine can be ended destroys its frame and it never resumes.
struct EndCase {
    const char* name;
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
        w.Frames(30);
        EXPECT_THAT(Journal(), ElementsAre("scaled:frame-destroyed"));
        EXPECT_EQ(w.runtime.RunningRoutineCount(), 0u);
    }
}

TEST(Routine, CannotStartOnInactiveComponentAndStopOfFinishedIsHarmless) {
    RoutineWorld w;
    w.seq->SetEnabled(false);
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

}  // namespace
}  // namespace kv::test
