/*
 * Gathers the registration of all component classes behind two entry points, one for everything
 * and one for the game's own, which runs its subsystem list only once.
 */
#include "game/GameRegistry.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/text/WorldText.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/Ui.h"

namespace kv::game {

void RegisterAllComponents() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterTextComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterTimelineComponents();
    RegisterGameComponents();
}

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    // Set before the list runs, so a repeated call returns at once and registers nothing twice.
    done = true;
    RegisterFlowComponents();
    RegisterPlayerComponents();
    RegisterWorldComponents();
    RegisterPuzzleComponents();
    RegisterPresentationComponents();
    RegisterAtmosphereComponents();
    RegisterLevelComponents();
}

}  // namespace kv::game
