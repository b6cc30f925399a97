// An upright capsule that moves only when told to: Move(vector) slides it along whatever solid
// colliders it meets. It is a collider itself (rays and overlaps see it; trigger volumes treat it
// as a body), but it has no trigger flag of its own.
//
// Collision keeps the capsule skinWidth away from surfaces. Moves shorter than minMoveDistance do
// not move the body (velocity reads zero) but still refresh the grounded flag. A disabled
// controller ignores Move.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace kv {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class CharacterController : public Collider {
public:
    // ----- Settings (center is inherited)
    float height = 2;  // end to end
    float radius = 0.5f;
    float slopeLimit = 45;           // degrees: steeper surfaces are walls
    float stepOffset = 0.3f;         // highest ledge the body steps onto while walking
    float skinWidth = 0.08f;         // gap kept between the capsule and surfaces
    float minMoveDistance = 0.001f;  // shorter moves are ignored

    static void Describe(Fields<CharacterController>& f);

    // Moves by `motion` (world units) with collide-and-slide; returns where it touched.
    CollisionFlags Move(const Vec3& motion);

    bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags Flags() const { return flags_; }
    // The last move's actual displacement over the frame time.
    Vec3 Velocity() const { return velocity_; }

    physics::Shape BuildShape(const physics::Pose& pose) const override;
    bool IsController() const override { return true; }

    // World capsule (sphere centres and radius, without the skin) at body position `position`.
    void CapsuleAt(const Vec3& position, Vec3& lower, Vec3& upper, float& r) const;

private:
    // Pushes the capsule at `pos` out of what it overlaps and clips `motion` against the surfaces
    // met. `settling`: a straight-down move, which rests on any upward-facing contact.
    void Resolve(Vec3& pos, Vec3* motion, bool settling);
    void Slide(Vec3& pos, Vec3 motion);
    // Whether a ray down the capsule's axis finds ground no steeper than slopeLimit within
    // `reachBelowFeet` below the body's feet.
    bool WalkableBelow(const Vec3& pos, float reachBelowFeet) const;
    bool ProbeGround(const Vec3& pos) const;

    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
};

}  // namespace kv
