// Keeps the demon's body alive every frame: it bobs, flaps its wings, nods, swings both arms
// together, spins the thing it holds and turns (smoothly, the short way round) to a heading ten
// degrees below the one toward the player. Everything runs on the game clock, so it freezes while
// paused. Parts left empty are skipped; the bob always runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class FloatingDemonAnimator : public Component {
public:
    static constexpr float kHeadingOffset = 10;  // degrees below the heading toward the player

    // ----- Bob
    float floatSpeed = 1;      // radians per second
    float floatHeight = 0.2f;  // world units
    // ----- Facing
    ObjectRef player;     // what to face
    ObjectRef demonRoot;  // what turns
    float lookSpeed = 2;  // fraction of the remaining turn per second
    // ----- Parts
    ObjectRef wings;
    ObjectRef head;
    ObjectRef leftArm;
    ObjectRef rightArm;
    ObjectRef heldItem;  // spins about its own Z axis
    // ----- Part motion (frequencies in radians per second, amplitudes in degrees)
    float wingSpeed = 2;
    float wingAngle = 15;
    float headSpeed = 1.5f;
    float headAngle = 5;
    float armSpeed = 1.2f;       // both arms
    float armAngle = 5;          // both arms
    float itemRotateSpeed = 45;  // degrees per second

    static void Describe(Fields<FloatingDemonAnimator>& f);

    void Start() override;
    void Update() override;

private:
    void FacePlayer(float dt);

    float initialY = 0;               // world height at Start
    Quat wingsInitialRot{kIdentity};  // local rotations at Start
    Quat headInitialRot{kIdentity};
    Quat leftArmInitialRot{kIdentity};
    Quat rightArmInitialRot{kIdentity};
};

}  // namespace kv::game
