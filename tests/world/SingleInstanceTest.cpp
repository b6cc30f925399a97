// The single instances: the first to wake keeps Instance, a later one removes its own object, and
// across a scene load only the two that are meant to survive one (the selected character and the
// ending record) are still there.
#include "game/flow/EndingTracker.h"
#include "game/flow/ResetManager.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/world/CDCollectorManager.h"
#include "tests/world/WorldFixture.h"

namespace kv::test {
namespace {

template <class T>
struct SingleInstance : testing::Test {};

template <class T, bool kSurvives>
struct Kind {
    using Type = T;
    static constexpr bool survives = kSurvives;
};

using Kinds = testing::Types<Kind<game::InventoryManager, false>, Kind<game::InventoryUIManager, false>,
                             Kind<game::CDCollectorManager, false>, Kind<game::ResetManager, false>,
                             Kind<game::SelectedCharacterManager, true>, Kind<game::EndingTracker, true>>;
TYPED_TEST_SUITE(SingleInstance, Kinds);

TYPED_TEST(SingleInstance, TheFirstToWakeWinsAndOnlySurvivorsOutliveASceneLoad) {
    using T = typename TypeParam::Type;
    World w;
    w.Frames(1);
    // The room brings its own inventory and its bar; the others are made here.
    T* first = T::Instance ? T::Instance.Get() : SceneObject::Create("First")->AddComponent<T>();
    ASSERT_EQ(T::Instance.Get(), first);
    Ref<T> firstRef(first);

    SceneObject::Create("Second")->AddComponent<T>();
    w.Frames(1);
    EXPECT_EQ(w.Find("Second"), nullptr);
    EXPECT_EQ(T::Instance.Get(), first);

    ASSERT_TRUE(w.runtime.LoadSceneNow("World Room"));
    w.Frames(1);
    if (TypeParam::survives) {
        EXPECT_EQ(T::Instance.Get(), firstRef.Get());
        EXPECT_TRUE(firstRef);
    } else {
        EXPECT_FALSE(firstRef);  // Instance is the new scene's own, or none
    }
}

}  // namespace
}  // namespace kv::test
