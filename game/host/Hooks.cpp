/*
 * Connects a host to the systems that carry out clicks, aiming and sound reporting, keeping no
 * state of its own. Aiming alone does work here, turning a path into an object before handing it
 * on.
 */
#include "game/host/Hooks.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PlayerAim.h"

namespace kv::game {

bool ClickPath(GameHost& host, const std::string& path, std::string* error) { return host.Ui().ClickPath(path, error); }

bool AimAtPath(GameHost& host, const std::string& path, std::string* error) {
    Runtime& rt = host.GetRuntime();
    SceneObject* target = rt.ActiveScene() ? rt.ActiveScene()->FindPath(path) : nullptr;
    // The active scene wins when both hold the path, and the survivors are searched even with no
    // active scene.
    if (!target) target = rt.Survivors().FindPath(path);
    if (!target) {
        if (error) *error = "no object at \"" + path + "\"";
        return false;
    }
    return AimAt(*target, error);
}

void ObserveSounds(GameHost&, std::function<void(const std::string&, const std::string&)> observer) {
    AudioSystem::SetClipStartedListener([observer](const AudioSource* source, const AudioClip& clip) {
        observer(clip.Name(), source ? source->Object().Path() : std::string("(point)"));
    });
}

}  // namespace kv::game
