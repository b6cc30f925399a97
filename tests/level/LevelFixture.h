// The level builders' fixture: scenes from JSON text on the game fixture's bare runtime, and a
// walking capsule the size of the player's body.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace kv::test {

// The player's capsule: radius 0.4 m, height 2 m, centred 1 m above its feet.
struct Walker {
    SceneObject* object = nullptr;
    CharacterController* body = nullptr;

    // At `feet` (the point under the capsule's bottom).
    static Walker At(Vec3 feet) {
        Walker w;
        w.object = SceneObject::Create("Walker");
        w.object->SetLayer(Layers::kPlayer);
        w.object->GetTransform().SetPosition(feet + Vec3{0, 1.02f, 0});
        w.body = w.object->AddComponent<CharacterController>();
        w.body->radius = 0.4f;
        w.body->height = 2;
        w.body->SyncTransform();
        return w;
    }
    // Out of the way at once (no frame runs to carry out a destroy).
    void Remove() {
        object->SetActive(false);
        SceneObject::Destroy(object);
    }
    Vec3 Feet() const { return object->GetTransform().Position() - Vec3{0, 1.02f, 0}; }
    // Walks straight towards `target` (horizontally, 5 cm a step, pulled down a little so that it
    // keeps to the floor) for at most `maxSteps`; true once within 10 cm of it.
    bool WalkTo(Vec3 target, int maxSteps = 2000) {
        for (int i = 0; i < maxSteps; ++i) {
            Vec3 to = target - Feet();
            to.y = 0;
            float d = glm::length(to);
            if (d < 0.1f) return true;
            body->Move(to / d * std::min(0.05f, d) + Vec3{0, -0.02f, 0});
        }
        return false;
    }
};

// The level builders' runtime: no systems, the global catalog (text assets go there).
struct LevelRuntime : GameFixture {
    LevelRuntime() : GameFixture(Bare{.physics = false, .audio = false, .ownCatalog = false}) {}
    // Loads `objects` (a JSON list) as the scene "Level Test".
    bool Load(const std::string& objects);
    SceneObject* Find(const std::string& path) const;
    int LinesWith(const std::string& text) const;
};

}  // namespace kv::test
