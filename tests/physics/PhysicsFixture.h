// A headless runtime with the physics pass wired, and helpers to build colliders in code.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#include <string>

namespace kv::test {

struct PhysicsWorldFixture {
    PhysicsWorldFixture() { runtime.AddSystem(&physics); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(1.0 / 60.0);
    }
    // Position, layer and size are set after creation, so the closing SyncTransform lets a query
    // that runs before the next frame find the box as described. A caller that changes the pose
    // afterwards needs another sync or a frame.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, int layer = Layers::kDefault) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->SyncTransform();
        return box;
    }

    // Declared before runtime, whose initialiser takes its address: members are built in
    // declaration order.
    HeadlessPlatform platform;
    Runtime runtime{&platform};
    PhysicsSystem physics;
};

}  // namespace kv::test
