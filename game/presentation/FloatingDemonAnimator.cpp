/*
 * Start records the rest pose, and Update rebuilds the bob and the swings from that pose and the
 * game clock, so they depend on the time alone and cannot drift. The held item's spin and the turn
 * toward the player work differently: they advance from the current rotation by an amount scaled
 * with the frame time. FacePlayer runs last and writes only the rotation of `demonRoot`.
 */
#include "game/presentation/FloatingDemonAnimator.h"

#include "engine/core/Time.h"

#include <cmath>

namespace kv::game {

void FloatingDemonAnimator::Describe(Fields<FloatingDemonAnimator>& f) {
    f.Field("floatSpeed", &FloatingDemonAnimator::floatSpeed);
    f.Field("floatHeight", &FloatingDemonAnimator::floatHeight);
    f.Field("player", &FloatingDemonAnimator::player);
    f.Field("demonRoot", &FloatingDemonAnimator::demonRoot);
    f.Field("lookSpeed", &FloatingDemonAnimator::lookSpeed);
    f.Field("wings", &FloatingDemonAnimator::wings);
    f.Field("head", &FloatingDemonAnimator::head);
    f.Field("leftArm", &FloatingDemonAnimator::leftArm);
    f.Field("rightArm", &FloatingDemonAnimator::rightArm);
    f.Field("heldItem", &FloatingDemonAnimator::heldItem);
    f.Field("wingSpeed", &FloatingDemonAnimator::wingSpeed);
    f.Field("wingAngle", &FloatingDemonAnimator::wingAngle);
    f.Field("headSpeed", &FloatingDemonAnimator::headSpeed);
    f.Field("headAngle", &FloatingDemonAnimator::headAngle);
    f.Field("armSpeed", &FloatingDemonAnimator::armSpeed);
    f.Field("armAngle", &FloatingDemonAnimator::armAngle);
    f.Field("itemRotateSpeed", &FloatingDemonAnimator::itemRotateSpeed);
    f.State("initialY", &FloatingDemonAnimator::initialY);
    f.State("wingsInitialRot", &FloatingDemonAnimator::wingsInitialRot);
    f.State("headInitialRot", &FloatingDemonAnimator::headInitialRot);
    f.State("leftArmInitialRot", &FloatingDemonAnimator::leftArmInitialRot);
    f.State("rightArmInitialRot", &FloatingDemonAnimator::rightArmInitialRot);
}

void FloatingDemonAnimator::Start() {
    initialY = GetTransform().Position().y;
    if (wings) wingsInitialRot = wings->GetTransform().LocalRotation();
    if (head) headInitialRot = head->GetTransform().LocalRotation();
    if (leftArm) leftArmInitialRot = leftArm->GetTransform().LocalRotation();
    if (rightArm) rightArmInitialRot = rightArm->GetTransform().LocalRotation();
}

void FloatingDemonAnimator::Update() {
    float clock = static_cast<float>(Time::GameTime());
    float dt = Time::DeltaTime();

    // Only the height is replaced; x and z are read back each frame, so horizontal moves made
    // elsewhere survive.
    Vec3 position = GetTransform().Position();
    position.y = initialY + floatHeight * std::sin(clock * floatSpeed);
    GetTransform().SetPosition(position);

    // Multiplying the swing on the right of the rest rotation turns the part about its own X axis
    // as it stood at Start.
    auto swing = [](const ObjectRef& part, const Quat& initial, float angle) {
        if (SceneObject* o = part.Get()) o->GetTransform().SetLocalRotation(initial * AngleAxis(angle, kRight));
    };
    swing(wings, wingsInitialRot, wingAngle * std::sin(clock * wingSpeed));
    swing(head, headInitialRot, headAngle * std::sin(clock * headSpeed));
    float arm = armAngle * std::sin(clock * armSpeed);
    swing(leftArm, leftArmInitialRot, arm);
    swing(rightArm, rightArmInitialRot, arm);

    if (SceneObject* item = heldItem.Get()) item->GetTransform().Rotate(kForward, itemRotateSpeed * dt, Space::Self);

    FacePlayer(dt);
}

void FloatingDemonAnimator::FacePlayer(float dt) {
    SceneObject* target = player.Get();
    SceneObject* root = demonRoot.Get();
    if (!target || !root) return;
    // The height difference plays no part in the heading. The cut-off below compares a squared
    // distance, so it acts within about 0.03 units horizontally.
    Vec3 d = target->GetTransform().Position() - root->GetTransform().Position();
    if (d.x * d.x + d.z * d.z <= 0.001f) return;  // straight above or below: keep the heading

    // With x as the first argument, yaw 0 points along +Z and 90 along +X.
    float targetYaw = Repeat360(std::atan2(d.x, d.z) * kRad2Deg);
    // Adding 360 keeps the value positive, as fmod would keep a minus sign: a target of 5 gives
    // 355, and a target of 200 gives 190.
    float goalYaw = std::fmod(targetYaw - kHeadingOffset + 360, 360.0f);
    float currentYaw = Repeat360(root->GetTransform().EulerAngles().y);
    float delta = Repeat360(goalYaw - currentYaw);
    // Folds the turn into -180 to 180 to take the short way. From 10 to 350 the difference is 340,
    // which becomes -20.
    if (delta > 180) delta -= 360;
    // The step is a share of what remains, so the turn slows as it nears the goal: at 0.02 s and
    // speed 2 it covers 4 percent. The clamp stops a long frame from overshooting.
    float newYaw = currentYaw + delta * Clamp01(dt * lookSpeed);
    // Pitch and roll are set to zero, so the root stays upright.
    root->GetTransform().SetRotation(Euler(0, newYaw, 0));
}

}  // namespace kv::game
