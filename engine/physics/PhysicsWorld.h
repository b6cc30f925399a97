// The physics module's one world: the registry of enabled colliders and rigid bodies, the broad
// phase, the queries, and the trigger pairs. Internal; game code uses Physics (Physics.h).
//
// Broad phase: a uniform grid of cubic cells (hashed, unbounded). Each collider sits in every cell
// its bounds touch; a collider that would span more than kMaxCellsPerCollider cells goes to a
// short "oversized" list that every query scans. Rays walk the grid cell by cell (3D DDA) and stop
// at the first cell whose exit lies beyond the nearest hit so far. Poses are re-read once a frame;
// only colliders whose cells changed are moved in the grid.
//
// The world is process-wide, like the engine's single active scene: colliders join it in OnEnable
// and leave it in OnDisable, so it is empty again once a runtime has shut down.
#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kv {
class Collider;
class Rigidbody;
}  // namespace kv

namespace kv::physics {

class PhysicsWorld {
public:
    static constexpr int kMaxCellsPerCollider = 512;

    static PhysicsWorld& Get();

    void Add(Collider& collider);
    // Leaves the world; its trigger overlaps end as PhysicsSystem.h describes.
    void Remove(Collider& collider);
    // Ends the collider's trigger overlaps now (it is being destroyed): OnTriggerExit to the
    // other side while the collider still exists.
    void Forget(Collider& collider);
    // Re-reads one collider's pose.
    void Refresh(Collider& collider);
    void SyncTransforms();

    bool Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, unsigned mask, bool hitTriggers,
                 RaycastHit& hit);
    void Overlap(const Shape& shape, unsigned mask, bool hitTriggers, std::vector<Collider*>& out);
    // Every registered collider whose bounds touch `box`, each once.
    void ForEachNear(const Aabb& box, const std::function<void(Collider&)>& visit);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    const std::vector<Rigidbody*>& Bodies() const { return bodies_; }

    // One frame of rigid-body motion and the trigger pass; called by PhysicsSystem.
    void StepBodies(float dt);
    void StepTriggers();

    size_t ColliderCount() const { return entries_.size() - free_.size(); }
    void SetCellSize(float meters);
    float CellSize() const { return cellSize_; }

    // True if `collider` belongs to a body (a controller, or an object under a Rigidbody).
    static bool IsBody(const Collider& collider);

private:
    struct Entry {
        Collider* collider = nullptr;
        Aabb bounds;
        int lo[3] = {0, 0, 0};
        int hi[3] = {-1, -1, -1};
        bool oversized = false;
        bool gridded = false;
        uint32_t stamp = 0;
    };
    struct Pair {
        Collider* trigger;
        Handle triggerHandle;
        Collider* other;
        Handle otherHandle;
        bool operator==(const Pair& p) const {
            return trigger == p.trigger && other == p.other && triggerHandle == p.triggerHandle &&
                   otherHandle == p.otherHandle;
        }
    };

    static uint64_t Key(int x, int y, int z);
    void CellRange(const Aabb& box, int lo[3], int hi[3]) const;
    void Unlink(int index);
    void Link(int index);
    void Place(int index);  // reads the pose, updates bounds and cells
    void DeliverPairEvent(const Pair& pair, bool enter);
    bool Wanted(const Entry& e, unsigned mask, bool hitTriggers) const;

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> oversized_;
    Aabb worldBounds_;
    bool hasBounds_ = false;
    uint32_t stamp_ = 0;
    float cellSize_ = 2.0f;
    float invCell_ = 0.5f;
    std::vector<Pair> pairs_;
    std::vector<Rigidbody*> bodies_;
};

}  // namespace kv::physics
