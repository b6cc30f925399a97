// The two test components the fixture room (fixtures/room.json) uses besides the game's own:
// RegisterProbes() makes them known to the scene loader (tests and kvplay runs of the room).
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/IInteractable.h"

#include <string>
#include <vector>

namespace kv::test {

// A usable thing that counts its uses and logs "InteractProbe: NAME used".
class InteractProbe : public Component, public game::IInteractable {
public:
    int uses = 0;
    static void Describe(Fields<InteractProbe>& f) { f.Field("uses", &InteractProbe::uses); }
    void Interact() override {
        ++uses;
        Log::Info("InteractProbe: " + Name() + " used");
    }
};

inline std::vector<std::string>& TriggerLog() {
    static std::vector<std::string> log;
    return log;
}

// Notes "<own name> enter|exit <other's name>/<other's tag>" in TriggerLog() and the engine log.
class TriggerProbe : public Component {
public:
    static void Describe(Fields<TriggerProbe>&) {}
    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }

private:
    void Note(const char* what, Collider& o) {
        TriggerLog().push_back(Name() + " " + what + " " + o.Object().Name() + "/" + o.Object().Tag());
        Log::Info("TriggerProbe: " + TriggerLog().back());
    }
};

inline void RegisterProbes() {
    ComponentRegistry::Register<InteractProbe>("InteractProbe");
    ComponentRegistry::Register<TriggerProbe>("TriggerProbe");
}

}  // namespace kv::test
