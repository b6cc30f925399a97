// Aiming where a thing is: every usable thing of "03 Main Scene" answers the interaction ray over
// what the player sees of it, not only over part of it, and a neighbour does not take the ray.
// The body is stood in front of each thing and turned by the look code onto several points of its
// visible face; one frame later the ray must hold that thing and show its prompt.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/IInteractable.h"
#include "game/player/InteractRaycaster.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerAim.h"
#include "game/puzzles/LeverPuzzleLever.h"
#include "tests/support/SceneGame.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace kv::test {
namespace {

bool UsableThing(const SceneObject& o) {
    if (o.Layer() != Layers::kInteract || !o.GetComponent<Collider>()) return false;
    for (const auto& c : o.Components())
        if (dynamic_cast<game::IInteractable*>(c.get())) return true;
    return false;
}

// What the player sees of a usable thing, as a box in the thing's own frame: its meshes and those
// below it, down to the next usable thing (a padlock on a chest's lid is a thing of its own).
bool VisibleBounds(const SceneObject& thing, Bounds& out) {
    const Mat4 toThing = thing.GetTransform().WorldToLocal();
    bool any = false;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (&o != &thing && UsableThing(o)) return;
        if (!o.ActiveInHierarchy()) return;
        if (auto* r = o.GetComponent<MeshRenderer>(); r && r->Enabled() && r->mesh) {
            Bounds b = r->mesh->GetBounds().Transformed(toThing * o.GetTransform().LocalToWorld());
            out = any ? Bounds{glm::min(out.min, b.min), glm::max(out.max, b.max)} : b;
            any = true;
        }
        for (const auto& child : o.Children()) walk(*child);
    };
    walk(thing);
    return any;
}

struct AimScene : SceneGame {
    AimScene() : SceneGame("03 Main Scene") { Play(0.1); }

    game::InteractRaycaster* Ray() {
        SceneObject* player = Find("Player");
        return player ? player->GetComponent<game::InteractRaycaster>() : nullptr;
    }
    // Stands the body at (x, z) and turns it onto `point`; true when the ray then holds `thing`
    // (and its prompt, if it has one). `held` names what it holds otherwise.
    bool Holds(const SceneObject& thing, float x, float z, const Vec3& point, std::string& held) {
        PutPlayer(x, z, 0);
        std::string error;
        if (!game::AimAtPoint(point, &error)) return held = error, false;
        host->GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
        game::InteractRaycaster* ray = Ray();
        auto* found = ray ? dynamic_cast<Component*>(ray->CurrentInteractable()) : nullptr;
        held = found ? found->Object().Path() : "nothing";
        if (!found || &found->Object() != &thing) return false;
        auto* prompt = thing.GetComponent<game::LookAtText>();
        return !prompt || ray->CurrentLookAtText() == prompt;
    }
};

// A level direction to stand in, with the thing's depth that way (world metres).
struct Side {
    Vec3 direction;
    float depth;
    float room = 3;  // free space beyond the thing that way
};

// The side a thing is used from, square to it: away from the wall or furniture right behind it,
// else the side it is thinnest along (a door, a plate or a lid seen face on) with room to stand,
// else the roomiest. Room is measured at eye height against everything but the "Interact" layer,
// which is all the ray itself sees.
Side UseSide(const SceneObject& thing, const Bounds& local) {
    const unsigned solid = Physics::kDefaultRaycastLayers & ~(1u << Layers::kInteract) & ~(1u << Layers::kPlayer);
    const Mat4 toWorld = thing.GetTransform().LocalToWorld();
    const Vec3 centre = Vec3(toWorld * Vec4(local.Center(), 1));
    std::vector<Side> sides;
    std::vector<float> room;
    for (int axis : {0, 2})
        for (float sign : {1.0f, -1.0f}) {
            Vec3 extent{0};
            extent[axis] = local.Extents()[axis] * sign;
            Vec3 world = Vec3(toWorld * Vec4(extent, 0));
            Vec3 flat{world.x, 0, world.z};
            if (glm::length(flat) < 1e-6f) {
                Vec3 unit{0};
                unit[axis] = sign;
                world = Vec3(toWorld * Vec4(unit, 0)) * 1e-4f;
                flat = Vec3{world.x, 0, world.z};
            }
            Vec3 direction = glm::normalize(flat);
            float depth = glm::length(world);
            // From the thing's middle: a wall whose collider reaches in front of its face counts.
            Vec3 from{centre.x, 6.6f, centre.z};
            RaycastHit hit;
            sides.push_back({direction, depth});
            float free = Physics::Raycast(from, direction, hit, 3 + depth, solid, QueryTriggerInteraction::Ignore)
                             ? hit.distance
                             : 3 + depth;
            room.push_back(std::max(0.0f, free - depth));
        }
    // Opposite pairs: 0-1 and 2-3.
    int tightest = static_cast<int>(std::min_element(room.begin(), room.end()) - room.begin());
    int opposite = tightest ^ 1;
    for (int i = 0; i < 4; ++i) sides[i].room = room[i];
    if (room[tightest] < 0.6f && room[opposite] >= 1.0f) return sides[opposite];
    int best = -1;
    for (int i = 0; i < 4; ++i)
        if (room[i] >= 1.4f && (best < 0 || sides[i].depth < sides[best].depth - 1e-3f)) best = i;
    if (best < 0) best = static_cast<int>(std::max_element(room.begin(), room.end()) - room.begin());
    return sides[best];
}

TEST(Aim, EveryUsableThingAnswersOverWhatThePlayerSeesOfIt) {
    AimScene game;
    // Things that start shut behind another one are seen only once that one is open: the key in the
    // clear safe, the fourth CD piece in the screwed wardrobe, the electric box's lever behind its
    // door, the CD package in the glass case.
    const std::set<std::string> enclosed = {"Room 01/Interact Props/key", "Room 02/Interact Props/KV BROKEN CD 4",
                                            "Room 03 / Hallway/Warning Box/Electric_Box/Electric_Box_LOD0",
                                            "Room 01 / Twin/Interact Props/CD PACKAGE"};
    std::vector<SceneObject*> things;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (UsableThing(o) && !enclosed.count(o.Path())) things.push_back(&o);
        for (const auto& child : o.Children()) collect(*child);
    };
    for (const auto& root : game.host->GetRuntime().ActiveScene()->Roots()) collect(*root);
    ASSERT_GT(things.size(), 40u);

    int checked = 0;
    for (SceneObject* thing : things) {
        Bounds local;
        if (!VisibleBounds(*thing, local)) continue;  // nothing to see: a trigger, not a thing
        const Mat4 toWorld = thing->GetTransform().LocalToWorld();
        Side side = UseSide(*thing, local);
        Vec3 centre = Vec3(toWorld * Vec4(local.Center(), 1));
        Vec3 stand = centre + side.direction * (side.depth + std::min(1.3f, side.room - 0.4f));
        // The middle and four points towards the corners of the thing's two largest dimensions
        // (a door's height and width, a paper's length and breadth).
        std::array<Vec3, 3> axes;
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 extent{0};
            extent[axis] = local.Extents()[axis];
            axes[axis] = Vec3(toWorld * Vec4(extent, 0));
        }
        std::sort(axes.begin(), axes.end(),
                  [](const Vec3& p, const Vec3& q) { return glm::length(p) > glm::length(q); });
        const float u[] = {0, -0.35f, 0.35f, -0.35f, 0.35f}, v[] = {0, -0.35f, -0.35f, 0.35f, 0.35f};
        for (int i = 0; i < 5; ++i) {
            Vec3 point = centre + axes[0] * (2 * u[i]) + axes[1] * (2 * v[i]);
            std::string held;
            EXPECT_TRUE(game.Holds(*thing, stand.x, stand.z, point, held))
                << thing->Path() << ": aimed at (" << point.x << ", " << point.y << ", " << point.z << ") from ("
                << stand.x << ", " << stand.z << "), the ray holds " << held;
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// Along the lever wall, aiming at lever 2's plate from beside the hint paper: lever 3 stands
// between, and a pull of it would break the order.
TEST(Aim, ALeverNeighbourDoesNotTakeTheRayAlongTheWall) {
    AimScene game;
    const std::string wall = "Room 03 / Hallway/Shutter 1/";
    SceneObject* plate = game.Find(wall + "Lever 02/Plate");
    ASSERT_NE(plate, nullptr);
    for (Vec3 at : {Vec3{11.0f, 0, -33.4f}, Vec3{11.1f, 0, -33.0f}, Vec3{10.9f, 0, -32.6f}}) {
        game.PutPlayer(at.x, at.z, 0);
        std::string error;
        ASSERT_TRUE(game::AimAtPoint(plate->GetTransform().Position(), &error)) << error;
        game.host->GetRuntime().Tick(tools::ScriptRunner::kFrameSeconds);
        auto* found = dynamic_cast<Component*>(game.Ray()->CurrentInteractable());
        std::string held = found ? found->Object().Path() : "nothing";
        EXPECT_TRUE(!found || held == wall + "Lever 02")
            << "from (" << at.x << ", " << at.z << ") the ray holds " << held;
        EXPECT_TRUE(game.Run("mouse click left\nwait 0.7\n"));
        for (const char* other : {"Lever 01", "Lever 03", "Lever 04"})
            EXPECT_EQ(game.Find(wall + other)->GetComponent<game::LeverPuzzleLever>()->IsOn(), false)
                << other << ", from (" << at.x << ", " << at.z << ")";
    }
}

}  // namespace
}  // namespace kv::test
