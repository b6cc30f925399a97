// The demon's speech when the main scene starts: after `initialDelay`, one speech picked at random
// is typed line by line in the world by the falling text typer, each line given the typer's full
// time (typing, hold before the fall, letter lifetime) plus `extraDelayBetweenLines`; then the
// demon leaves through its exit effect, or simply vanishes without one. Scaled time throughout.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/presentation/DialogueBundle.h"

#include <vector>

namespace kv::game {

class DemonDisappearEffect;
class FallingTextTyper;

class DemonIntroController : public Component {
public:
    ObjectRef demonObject;                           // the body; active when the scene starts
    Ref<FallingTextTyper> fallingTextTyper;          // types each line in the world
    std::vector<DialogueBundle> dialogueBundles;     // the candidate speeches, one picked per start
    float initialDelay = 0;                          // seconds from scene start to the first line
    float extraDelayBetweenLines = 0.5f;             // spare seconds after each line
    Ref<DemonDisappearEffect> demonDisappearEffect;  // the exit; when empty the body is deactivated

    static void Describe(Fields<DemonIntroController>& f);

    void Start() override;

private:
    Routine PlayIntroSequence();
};

}  // namespace kv::game
