// Remembers for the rest of the program's run whether the successful ending was reached, and on
// every load of the title screen stands the intact or the broken collar above the floor (the other
// one goes below it; neither is deactivated). The first tracker to wake survives scene loads; the
// title scene's later copies remove themselves, so the first one's flag decides. Nothing persisted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class Scene;
}

namespace kv::game {

class EndingTracker : public Component {
  public:
    static Ref<EndingTracker> Instance;  // the one live tracker, or null

    bool hasSeenTrueEnding = false;  // only ever goes from false to true

    static void Describe(Fields<EndingTracker>& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void MarkTrueEndingSeen();

  private:
    void OnSceneLoaded(Scene& scene);
    void TryToggleMainMenuObjects();

    int sceneLoadedListener = 0;  // 0 while not subscribed
};

}  // namespace kv::game
