/*
 * Keeps registered colliders in a table of slots and files each slot number under the grid cells
 * its bounds touch, or in a separate list when it touches too many. Place keeps shape, bounds and
 * cells in step with the transform. Queries gather candidates from the cells, use a stamp to skip
 * those already taken, and finish with exact shape tests. The trigger pass compares this frame's
 * overlapping pairs with the stored ones and sends exits, then enters. It works on the shapes last
 * placed, so poses should be synced and bodies stepped before it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cassert>

namespace kv::physics {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may leave it during static destruction of test fixtures.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

// A controller counts without a Rigidbody. Otherwise the Rigidbody found must be active and
// enabled, so switching it off stops its colliders counting as bodies.
bool PhysicsWorld::IsBody(const Collider& collider) {
    if (collider.IsController()) return true;
    auto* body = collider.Object().GetComponentInParent<Rigidbody>();
    return body && body->IsActiveAndEnabled();
}

void PhysicsWorld::SetCellSize(float meters) {
    assert(meters > 0 && "PhysicsWorld::SetCellSize: cell size must be positive");
    cellSize_ = meters;
    invCell_ = 1.0f / meters;
    // Every slot is unlinked before any is linked again, because cell numbers from two sizes must
    // not mix. Unlinking also empties the oversized list, which clearing cells_ would not; a new
    // size can move a collider into or out of that list.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) Unlink(static_cast<int>(i));
    cells_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) Link(static_cast<int>(i));
}

// ------------------------------------------------------------------------------------------- grid

uint64_t PhysicsWorld::Key(int x, int y, int z) {
    // Each axis gets 21 bits, shifted by 2^20 so that negative cells fit: -1 becomes 1048575 and 0
    // becomes 1048576. CellRange limits cells to about a million either way, inside that range, so
    // different cells get different keys.
    auto part = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + (1 << 20)) & 0x1fffff); };
    return part(x) | (part(y) << 21) | (part(z) << 42);
}

void PhysicsWorld::CellRange(const Aabb& box, int lo[3], int hi[3]) const {
    for (int i = 0; i < 3; ++i) {
        // Limited before the cast, since converting a float too large for int is undefined.
        float a = Clamp(box.min[i] * invCell_, -1e6f, 1e6f);
        float b = Clamp(box.max[i] * invCell_, -1e6f, 1e6f);
        // Floor, not truncation, keeps cells the same width across zero. With 4-unit cells, a box
        // from -1 to 9 covers cells -1 to 2; a plain cast would start it at 0.
        lo[i] = static_cast<int>(std::floor(a));
        hi[i] = static_cast<int>(std::floor(b));
    }
}

// Relies on the lo, hi and oversized values stored by Link, so they must not change while the
// entry is linked. The gridded flag makes a second call harmless.
void PhysicsWorld::Unlink(int index) {
    Entry& e = entries_[index];
    if (!e.gridded) return;
    e.gridded = false;
    if (e.oversized) {
        std::erase(oversized_, index);
        return;
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) {
                auto it = cells_.find(Key(x, y, z));
                if (it == cells_.end()) continue;
                auto& v = it->second;
                auto pos = std::find(v.begin(), v.end(), index);
                // Order within a cell does not matter, so the last index fills the gap and nothing
                // is shifted.
                if (pos != v.end()) {
                    *pos = v.back();
                    v.pop_back();
                }
                // Empty cells are dropped so that cells_.size() counts occupied cells, which
                // ForEachNear compares against.
                if (v.empty()) cells_.erase(it);
            }
}

void PhysicsWorld::Link(int index) {
    Entry& e = entries_[index];
    CellRange(e.bounds, e.lo, e.hi);
    // Needs 64 bits: a box spanning the whole clamped range covers about 2 million cells per axis,
    // or 8e18 in all, which still fits.
    int64_t count = 1;
    for (int i = 0; i < 3; ++i) count *= int64_t(e.hi[i]) - e.lo[i] + 1;
    e.oversized = count > kMaxCellsPerCollider;
    e.gridded = true;
    if (hasBounds_) worldBounds_.Grow(e.bounds);
    else worldBounds_ = e.bounds, hasBounds_ = true;
    // Huge colliders, such as a ground slab, would flood the grid with entries. They go in a list
    // that queries walk in full instead.
    if (e.oversized) {
        oversized_.push_back(index);
        return;
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) cells_[Key(x, y, z)].push_back(index);
}

// Brings one slot up to date in stages: an unchanged shape stops early, and an unchanged cell
// range avoids relinking. The gridded check matters for a new slot, whose shape_ may already match
// from earlier while it has no bounds or cells yet.
void PhysicsWorld::Place(int index) {
    Entry& e = entries_[index];
    physics::Shape shape = e.collider->BuildShape(Collider::PoseOf(e.collider->GetTransform()));
    // Most colliders stand still: the same shape keeps its bounds and cells.
    if (e.gridded && shape == e.collider->shape_) return;
    e.collider->shape_ = shape;
    Aabb bounds = e.collider->shape_.Bounds();
    // The new range stays in locals because Unlink still needs the old one in the entry to find
    // the cells to leave.
    int lo[3], hi[3];
    CellRange(bounds, lo, hi);
    bool sameCells = e.gridded && std::equal(lo, lo + 3, e.lo) && std::equal(hi, hi + 3, e.hi);
    // Stored even when the cells are unchanged, since ForEachNear filters by these bounds.
    e.bounds = bounds;
    if (sameCells) return;
    Unlink(index);
    Link(index);
}

// ------------------------------------------------------------------------------------ membership

void PhysicsWorld::Add(Collider& collider) {
    // A collider that already has a slot is left alone. Freed slots are reused before the table
    // grows, and slot numbers stay put because proxy_ and the cells refer to them.
    if (collider.proxy_ >= 0) return;
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    entries_[index] = Entry{};
    entries_[index].collider = &collider;
    collider.proxy_ = index;
    Place(index);
}

void PhysicsWorld::Remove(Collider& collider) {
    int index = collider.proxy_;
    if (index < 0) return;
    // Must come before the entry is reset, which would erase the cell range Unlink reads.
    Unlink(index);
    entries_[index] = Entry{};
    free_.push_back(index);
    collider.proxy_ = -1;
    // Its trigger pairs stay until the next pass: if it is back by then (the controller's nudge
    // switches it off and on within one Update) nothing is reported, otherwise the pass reports
    // the exit. Forget() settles them at once when the collider is about to be destroyed.
}

// Ends the collider's pairs at once and tells the surviving side. Pairs are first moved out of
// pairs_, because an exit handler may lead back here and change that list during the loop.
void PhysicsWorld::Forget(Collider& collider) {
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->trigger == &collider || it->other == &collider) {
            ended.push_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pair& p : ended) {
        bool removedIsTrigger = p.trigger == &collider;
        Collider* stay = removedIsTrigger ? p.other : p.trigger;
        Handle stayHandle = removedIsTrigger ? p.otherHandle : p.triggerHandle;
        // The handle is checked before the pointer is used, since the pair may outlast its
        // collider.
        if (!HandleRegistry::Alive(stayHandle) || !stay->IsActiveAndEnabled()) continue;
        // The components are listed up front because a handler may add or remove some, which would
        // upset a loop over the live list.
        std::vector<Ref<Component>> targets;
        for (auto& c : stay->Object().Components()) targets.emplace_back(c.get());
        for (auto& t : targets)
            if (Component* c = t.Get(); c && c->IsActiveAndEnabled()) c->OnTriggerExit(collider);
    }
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider.proxy_ >= 0) Place(collider.proxy_);
}

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) Place(static_cast<int>(i));
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    // Adding a body twice would step it twice per frame.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) { std::erase(bodies_, &body); }

// --------------------------------------------------------------------------------------- queries

bool PhysicsWorld::Wanted(const Entry& e, unsigned mask, bool hitTriggers) const {
    if (e.collider->isTrigger && !hitTriggers) return false;
    // The layer is read from the object at query time, so changing it needs no relinking.
    return (mask & Layers::Mask(e.collider->Object().Layer())) != 0;
}

// Finds the nearest hit by testing the oversized list first and then walking the grid cell by cell
// along the ray. Each hit shortens the reach for later tests, and the walk stops once no later
// cell can hold a nearer one. d must be unit length for distances to come out right.
bool PhysicsWorld::Raycast(const Vec3& o, const Vec3& d, float maxDistance, unsigned mask, bool hitTriggers,
                           RaycastHit& hit) {
    float best = maxDistance;
    bool found = false;
    ++stamp_;
    auto test = [&](int index) {
        Entry& e = entries_[index];
        // A collider spans several cells but is tested once, against its whole shape rather than
        // the part in this cell.
        if (e.stamp == stamp_) return;
        e.stamp = stamp_;
        if (!Wanted(e, mask, hitTriggers)) return;
        float t;
        Vec3 n;
        // The first hit may lie exactly at maxDistance; after that a hit must be strictly nearer,
        // so ties keep the earlier one.
        if (RayShape(e.collider->shape_, o, d, best, t, n) && (!found || t < best)) {
            found = true;
            best = t;
            hit.distance = t;
            hit.point = o + d * t;
            hit.normal = n;
            hit.collider = e.collider;
        }
    };
    for (int index : oversized_) test(index);
    if (!hasBounds_ || cells_.empty()) return found;

    // Clip the ray to the grid's bounds.
    float t0 = 0, t1 = best;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < worldBounds_.min[i] || o[i] > worldBounds_.max[i]) return found;
            continue;
        }
        float a = (worldBounds_.min[i] - o[i]) / d[i];
        float b = (worldBounds_.max[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        // The ray is inside the box from its latest entry, t0, to its earliest exit, t1; if t0
        // ends up larger, it misses.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return found;

    Vec3 start = o + d * t0;
    int cell[3], step[3];
    float tMax[3], tDelta[3];
    int lo[3], hi[3];
    CellRange(worldBounds_, lo, hi);
    for (int i = 0; i < 3; ++i) {
        // Rounding can put a start on the border into the cell just outside, so it is pulled back
        // into range.
        cell[i] = std::clamp(static_cast<int>(std::floor(start[i] * invCell_)), lo[i], hi[i]);
        if (d[i] > 0) {
            step[i] = 1;
            // tMax is the distance from the ray's origin, not from start, to the next border on
            // this axis, so it compares directly with best. With 2-unit cells, o = 1 and d = 0.5,
            // the border at 2 is reached at 2, and tDelta = 4 puts the next at 6.
            tMax[i] = ((cell[i] + 1) * cellSize_ - o[i]) / d[i];
            tDelta[i] = cellSize_ / d[i];
        } else if (d[i] < 0) {
            step[i] = -1;
            tMax[i] = (cell[i] * cellSize_ - o[i]) / d[i];
            tDelta[i] = -cellSize_ / d[i];
        } else {
            step[i] = 0;
            // Infinity keeps an axis the ray does not move along from being chosen as the next
            // border.
            tMax[i] = tDelta[i] = Physics::kInfinity;
        }
    }
    for (int guard = 0; guard < 1 << 20; ++guard) {
        auto it = cells_.find(Key(cell[0], cell[1], cell[2]));
        if (it != cells_.end())
            for (int index : it->second) test(index);
        int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        float exit = tMax[axis];
        // Every hit nearer than this cell's exit has been seen: its point lies in a visited cell.
        if (found && best <= exit) break;
        if (exit > t1) break;
        cell[axis] += step[axis];
        if (cell[axis] < lo[axis] || cell[axis] > hi[axis]) break;
        tMax[axis] += tDelta[axis];
    }
    return found;
}

// Visits colliders whose bounds, not exact shapes, overlap the box; callers do the exact test. The
// stamp is marked during collection, which is finished before any visit, so a visitor may start
// another query.
void PhysicsWorld::ForEachNear(const Aabb& box, const std::function<void(Collider&)>& visit) {
    ++stamp_;
    uint32_t stamp = stamp_;
    std::vector<Collider*> found;
    auto take = [&](int index) {
        Entry& e = entries_[index];
        if (e.stamp == stamp || !e.bounds.Overlaps(box)) return;
        e.stamp = stamp;
        found.push_back(e.collider);
    };
    for (int index : oversized_) take(index);
    int lo[3], hi[3];
    CellRange(box, lo, hi);
    int64_t count = 1;
    for (int i = 0; i < 3; ++i) count *= int64_t(hi[i]) - lo[i] + 1;
    // When the box spans more cells than are occupied, going through the slots is less work: 10 x
    // 10 x 10 cells against 200 occupied takes the slot loop. Oversized colliders met again there
    // are skipped by stamp.
    if (count > int64_t(cells_.size())) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].collider) take(static_cast<int>(i));
    } else {
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z) {
                    auto it = cells_.find(Key(x, y, z));
                    if (it == cells_.end()) continue;
                    for (int index : it->second) take(index);
                }
    }
    // Visit after collecting: a visitor may enable or disable colliders.
    for (Collider* c : found) visit(*c);
}

void PhysicsWorld::Overlap(const Shape& shape, unsigned mask, bool hitTriggers, std::vector<Collider*>& out) {
    ForEachNear(shape.Bounds(), [&](Collider& c) {
        // proxy_ is used as an index, so a collider without a slot is ruled out first.
        if (c.proxy_ < 0 || !Wanted(entries_[c.proxy_], mask, hitTriggers)) return;
        if (physics::Overlap(shape, c.shape_)) out.push_back(&c);
    });
}

// -------------------------------------------------------------------------------------- triggers

void PhysicsWorld::StepBodies(float dt) {
    // Works on a copy because a step may add or remove bodies. Each is looked up again before use,
    // so a removed one is skipped and a new one waits for the next call.
    auto bodies = bodies_;
    for (Rigidbody* b : bodies)
        if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) b->Step(dt);
}

// Collects the pairs that overlap now, compares them with the last pass, and reports the
// differences. A pair in both lists sends nothing.
void PhysicsWorld::StepTriggers() {
    std::vector<Pair> now;
    std::vector<int> bodyEntries;
    // Bodies are few: the controllers, and the colliders under enabled rigid bodies.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider && entries_[i].collider->IsController()) bodyEntries.push_back(static_cast<int>(i));
    for (Rigidbody* body : bodies_)
        if (body->IsActiveAndEnabled())
            for (Collider* c : body->Object().GetComponentsInChildren<Collider>())
                if (c->proxy_ >= 0 && std::find(bodyEntries.begin(), bodyEntries.end(), c->proxy_) == bodyEntries.end())
                    bodyEntries.push_back(c->proxy_);
    for (int bi : bodyEntries) {
        Collider* body = entries_[bi].collider;
        if (!body) continue;
        // For bodies in slots 2 and 5, the visit from 2 records the pair and the visit from 5
        // skips it. A body's meeting with a plain trigger is recorded whichever slot is lower.
        ForEachNear(entries_[bi].bounds, [&](Collider& other) {
            if (&other == body || other.proxy_ < 0) return;
            if (!body->isTrigger && !other.isTrigger) return;
            if (&other.Object() == &body->Object()) return;
            // Two bodies meet once, from the side with the lower slot.
            if (other.proxy_ < bi && IsBody(other)) return;
            if (!physics::Overlap(body->shape_, other.shape_)) return;
            // If both are triggers, the other collider takes the trigger place; both sides are
            // told either way.
            Collider* trigger = other.isTrigger ? &other : body;
            Collider* second = trigger == body ? &other : body;
            now.push_back(Pair{trigger, trigger->GetHandle(), second, second->GetHandle()});
        });
    }
    std::vector<Pair> exits, enters;
    for (const Pair& p : pairs_)
        if (std::find(now.begin(), now.end(), p) == now.end()) exits.push_back(p);
    for (const Pair& p : now)
        if (std::find(pairs_.begin(), pairs_.end(), p) == pairs_.end()) enters.push_back(p);
    // Stored before any handler runs, because a handler may lead to Forget, which edits pairs_.
    // Enters are then looked up again, so a pair Forget has ended gets no late enter.
    pairs_ = now;
    for (const Pair& p : exits) DeliverPairEvent(p, false);
    for (const Pair& p : enters)
        if (std::find(pairs_.begin(), pairs_.end(), p) != pairs_.end()) DeliverPairEvent(p, true);
}

// Tells the trigger's object first, then the other's. Handles are checked again for each side and
// before each component, since an earlier handler may have destroyed either collider.
void PhysicsWorld::DeliverPairEvent(const Pair& pair, bool enter) {
    auto deliver = [enter](Collider* self, Handle selfHandle, Collider* other, Handle otherHandle) {
        if (!HandleRegistry::Alive(selfHandle) || !HandleRegistry::Alive(otherHandle)) return;
        std::vector<Ref<Component>> targets;
        for (auto& c : self->Object().Components()) targets.emplace_back(c.get());
        for (auto& t : targets) {
            Component* c = t.Get();
            if (!c || !c->IsActiveAndEnabled() || !HandleRegistry::Alive(otherHandle)) continue;
            if (enter) c->OnTriggerEnter(*other);
            else c->OnTriggerExit(*other);
        }
    };
    deliver(pair.trigger, pair.triggerHandle, pair.other, pair.otherHandle);
    deliver(pair.other, pair.otherHandle, pair.trigger, pair.triggerHandle);
}

}  // namespace kv::physics
