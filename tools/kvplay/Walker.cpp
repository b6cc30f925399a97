#include "tools/kvplay/Walker.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/InteractRaycaster.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <unordered_map>
#include <vector>

namespace kv::tools {
namespace {

constexpr float kFrameTurnLimit = 12;     // degrees of turn per frame (720°/s), as a quick hand
constexpr float kWalkWithinAngle = 20;    // W is held only while the heading is this close
constexpr float kLookTolerance = 0.25f;   // degrees
constexpr float kFloorProbeAbove = 1.2f;  // floor rays start this far above the start's floor
constexpr float kFloorProbeBelow = 1.0f;
constexpr int kMaxSearchedCells = 400000;
constexpr int kMaxReplans = 4;
constexpr int kStuckWindow = 30;        // walking frames between progress checks
constexpr float kStuckProgress = 0.3f;  // metres the body must cover in a window
// A walk waits this many frames for a control lock (a popup, a scare) to lift before giving up.
constexpr int kMaxBlockedFrames = 600;

std::string Where(const Vec3& p) {
    char s[80];
    std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return s;
}

float Heading(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float DistanceToBox(const physics::Aabb& box, const Vec3& p) { return Length(p - glm::clamp(p, box.min, box.max)); }

float FlatDistanceToBox(const physics::Aabb& box, const Vec3& p) {
    Vec3 q = glm::clamp(p, box.min, box.max);
    return std::hypot(p.x - q.x, p.z - q.z);
}

// The player's parts the walk reads; it changes none of them.
struct Rig {
    game::SimpleFirstPersonController* body = nullptr;
    CharacterController* controller = nullptr;
    SceneObject* camera = nullptr;
    float reach = 2.2f;         // default reach when the player has no interaction ray
    unsigned interactMask = 0;  // the interaction ray's layers; 0 without one

    Vec3 Position() const { return body->GetTransform().Position(); }
    Vec3 Eye() const { return camera->GetTransform().Position(); }
    // Degrees of turn per pixel of mouse motion.
    float Gain() const { return Walker::kMouseAxisPerPixel * body->mouseSensitivity; }
};

bool FindRig(Rig& rig, std::string* message) {
    rig.body = SceneObject::FindObjectOfType<game::SimpleFirstPersonController>();
    if (!rig.body) return *message = "no active player", false;
    rig.camera = rig.body->playerCamera.Get();
    rig.controller = rig.body->GetComponent<CharacterController>();
    if (!rig.camera) return *message = "the player has no camera", false;
    if (!rig.controller || !rig.controller->IsActiveAndEnabled())
        return *message = "the player's controller is disabled", false;
    if (game::PlayerControlBlocker::IsBlocked) return *message = "player control is blocked", false;
    if (std::abs(rig.Gain()) < 1e-6f) return *message = "the mouse sensitivity is zero", false;
    if (auto* ray = rig.body->GetComponent<game::InteractRaycaster>()) {
        rig.reach = std::max(0.1f, ray->interactDistance - Walker::kReachMargin);
        rig.interactMask = static_cast<unsigned>(ray->interactLayer);
    }
    return true;
}

// What there is to reach: the union of the bounds of the target's active colliders (trigger
// volumes included) and the point the interaction ray must hit.
struct Goal {
    std::vector<const Collider*> colliders;
    physics::Aabb bounds;
    Vec3 aim{0};

    explicit Goal(SceneObject& target) {
        Vec3 at = target.GetTransform().Position();
        bounds = {at, at};
        aim = at;
        std::vector<Collider*> all = target.GetComponents<Collider>();
        for (Collider* c : target.GetComponentsInChildren<Collider>())
            if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
        for (Collider* c : all) {
            if (!c->IsActiveAndEnabled()) continue;
            c->SyncTransform();
            if (colliders.empty()) {
                const physics::Shape& s = c->WorldShape();
                aim = s.IsBox() ? s.center : (s.a + s.b) * 0.5f;
                bounds = c->Bounds();
            } else {
                bounds.Grow(c->Bounds());
            }
            colliders.push_back(c);
        }
    }

    // How far the eye is from the target along its line to the aim point, as the interaction ray
    // measures it: to where that line enters the first collider (0 from inside it).
    float Reach(const Vec3& eye) const {
        if (colliders.empty()) return Length(aim - eye);
        const physics::Shape& shape = colliders.front()->WorldShape();
        Vec3 to = aim - eye;
        float d = Length(to);
        if (d < 1e-5f || shape.Contains(eye)) return 0;
        float t;
        Vec3 normal;
        return physics::RayShape(shape, eye, to / d, d + 1, t, normal) ? t : d;
    }

    // Nothing on the layers of `mask` but the target itself between the eye and the aim point.
    bool InView(const Vec3& eye, unsigned mask) const {
        Vec3 to = aim - eye;
        float d = Length(to);
        if (d < 1e-4f) return true;
        RaycastHit hit;
        if (!Physics::Raycast(eye, to, hit, d, mask, QueryTriggerInteraction::Ignore)) return true;
        return std::find(colliders.begin(), colliders.end(), hit.collider) != colliders.end();
    }

    // `viewMask` 0 asks for no view at all.
    bool Reached(const Vec3& eye, float reach, unsigned viewMask) const {
        return DistanceToBox(bounds, eye) <= reach && Reach(eye) <= reach && (viewMask == 0 || InView(eye, viewMask));
    }
};

// The floor as a grid of kCell squares centred on the body's start, probed as the search reaches
// each square. Valid while nothing moves: re-planning builds a new one.
class FloorPlan {
public:
    struct Cell {
        bool walkable = false;
        float floor = 0;
    };

    FloorPlan(const Rig& rig, const Vec3& start, float startFloor)
        : controller_(*rig.controller),
          origin_(start),
          startFloor_(startFloor),
          bodyAboveFloor_(start.y - startFloor),
          stepTolerance_(std::max(rig.controller->stepOffset, 0.05f) + 0.02f) {}

    static int64_t Key(int i, int j) { return (int64_t(i) << 32) ^ int64_t(uint32_t(j)); }

    const Cell& At(int i, int j) {
        auto [it, fresh] = cells_.try_emplace(Key(i, j));
        if (fresh) it->second = Probe(origin_.x + float(i) * Walker::kCell, origin_.z + float(j) * Walker::kCell);
        return it->second;
    }
    Vec3 BodyAt(int i, int j) {
        return {origin_.x + float(i) * Walker::kCell, At(i, j).floor + bodyAboveFloor_,
                origin_.z + float(j) * Walker::kCell};
    }
    bool Step(float fromFloor, float toFloor) const { return std::abs(fromFloor - toFloor) <= stepTolerance_; }

    // The straight walk from a to b is clear when, at every half cell along it, the four cells
    // around the point are walkable and level with a's: the body's radius is wider than a cell,
    // so nothing solid fits between free cell centres unseen.
    bool Clear(const Vec3& a, const Vec3& b) {
        float length = FlatDistance(a, b);
        int steps = std::max(1, int(std::ceil(length / (Walker::kCell * 0.5f))));
        float floor = a.y - bodyAboveFloor_;
        for (int s = 0; s <= steps; ++s) {
            float t = float(s) / float(steps);
            float gx = (a.x + (b.x - a.x) * t - origin_.x) / Walker::kCell;
            float gz = (a.z + (b.z - a.z) * t - origin_.z) / Walker::kCell;
            int i0 = int(std::floor(gx)), j0 = int(std::floor(gz));
            for (int di = 0; di <= 1; ++di)
                for (int dj = 0; dj <= 1; ++dj) {
                    const Cell& c = At(i0 + di, j0 + dj);
                    if (!c.walkable || !Step(floor, c.floor)) return false;
                }
        }
        return true;
    }

    // The probed cells as text, +z up, +x right: '.' walkable, '#' not, 'S' the start,
    // blank not probed. For finding the gate that stopped a walk (KVPLAY_WALK_MAP=1).
    std::string Map() const {
        int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
        for (auto& [key, cell] : cells_) {
            int i = int(key >> 32), j = int(int32_t(uint32_t(key)));
            i0 = std::min(i0, i), i1 = std::max(i1, i), j0 = std::min(j0, j), j1 = std::max(j1, j);
        }
        char head[120];
        std::snprintf(head, sizeof head, "x %.2f..%.2f (columns), z %.2f..%.2f (rows)\n",
                      origin_.x + i0 * Walker::kCell, origin_.x + i1 * Walker::kCell, origin_.z + j1 * Walker::kCell,
                      origin_.z + j0 * Walker::kCell);
        std::string out = head;
        for (int j = j1; j >= j0; --j) {
            for (int i = i0; i <= i1; ++i) {
                auto it = cells_.find(Key(i, j));
                out += i == 0 && j == 0 ? 'S' : it == cells_.end() ? ' ' : it->second.walkable ? '.' : '#';
            }
            out += '\n';
        }
        return out;
    }

private:
    Cell Probe(float x, float z) const {
        Cell cell;
        RaycastHit hit;
        Vec3 from(x, startFloor_ + kFloorProbeAbove, z);
        if (!Physics::Raycast(from, Vec3(0, -1, 0), hit, kFloorProbeAbove + kFloorProbeBelow,
                              Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            return cell;
        if (hit.normal.y < std::cos(Clamp(controller_.slopeLimit, 0.0f, 90.0f) * kDeg2Rad) - 1e-4f) return cell;
        cell.floor = hit.point.y;
        // The capsule where the body would stand, its bottom raised off the floor by a step (what
        // is lower is climbed) and its top left where it is (low lintels still count).
        Vec3 lower, upper;
        float r;
        controller_.CapsuleAt(Vec3(x, cell.floor + bodyAboveFloor_, z), lower, upper, r);
        lower.y = std::min(upper.y, lower.y + std::max(controller_.stepOffset, 0.1f));
        for (Collider* c : Physics::OverlapCapsule(lower, upper, r + controller_.skinWidth, Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore))
            if (!c->IsController()) return cell;
        cell.walkable = true;
        return cell;
    }

    const CharacterController& controller_;
    Vec3 origin_;
    float startFloor_;
    float bodyAboveFloor_;
    float stepTolerance_;
    std::unordered_map<int64_t, Cell> cells_;
};

struct Plan {
    std::vector<Vec3> points;  // body positions to pass, the start first
};

// A* over the floor plan from the start cell (0, 0) to the nearest cell whose eye is within
// `reach` of the goal (and, unless `viewMask` is 0, sees its aim point past the layers of viewMask).
bool Search(FloorPlan& plan, const Goal& goal, float reach, float eyeAboveBody, unsigned viewMask, const Vec3& start,
            float startFloor, std::vector<Vec3>& out) {
    struct Node {
        float g = 0;
        int64_t parent = 0;
        int i = 0, j = 0;
        bool closed = false;
    };
    struct Open {
        float f;
        uint64_t order;
        int64_t key;
        bool operator>(const Open& o) const { return f != o.f ? f > o.f : order > o.order; }
    };
    auto heuristic = [&](const Vec3& p) { return std::max(0.0f, FlatDistanceToBox(goal.bounds, p) - reach); };
    auto isGoal = [&](const Vec3& body) { return goal.Reached(body + Vec3(0, eyeAboveBody, 0), reach, viewMask); };

    std::unordered_map<int64_t, Node> nodes;
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    uint64_t order = 0;
    int64_t startKey = FloorPlan::Key(0, 0);
    nodes[startKey] = Node{0, startKey, 0, 0, false};
    open.push({heuristic(start), order++, startKey});
    int searched = 0;
    static const int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int kDj[8] = {0, 0, 1, -1, 1, -1, 1, -1};

    while (!open.empty() && searched < kMaxSearchedCells) {
        Open top = open.top();
        open.pop();
        Node& node = nodes[top.key];
        if (node.closed) continue;
        node.closed = true;
        ++searched;
        Vec3 body = top.key == startKey ? start : plan.BodyAt(node.i, node.j);
        if (isGoal(body)) {
            std::vector<Vec3> reversed;
            for (int64_t k = top.key; k != startKey; k = nodes[k].parent)
                reversed.push_back(plan.BodyAt(nodes[k].i, nodes[k].j));
            out.assign(1, start);
            out.insert(out.end(), reversed.rbegin(), reversed.rend());
            return true;
        }
        float here = top.key == startKey ? startFloor : plan.At(node.i, node.j).floor;
        int ni = node.i, nj = node.j;
        float ng = node.g;
        for (int d = 0; d < 8; ++d) {
            int i = ni + kDi[d], j = nj + kDj[d];
            const FloorPlan::Cell& cell = plan.At(i, j);
            if (!cell.walkable || !plan.Step(here, cell.floor)) continue;
            // Diagonals only where both sides are open: no cutting round a wall's end.
            if (d >= 4 && (!plan.At(ni + kDi[d], nj).walkable || !plan.At(ni, nj + kDj[d]).walkable)) continue;
            float g = ng + (d >= 4 ? 1.41421356f : 1.0f) * Walker::kCell;
            int64_t key = FloorPlan::Key(i, j);
            auto [it, fresh] = nodes.try_emplace(key, Node{g, top.key, i, j, false});
            if (!fresh) {
                if (it->second.closed || it->second.g <= g) continue;
                it->second.g = g;
                it->second.parent = top.key;
            }
            open.push({g + heuristic(plan.BodyAt(i, j)), order++, key});
        }
    }
    return false;
}

// Keeps only the corners: from each kept point, the farthest later point in a clear straight line.
std::vector<Vec3> Straighten(FloorPlan& plan, const std::vector<Vec3>& path) {
    std::vector<Vec3> out;
    if (path.empty()) return out;
    out.push_back(path[0]);
    size_t i = 0;
    while (i + 1 < path.size()) {
        size_t j = i + 1;
        while (j + 1 < path.size() && plan.Clear(path[i], path[j + 1])) ++j;
        out.push_back(path[j]);
        i = j;
    }
    return out;
}

float PathLength(const std::vector<Vec3>& points) {
    float length = 0;
    for (size_t k = 1; k < points.size(); ++k) length += FlatDistance(points[k - 1], points[k]);
    return length;
}

}  // namespace

bool Walker::LookAt(SceneObject& target, std::string* message) {
    Rig rig;
    if (!FindRig(rig, message)) return false;
    Goal goal(target);
    if (goal.colliders.empty()) return *message = "\"" + target.Path() + "\" has no collider to aim at", false;
    for (int frame = 0; frame < 120; ++frame) {
        Vec3 to = goal.aim - rig.Eye();
        float flat = std::hypot(to.x, to.z);
        float yaw = flat > 1e-5f ? DeltaAngle(Heading(rig.body->GetTransform().Forward()), Heading(to)) : 0.0f;
        float pitch = -std::atan2(to.y, flat) * kRad2Deg - rig.body->CameraPitch();
        if (std::abs(yaw) <= kLookTolerance && std::abs(pitch) <= kLookTolerance) return true;
        if (game::PlayerControlBlocker::IsBlocked) return *message = "player control is blocked", false;
        float dx = Clamp(yaw, -kFrameTurnLimit * 3, kFrameTurnLimit * 3) / rig.Gain();
        float dy = Clamp(pitch, -kFrameTurnLimit * 3, kFrameTurnLimit * 3) / rig.Gain();
        input_.AddMouseMotion({dx, dy});
        frame_();
    }
    return *message = "could not turn to \"" + target.Path() + "\" (beyond the pitch limit?)", false;
}

bool Walker::WalkTo(SceneObject& target, float reach, std::string* message) {
    int blocked = 0;
    for (; game::PlayerControlBlocker::IsBlocked && blocked < kMaxBlockedFrames; ++blocked) {
        input_.SetKey(KeyCode::W, false);
        frame_();
    }
    Rig rig;
    if (!FindRig(rig, message)) return false;
    if (reach < 0) reach = rig.reach;
    Goal goal(target);
    const std::string name = "\"" + target.Path() + "\"";
    auto reached = [&](unsigned viewMask) { return goal.Reached(rig.Eye(), reach, viewMask); };
    auto fail = [&](const std::string& why) {
        input_.SetKey(KeyCode::W, false);
        *message = why + "; the body is at " + Where(rig.Position());
        return false;
    };
    int frames = 0;
    float walked = 0;
    char summary[160];

    for (int replan = 0; replan <= kMaxReplans; ++replan) {
        Physics::SyncTransforms();
        Vec3 start = rig.Position();
        float eyeAboveBody = rig.Eye().y - start.y;
        Vec3 lower, upper;
        float r;
        rig.controller->CapsuleAt(start, lower, upper, r);
        RaycastHit under;
        if (!Physics::Raycast(lower, Vec3(0, -1, 0), under, r + rig.controller->skinWidth + 1.0f,
                              Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            return fail("no floor under the player");
        FloorPlan plan(rig, start, under.point.y);

        // Best a clear view; else a line the interaction ray gets through (it sees only its own
        // layers); else reach alone.
        std::vector<Vec3> cells;
        std::vector<unsigned> views = {Physics::kDefaultRaycastLayers};
        if (rig.interactMask != 0) views.push_back(rig.interactMask);
        views.push_back(0);
        unsigned viewMask = 0;
        bool found = false;
        for (unsigned mask : views) {
            if (Search(plan, goal, reach, eyeAboveBody, mask, start, under.point.y, cells)) {
                viewMask = mask;
                found = true;
                break;
            }
        }
        if (!found) {
            if (std::getenv("KVPLAY_WALK_MAP")) std::fputs(plan.Map().c_str(), stderr);
            std::snprintf(summary, sizeof summary, "no walkable path to within %.2f m of ", reach);
            return fail(summary + name);
        }
        std::vector<Vec3> points = Straighten(plan, cells);
        const float speed = std::max(0.1f, rig.body->moveSpeed);
        const int budget = int(60 * (4 + 2 * PathLength(points) / speed));
        size_t next = 1;
        int walking = 0;
        Vec3 windowStart = rig.Position();
        bool stuck = false;
        for (int f = 0; f < budget && !stuck; ++f) {
            if (reached(viewMask)) {
                input_.SetKey(KeyCode::W, false);
                frame_();  // the release lands
                ++frames;
                std::snprintf(summary, sizeof summary, "stopped at %s, the eye %.2f m from it, after %.1f m in %.2f s",
                              Where(rig.Position()).c_str(), goal.Reach(rig.Eye()), walked, frames / 60.0);
                *message = summary;
                if (replan > 0) *message += ", planned " + std::to_string(replan + 1) + " times";
                return true;
            }
            if (game::PlayerControlBlocker::IsBlocked) {
                // Stand and wait, as a person would; the wait is not part of the walk's budget.
                input_.SetKey(KeyCode::W, false);
                if (++blocked > kMaxBlockedFrames) return fail("player control is blocked");
                frame_();
                ++frames;
                --f;
                continue;
            }
            blocked = 0;
            Vec3 p = rig.Position();
            while (next < points.size() && FlatDistance(p, points[next]) < (next + 1 == points.size() ? 0.06f : 0.15f))
                ++next;
            if (next >= points.size()) break;  // at the path's end without the goal: plan again
            float error = DeltaAngle(Heading(rig.body->GetTransform().Forward()), Heading(points[next] - p));
            float turn = Clamp(error, -kFrameTurnLimit, kFrameTurnLimit);
            bool walk = std::abs(error - turn) < kWalkWithinAngle;
            if (std::abs(turn) > 1e-3f) input_.AddMouseMotion({turn / rig.Gain(), 0});
            input_.SetKey(KeyCode::W, walk);
            frame_();
            ++frames;
            walked += FlatDistance(p, rig.Position());
            if (!walk) continue;
            if (++walking == kStuckWindow) {
                stuck = FlatDistance(windowStart, rig.Position()) < kStuckProgress;
                walking = 0;
                windowStart = rig.Position();
            }
        }
        input_.SetKey(KeyCode::W, false);
    }
    std::snprintf(summary, sizeof summary, "stuck on the way to %s after %d re-plans (%.2f s)", name.c_str(),
                  kMaxReplans, frames / 60.0);
    return fail(summary);
}

}  // namespace kv::tools
