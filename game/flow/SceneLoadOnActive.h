// Loads targetSceneName in the background the moment its object is switched on (an ending
// timeline does that) and lets it replace the current scene as soon as it is ready. Once only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv::game {

class SceneLoadOnActive : public Component {
  public:
    std::string targetSceneName;  // empty: nothing happens

    static void Describe(Fields<SceneLoadOnActive>& f);

    void OnEnable() override;

  private:
    Routine LoadAndActivate();

    bool hasStartedLoading = false;
};

}  // namespace kv::game
