// Render components in a running headless scene: light selection, camera conversions, materials,
// frame planning and the overlay list.
#include "engine/core/DebugDraw.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <limits>
#include <string>

namespace kv {
namespace {

// A headless game with one scene and a renderer. The order of the members matters: the runtime
// holds a pointer to the platform and the provider one to the catalog, so what is pointed to is
// built first and destroyed last.
struct World {
    HeadlessPlatform platform{Vec2{1280, 720}};
    Runtime runtime{&platform};
    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    RenderSystem renderer;

    World() {
        // Component types, meshes and materials are registered before a scene is loaded, because
        // the scenes name them as text: "MeshRenderer", "Box", "Glass", "Wall".
        RegisterRenderComponents();
        RegisterBuiltinMeshes(catalog);
        auto glass = std::make_unique<Material>();
        glass->SetName("Glass");
        glass->renderMode = RenderMode::Transparent;
        catalog.Add(std::move(glass));
        auto wall = std::make_unique<Material>();
        wall->SetName("Wall");
        catalog.Add(std::move(wall));
        runtime.SetSceneProvider(&provider);
        runtime.AddSystem(&renderer);
    }
    // Loads the text as scene S and runs one frame, so LastPlan and LastStats are filled on
    // return. A test may call it again with other text. The ASSERT leaves only this function, so
    // after a failed load the calling test still goes on.
    void Load(const std::string& json) {
        provider.AddScene("S", json, "S.json");
        ASSERT_TRUE(runtime.LoadSceneNow("S"));
        runtime.Tick(1.0 / 60);
    }
    SceneObject* At(const char* path) { return runtime.ActiveScene()->FindPath(path); }
};

// Twelve point lights along +x, one unit apart, starting 1 unit from the box at the origin.
std::string TwelveLights() {
    // Light i sits at x = 1.5 + i and the box's face at 0.5. Each entry ends in a comma, so the
    // caller has to put another object after the list.
    std::string objects;
    for (int i = 0; i < 12; ++i)
        objects += R"({"name": "L)" + std::to_string(i) + R"(", "position": [)" + std::to_string(1.5 + i) +
                   R"(, 0, 0], "components": [{"type": "Light", "lightType": 2, "range": 30, "intensity": 1}]},)";
    return objects;
}

// The lights differ only in distance, so the strongest are the nearest. Of the twelve in reach
// eight are kept and four count as dropped. Far, 100 units off with a range of 5, is in neither
// figure.
TEST(RenderPlan, EachObjectGetsItsEightStrongestLightsAndTheRestAreDropped) {
    World w;
    w.Load(R"({"name": "S", "objects": [)" + TwelveLights() + R"(
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Far", "position": [0, 0, 100], "components": [{"type": "Light", "lightType": 2, "range": 5}]}
    ]})");
    const FramePlan& plan = w.renderer.LastPlan();
    ASSERT_TRUE(plan.hasCamera);
    ASSERT_EQ(plan.opaque.size(), 1u);
    const DrawItem& box = plan.opaque[0];
    ASSERT_EQ(box.lightCount, RenderSystem::kMaxLightsPerObject);
    std::vector<std::string> chosen;
    // A draw item stores indices into the plan's light list, strongest first, not the lights
    // themselves.
    for (int i = 0; i < box.lightCount; ++i) chosen.push_back(plan.lights[box.lights[i]]->Name());
    EXPECT_EQ(chosen, (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7"}));
    EXPECT_EQ(w.renderer.LastStats().lightsDropped, 4);

    // Switching the nearest four off lets the next four in; the out-of-range light never counts.
    for (const char* name : {"L0", "L1", "L2", "L3"}) w.At(name)->GetComponent<Light>()->SetEnabled(false);
    // Eight lights in reach are left, L4 to L11, just filling the list. A tick plans anew, so the
    // draw item is fetched again instead of being read through the earlier reference.
    w.runtime.Tick(1.0 / 60);
    const DrawItem& again = w.renderer.LastPlan().opaque[0];
    ASSERT_EQ(again.lightCount, 8);
    EXPECT_EQ(w.renderer.LastPlan().lights[again.lights[0]]->Name(), "L4");
    EXPECT_EQ(w.renderer.LastPlan().lights[again.lights[7]]->Name(), "L11");

    // A lower cap keeps the strongest few; the cap stays within 1..8.
    for (auto [asked, kept] : {std::pair{3, 3}, std::pair{0, 1}, std::pair{20, 8}}) {
        // 0 is raised to 1 and 20 lowered to 8. L4 leads each time, so a lower cap cuts the weak
        // end of the list.
        w.renderer.SetLightsPerObject(asked);
        w.runtime.Tick(1.0 / 60);
        const DrawItem& capped = w.renderer.LastPlan().opaque[0];
        ASSERT_EQ(capped.lightCount, kept) << asked;
        EXPECT_EQ(w.renderer.LastPlan().lights[capped.lights[0]]->Name(), "L4") << asked;
        // There is one object, so the frame's total equals that object's count.
        EXPECT_EQ(w.renderer.LastStats().lightsShaded, kept);
    }
}

// Each light but two fails for its own reason: Short ends at x = 1, before the box's face at 0.5;
// Dark has no intensity; SpotAway is turned 180 degrees and shines away. SpotAt looks along +z at
// the box, and the sun has no range to fall short of.
TEST(RenderPlan, LightsOutOfReachOrBehindASpotDoNotCount) {
    World w;
    w.Load(R"({"name": "S", "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Short", "position": [5, 0, 0], "components": [{"type": "Light", "lightType": 2, "range": 4}]},
      {"name": "Dark", "position": [1, 0, 0], "components": [{"type": "Light", "lightType": 2, "intensity": 0}]},
      {"name": "SpotAway", "position": [0, 0, -3], "rotation": [0, 180, 0],
       "components": [{"type": "Light", "lightType": 0, "range": 20, "spotAngle": 30}]},
      {"name": "SpotAt", "position": [0, 0, -3], "components": [{"type": "Light", "lightType": 0, "range": 20, "spotAngle": 30}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "lightType": 1, "intensity": 0.1}]}
    ]})");
    const FramePlan& plan = w.renderer.LastPlan();
    ASSERT_EQ(plan.opaque.size(), 1u);
    std::vector<std::string> chosen;
    for (int i = 0; i < plan.opaque[0].lightCount; ++i) chosen.push_back(plan.lights[plan.opaque[0].lights[i]]->Name());
    // Sorted by name, as the order of strength between the spot and the sun is not what is tested.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{"SpotAt", "Sun"}));
    EXPECT_TRUE(plan.opaque[0].directLights) << "its spot and sun are shaded per pixel";
}

// Blended surfaces must be drawn farthest first to mix correctly. The scene lists them as 3, 9, 6,
// so neither its order nor the reverse would give 9, 6, 3 by chance.
TEST(RenderPlan, GlassIsDrawnBackToFrontAfterOpaqueObjects) {
    World w;
    w.Load(R"({"name": "S", "objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Near", "position": [0, 0, 3], "components": [{"type": "MeshRenderer", "mesh": "Quad", "materials": ["Glass"]}]},
      {"name": "Far", "position": [0, 0, 9], "components": [{"type": "MeshRenderer", "mesh": "Quad", "materials": ["Glass"]}]},
      {"name": "Mid", "position": [0, 0, 6], "components": [{"type": "MeshRenderer", "mesh": "Quad", "materials": ["Glass"]}]},
      {"name": "Wall", "position": [0, 0, 20], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
    ]})");
    const FramePlan& plan = w.renderer.LastPlan();
    ASSERT_EQ(plan.opaque.size(), 1u) << "the box behind the camera is culled";
    ASSERT_EQ(plan.transparent.size(), 3u);
    EXPECT_FLOAT_EQ(plan.transparent[0].distance, 9);
    EXPECT_FLOAT_EQ(plan.transparent[1].distance, 6);
    EXPECT_FLOAT_EQ(plan.transparent[2].distance, 3);
}

// Point lights are shaded at the vertices only where the vertices are close enough for their
// fall-off (every triangle edge at most 1.5 m in the world) and the lit side is the front.
TEST(RenderPlan, PointLightsGoPerVertexOnlyOnFinelyCutOneSidedLitMeshes) {
    // The scale is kept as text because it is pasted straight into the scene.
    struct Case {
        const char* mesh;
        const char* scale;
        const char* material;
        bool perVertex;
    };
    // One world serves all the cases; each Load replaces the scene.
    World w;
    // The quad's longest edge, 1.41 m, is within the limit, so being double-sided is the only
    // thing that keeps it off the per-vertex path.
    auto twoSided = std::make_unique<Material>();
    twoSided->SetName("Two Sided");
    twoSided->doubleSided = true;
    w.catalog.Add(std::move(twoSided));
    // The constructor's true makes the material unlit. Its box is small, with diagonals of 0.71 m,
    // so its size cannot be the reason for the refusal.
    auto unlit = std::make_unique<Material>(true);
    unlit->SetName("Unlit");
    w.catalog.Add(std::move(unlit));
    for (const Case& c : {Case{"Box", "[1, 1, 1]", "Wall", true},     // face diagonals 1.41 m
                          Case{"Box", "[1, 1.2, 1]", "Wall", false},  // 1.56 m
                          Case{"Plane", "[1, 1, 1]", "Wall", true},   // 10 m cut into 1 m cells
                          Case{"Plane", "[2, 1, 1]", "Wall", false}, Case{"Quad", "[1, 1, 1]", "Two Sided", false},
                          Case{"Box", "[0.5, 0.5, 0.5]", "Unlit", false}}) {
        SCOPED_TRACE(std::string(c.mesh) + " " + c.scale + " " + c.material);
        w.Load(std::string(R"({"name": "S", "objects": [
          {"name": "Camera", "position": [0, 5, -15], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]},
          {"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "Light", "lightType": 2, "range": 10}]},
          {"name": "Thing", "scale": )") +
               c.scale + R"(, "components": [{"type": "MeshRenderer", "mesh": ")" + c.mesh + R"(", "materials": [")" +
               c.material + R"("]}]}]})");
        ASSERT_EQ(w.renderer.LastPlan().opaque.size(), 1u);
        EXPECT_EQ(w.renderer.LastPlan().opaque[0].pointsPerVertex, c.perVertex);
        EXPECT_FALSE(w.renderer.LastPlan().opaque[0].directLights) << "a point light alone";
    }
}

// Only what the view frustum holds is planned: beside, above, behind and beyond the far plane are
// culled; a large object whose centre is out of view but whose body reaches into it is kept.
TEST(RenderPlan, ObjectsOutsideTheViewFrustumAreCulled) {
    // At z = 10 a 60 degree view on this screen reaches at most about 10.3 to a side, so boxes 20
    // or 30 off the axis are well outside. The long wall spans x from -55 to -5: its centre is out
    // of view but its end is not.
    World w;
    w.Load(R"({"name": "S", "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 50}]},
      {"name": "Ahead", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Left", "position": [-30, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Right", "position": [30, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Above", "position": [0, 20, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Beyond", "position": [0, 0, 60], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Long wall", "position": [-30, 0, 10], "scale": [50, 1, 1],
       "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
    ]})");
    const FramePlan& plan = w.renderer.LastPlan();
    std::vector<float> kept;
    // Column 3 of the model matrix is the object's position, which serves to tell the boxes apart.
    // They are sorted because the order of the opaque list is not under test.
    for (const DrawItem& item : plan.opaque) kept.push_back(item.model[3].x);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<float>{-30, 0})) << "the long wall and the box ahead";
    EXPECT_EQ(w.renderer.LastStats().culled, 5);
}

// The development read-out's line is the last frame's figures.
TEST(RenderPlan, TheReadOutLineCarriesTheLastFramesFigures) {
    World w;
    // Set before Load, which already runs the frame that is read below.
    w.renderer.SetRenderScale(0.5f);
    w.Load(R"({"name": "S", "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Ahead", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
    ]})");
    const RenderStats& s = w.renderer.LastStats();
    // Draw calls and triangles are taken from the stats, while the rest is spelled out: the box
    // behind the camera is the one culled, and the scale is printed with two decimals.
    EXPECT_EQ(w.renderer.StatsLine(),
              "draws " + std::to_string(s.drawCalls) + "  triangles " + std::to_string(s.triangles) +
                  "  lights 0 (dropped 0)  particles 0 (dropped 0)  culled 1  occluded 0  scale 0.50");
}

// The development view's world lines are cut at the camera's near plane: a line from behind the
// camera to in front of it is drawn (its front part), one wholly behind is not; screen lines are
// drawn as they are. Off, nothing is.
TEST(RenderPlan, DebugLinesAreClippedToWhatLiesInFrontOfTheCamera) {
    // The scene holds nothing but a camera, so the overlay quads counted below come from the debug
    // lines alone, one quad for each line that is drawn.
    World w;
    w.Load(R"({"name": "S", "objects": [{"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
    struct Case {
        bool enabled;
        DebugShape shape;
        int quads;
    } cases[] = {
        {true, DebugShape{}.Line({0, -1, -2}, {0, 1, 5}), 1},
        {true, DebugShape{}.Line({-1, 0, -2}, {1, 0, -3}), 0},
        {true, DebugShape{}.ScreenQuad({Vec2{10, 10}, Vec2{10, 50}, Vec2{50, 50}, Vec2{50, 10}}), 4},
        {false, DebugShape{}.Box({0, 0, 5}, {kRight, kUp, kForward}, Vec3{0.5f}), 0},
    };
    for (const Case& c : cases) {
        // The switch is set before the shape is added and the frame is run, so both steps see the
        // case's value.
        DebugDraw::enabled = c.enabled;
        DebugDraw::Add(c.shape);
        w.runtime.Tick(1.0 / 60);
        EXPECT_EQ(w.renderer.LastStats().overlayQuads, c.quads) << c.shape.lines.size() << " lines";
    }
    // The switch is static and outlives this world; left on, it would reach into later tests.
    DebugDraw::enabled = false;
}

// What the fog hides wholly is not drawn: a box whose nearest face lies past the distance where
// the fog keeps less than 1/512 of its colour is culled, one reaching nearer is kept, and without
// fog both are drawn.
TEST(RenderPlan, ObjectsTheFogHidesAreCulled) {
    // Exponential fog falls to 1/512 where density * distance = ln 512 = 6.24, so at 62.4 for 0.1.
    // The squared mode needs the root, 2.5, so 49.9 for 0.05. Linear fog ending at 39.6 gets there
    // at 39.6 - 34.6 / 512 = 39.53, just past the middle box's face at 39.5, so that box stays.
    // Ending at 39.4 it hides the box.
    struct Case {
        const char* fog;
        std::vector<float> kept;  // z of the boxes drawn
    };
    // Boxes 1 unit deep at z 20, 40 and 60, seen along +z with a far plane at 200.
    for (const Case& c : {Case{R"("fog": false)", {20, 40, 60}},
                          Case{R"("fog": true, "fogMode": 3, "fogDensity": 0.05)", {20, 40}},     // hides from 49.9
                          Case{R"("fog": true, "fogMode": 2, "fogDensity": 0.1)", {20, 40, 60}},  // from 62.4
                          Case{R"("fog": true, "fogMode": 1, "fogStartDistance": 5, "fogEndDistance": 39.6)", {20, 40}},
                          Case{R"("fog": true, "fogMode": 1, "fogStartDistance": 5, "fogEndDistance": 39.4)", {20}}}) {
        SCOPED_TRACE(c.fog);
        World w;
        w.Load(std::string(R"({"name": "S", "objects": [
          {"name": "Settings", "components": [{"type": "RenderSettings", )") +
               c.fog + R"(}]},
          {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200}]},
          {"name": "Near", "position": [0, 0, 20], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
          {"name": "Middle", "position": [0, 0, 40], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
          {"name": "Far", "position": [0, 0, 60], "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
        ]})");
        std::vector<float> kept;
        // Here the boxes differ in z, so that part of the position names them.
        for (const DrawItem& item : w.renderer.LastPlan().opaque) kept.push_back(item.model[3].z);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
    }
}

// The 3D scene's drawing size follows the render scale, clamped to [0.25, 1] and rounded to whole
// pixels; a value that is not a number (a page override gone wrong) means full resolution.
TEST(RenderPlan, SceneSizeFollowsTheRenderScale) {
    // 0.1 is raised to 0.25, giving 320 x 180, and 3 is lowered to 1. 0.3333 gives 426.6 x 239.98,
    // rounded to 427 x 240. Not-a-number needs its own handling, as comparisons with it are false
    // and a plain clamp lets it through.
    struct Case {
        float scale;
        Vec2 expected;
    };
    World w;
    w.Load(R"({"name": "S", "objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
    for (const Case& c : {Case{1, {1280, 720}}, Case{0.75f, {960, 540}}, Case{0.5f, {640, 360}}, Case{0.1f, {320, 180}},
                          Case{3, {1280, 720}}, Case{0.3333f, {427, 240}},
                          Case{std::numeric_limits<float>::quiet_NaN(), {1280, 720}}}) {
        SCOPED_TRACE(c.scale);
        w.renderer.SetRenderScale(c.scale);
        w.runtime.Tick(1.0 / 60);
        // The screen size itself never changes with the scale, so the overlay keeps its full
        // coordinates.
        EXPECT_EQ(w.renderer.LastPlan().screen, (Vec2{1280, 720}));
        EXPECT_EQ(w.renderer.LastPlan().sceneSize, c.expected);
    }
}

TEST(CameraTest, ScreenToWorldAndBackRoundTrip) {
    World w;
    // Other stands first and has no tag, so picking the first camera found would fail. The main
    // camera is a child of a turned and moved object, so the conversions must use its world
    // position and rotation, not the local ones.
    w.Load(R"({"name": "S", "objects": [
      {"name": "Other", "components": [{"type": "Camera"}]},
      {"name": "Player", "position": [3, 2, -7], "rotation": [20, 135, 0], "children": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "rotation": [-10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 70}]}]}
    ]})");
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Name(), "Camera") << "the tagged camera is the main one, not the first";
    // x and y are pixels counted from the bottom left, z is the distance in front of the camera.
    // The points include the centre and two opposite corners.
    struct Case {
        Vec3 screen;
    } cases[] = {{{640, 360, 10}}, {{0, 0, 0.5f}}, {{1280, 720, 3}}, {{100, 650, 42}}};
    for (const auto& c : cases) {
        Vec3 world = cam->ScreenToWorldPoint(c.screen);
        Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
        // The projection matrix agrees with the conversion: the point lands on the same pixel.
        Vec4 clip = cam->ViewProjection() * Vec4(world, 1);
        // Dividing by w gives -1 to 1 across the screen; adding 1, halving and multiplying by the
        // width gives pixels, so 0 becomes 640.
        EXPECT_NEAR((clip.x / clip.w + 1) / 2 * 1280, c.screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w + 1) / 2 * 720, c.screen.y, 0.05f);
    }
    // The middle of the screen at depth 5 must lie exactly 5 units along the camera's forward
    // axis.
    Vec3 centre = cam->ScreenToWorldPoint({640, 360, 5});
    Vec3 expected = cam->GetTransform().Position() + cam->GetTransform().Forward() * 5.0f;
    EXPECT_NEAR(glm::length(centre - expected), 0, 1e-4f);
    // The top of the screen is above the centre in the camera's own up direction.
    Vec3 top = cam->ScreenToWorldPoint({640, 720, 5});
    EXPECT_GT(glm::dot(top - centre, cam->GetTransform().Up()), 0);
    // A point behind the camera gets a negative z, by which callers can tell it from one in front.
    EXPECT_LT(cam->WorldToScreenPoint(cam->GetTransform().Position() - cam->GetTransform().Forward()).z, 0);
}

TEST(MaterialTest, SharedMaterialChangesEveryRendererAndACopyChangesOnlyItsOwn) {
    World w;
    w.Load(R"({"name": "S", "objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Wall"]}]}
    ]})");
    auto* a = w.At("A")->GetComponent<MeshRenderer>();
    auto* b = w.At("B")->GetComponent<MeshRenderer>();
    Material* wall = w.catalog.Find<Material>("Wall");
    // The renderer holds the catalog's own material, not a copy, so the changes made next reach A
    // and B alike.
    ASSERT_EQ(a->SharedMaterial(), wall);
    wall->SetColor(Material::kEmissionColor, Color{0, 1, 0, 1});
    wall->EnableKeyword(Material::kEmissionKeyword);
    EXPECT_EQ(b->SharedMaterial()->Emission(), (Color{0, 1, 0, 1}));

    // The first GetMaterial gives this renderer a copy and puts it in the shared one's place, so
    // SharedMaterial returns the copy from then on. Code that means to change every user must go
    // through SharedMaterial or the catalog.
    Material* own = a->GetMaterial();
    EXPECT_NE(own, wall);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(own->Emission(), (Color{0, 1, 0, 1})) << "the copy starts as the shared one";
    // Colour and keyword are both changed on the copy, to show that neither is still shared with
    // the wall.
    own->SetColor("_Color", Color{1, 0, 0, 1});
    own->DisableKeyword(Material::kEmissionKeyword);
    EXPECT_EQ(wall->color, Color{1});
    EXPECT_TRUE(wall->IsKeywordEnabled(Material::kEmissionKeyword));
    EXPECT_EQ(b->SharedMaterial(), wall);
    EXPECT_EQ(a->SharedMaterial(), own);
}

TEST(MaterialTest, ParametersAndKeywords) {
    Material standard;
    EXPECT_TRUE(standard.HasProperty(Material::kEmissionColor));
    EXPECT_EQ(standard.Emission(), (Color{0, 0, 0, 1})) << "no emission until the keyword is on";
    // The colour is stored although emission is off, and shows once the keyword is enabled. Values
    // above 1 are kept as they are, not clamped.
    standard.SetColor(Material::kEmissionColor, Color{0, 3.5f, 0.5f, 3.5f});
    EXPECT_EQ(standard.Emission(), (Color{0, 0, 0, 1}));
    standard.EnableKeyword("_EMISSION");
    EXPECT_EQ(standard.Emission(), (Color{0, 3.5f, 0.5f, 3.5f}));
    // A negative cutoff means none is set, which leaves 0 free as a real value.
    EXPECT_LT(standard.AlphaCutoff(), 0);
    standard.SetFloat(Material::kCutoff, 0.25f);
    EXPECT_TRUE(standard.HasProperty("_cutoff"));
    EXPECT_FLOAT_EQ(standard.AlphaCutoff(), 0.25f);
    Material unlit(true);
    EXPECT_FALSE(unlit.HasProperty(Material::kEmissionColor));
}

TEST(MaterialTest, LoadsFromJsonAndRefusesBadInput) {
    AssetCatalog catalog;
    // The texture goes into the catalog before the material is loaded, because the material finds
    // it by name while loading.
    auto tex = std::make_unique<Texture>();
    tex->SetName("concrete");
    catalog.Add(std::move(tex));
    // A view, not a copy: the string has to live through the call. In the loop below the temporary
    // string made from the literal does, until the whole expression ends.
    auto bytes = [](const std::string& s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    std::string good = R"({"color": [0.5, 0.5, 0.5], "texture": "concrete", "tiling": [4, 2],
        "mode": "Transparent", "emission": [0, 1, 0.133, 1], "keywords": ["_EMISSION"], "floats": {"_cutoff": 0.1}})";
    std::string error;
    ASSERT_TRUE(LoadMaterial("Slab", bytes(good), catalog, &error)) << error;
    Material* m = catalog.Find<Material>("Slab");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mainTexture, catalog.Find<Texture>("concrete"));
    EXPECT_EQ(m->mainTextureScale, (Vec2{4, 2}));
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_EQ(m->Emission(), (Color{0, 1, 0.133f, 1}));
    // The text gives three numbers for the colour; the missing alpha becomes 1.
    EXPECT_EQ(m->color, (Color{0.5f, 0.5f, 0.5f, 1}));

    // In order: nothing at all, an array instead of an object, a colour of the wrong type, an
    // unknown texture, mode and shader, a misspelt key, and broken JSON. Unknown keys are refused,
    // so a typing mistake does not pass unnoticed.
    const char* bad[] = {"",
                         "[1, 2]",
                         "{\"color\": \"red\"}",
                         "{\"texture\": \"missing\"}",
                         "{\"mode\": \"Glass\"}",
                         "{\"shader\": \"Toon\"}",
                         "{\"colour\": [1, 1, 1]}",
                         "{not json"};
    for (const char* text : bad) {
        error.clear();
        EXPECT_FALSE(LoadMaterial("Bad", bytes(text), catalog, &error)) << text;
        // The message must name the material, or a failed load among many could not be traced.
        EXPECT_NE(error.find("material \"Bad\""), std::string::npos) << error;
    }
    // A refused material leaves nothing behind in the catalog.
    EXPECT_EQ(catalog.Find<Material>("Bad"), nullptr);
}

TEST(TextureTest, DecodesPngBottomRowFirstAndRefusesGarbage) {
    // 2 x 2: top row red, green; bottom row blue, white.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<uint8_t> png;
    // The PNG writer hands over its output through this callback, possibly in pieces, so each
    // piece is appended.
    auto collect = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // Four channels per pixel and 8 bytes per row of two pixels.
    ASSERT_TRUE(stbi_write_png_to_func(collect, &png, 2, 2, 4, pixels, 8));
    AssetCatalog catalog;
    std::string error;
    // With the last argument true, a sprite of the same name is expected beside the texture.
    ASSERT_TRUE(LoadTexture("ui/button", png, catalog, &error, true));
    Texture* t = catalog.Find<Texture>("ui/button");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Width(), 2);
    // The file stores the top row first and the texture the bottom row first, so blue, the third
    // pixel written, comes first here.
    EXPECT_EQ(t->Pixels()[2], 255) << "pixel (0, 0) is the bottom-left one: blue";
    EXPECT_EQ(t->Pixels()[0], 0);
    EXPECT_NE(catalog.Find<Sprite>("ui/button"), nullptr);

    // Begins like a PNG signature and then goes wrong, so looking at the first four bytes would
    // not be enough to refuse it.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(LoadTexture("broken", garbage, catalog, &error));
    EXPECT_NE(error.find("broken"), std::string::npos);
    EXPECT_FALSE(LoadTexture("empty", {}, catalog, &error));
    EXPECT_EQ(catalog.Find<Texture>("broken"), nullptr);
}

TEST(OverlayTest, ClipsNestAndTheListEmptiesEachFrame) {
    EXPECT_EQ(Draw2D::Active(), nullptr) << "no runtime, no overlay";
    World w;
    w.Load(R"({"name": "S", "objects": []})");
    Draw2D* draw = Draw2D::Active();
    ASSERT_EQ(draw, &w.renderer.Overlay());
    // A nested clip is cut to the one around it: 50 to 150 within 0 to 100 leaves 50 to 100, so
    // the inner width is 50, not 100.
    draw->PushClip(Rect{0, 0, 100, 100});
    draw->PushClip(Rect{50, 50, 100, 100});
    draw->AddRect(nullptr, Rect{0, 0, 10, 10}, Color{1});
    draw->PopClip();
    draw->AddRect(nullptr, Rect{0, 0, 10, 10}, Color{1, 1, 1, 0});  // invisible: not recorded
    draw->AddRect(nullptr, Rect{0, 0, 10, 10}, Color{1});
    draw->PopClip();
    draw->AddRect(nullptr, Rect{0, 0, 10, 10}, Color{1});
    ASSERT_EQ(draw->Quads().size(), 3u);
    // A quad keeps an index into the clip list, or -1 when no clip was open. The index stays good
    // after PopClip, as the list is read here with all clips closed.
    const Rect& inner = draw->Clips()[draw->Quads()[0].clip];
    EXPECT_EQ(inner.x, 50);
    EXPECT_EQ(inner.width, 50);
    EXPECT_EQ(draw->Clips()[draw->Quads()[1].clip].width, 100);
    EXPECT_EQ(draw->Quads()[2].clip, -1);
    // The frame counts and draws what was recorded, then empties the list, so the overlay has to
    // be filled anew for each frame.
    w.runtime.Tick(1.0 / 60);
    EXPECT_EQ(w.renderer.LastStats().overlayQuads, 3);
    EXPECT_TRUE(draw->Quads().empty());
}

// A quad that hides the whole screen lets the renderer skip the 3D scene and every quad before it;
// anything see-through, smaller, rotated or clipped does not.
TEST(OverlayTest, AnOpaqueQuadOverTheWholeScreenIsFoundAsTheCover) {
    // The second texture has a single pixel at alpha 254, one short of opaque, which is enough to
    // rule it out.
    Texture solid, seeThrough;
    solid.SetPixels(1, 1, {10, 20, 30, 255});
    seeThrough.SetPixels(2, 1, {10, 20, 30, 255, 10, 20, 30, 254});
    const Rect screen{0, 0, 1280, 720};
    const Rect bigger{-10, -10, 1300, 740};
    struct Case {
        const char* what;
        const Texture* texture;
        Rect rect;
        float alpha;
        Rect clip;  // zero size: none
        bool covers;
    };
    const Case cases[] = {
        {"untextured, full alpha", nullptr, screen, 1, {}, true},
        {"larger than the screen", nullptr, bigger, 1, {}, true},
        {"opaque texture", &solid, screen, 1, {}, true},
        {"white texture", Texture::White(), screen, 1, {}, true},
        {"texture with one see-through pixel", &seeThrough, screen, 1, {}, false},
        {"alpha just under 1", nullptr, screen, 0.99f, {}, false},
        {"one pixel short", nullptr, Rect{0, 0, 1279, 720}, 1, {}, false},
        {"clipped to part of the screen", nullptr, screen, 1, Rect{0, 0, 640, 720}, false},
        {"clip that holds the screen", nullptr, screen, 1, bigger, true},
    };
    for (const Case& c : cases) {
        Draw2D draw;
        // Quad 0 covers, quad 1 is small, quad 2 is the one under test and quad 3 is see-through.
        // The answer is the last cover's index: 2 when the case covers, else back to 0.
        draw.AddRect(nullptr, Rect{0, 0, 1280, 720}, Color{1});  // an earlier cover
        draw.AddRect(nullptr, Rect{5, 5, 10, 10}, Color{1});
        if (c.clip.width > 0) draw.PushClip(c.clip);
        draw.AddRect(c.texture, c.rect, Color{0, 0, 0, c.alpha});
        if (c.clip.width > 0) draw.PopClip();
        draw.AddRect(nullptr, Rect{5, 5, 10, 10}, Color{1, 1, 1, 0.5f});
        EXPECT_EQ(draw.OpaqueCover(Vec2{1280, 720}), c.covers ? 2 : 0) << c.what;
    }
    // A diamond whose bounding box holds the screen while its corners stick out: the screen's
    // corner is 640 + 360 = 1000 from the centre by the diamond's measure, against its reach of
    // 740. A test of the bounding box alone would take it for a cover.
    Draw2D rotated;
    rotated.AddQuad(nullptr, {Vec2{-100, 360}, Vec2{640, 1100}, Vec2{1380, 360}, Vec2{640, -380}}, Draw2D::kFullUv,
                    Color{1});
    EXPECT_EQ(rotated.OpaqueCover(Vec2{1280, 720}), -1) << "only axis-aligned rectangles count";
    // An empty list gives -1 as well, so callers must check for it before using the result as an
    // index.
    EXPECT_EQ(Draw2D{}.OpaqueCover(Vec2{1280, 720}), -1);
}

// A quad over the whole screen, whatever its texture and alpha, may be laid over the scene in the
// scene's copy: found only when its texture lies on it unturned, with the map from the screen's
// 0..1 coordinates to its uvs (checked where it lands the screen's corners).
TEST(OverlayTest, AQuadOverTheWholeScreenMapsTheScreenToItsUvs) {
    // In the sheet case the quad is 1600 wide and starts at -160, so screen x = 0 lies a tenth of
    // the way in: 0.2 + 0.4 * 0.1 = 0.24. The right edge lies at nine tenths: 0.2 + 0.36 = 0.56.
    const Vec2 screen{1280, 720};
    struct Case {
        const char* what;
        std::array<Vec2, 4> corners;
        std::array<Vec2, 4> uvs;
        Rect clip;  // zero size: none
        bool covers;
        Vec2 atBottomLeft, atTopRight;  // the uvs at screen (0, 0) and (1, 1)
    };
    // Corners run bottom left, top left, top right, bottom right, and the uvs follow the same
    // order. Passing x0 above x1 mirrors the quad while each corner keeps its uv.
    auto box = [](float x0, float y0, float x1, float y1) {
        return std::array<Vec2, 4>{Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}};
    };
    const Case cases[] = {
        {"the screen, whole texture", box(0, 0, 1280, 720), Draw2D::kFullUv, {}, true, {0, 0}, {1, 1}},
        {"larger, part of a sheet",
         box(-160, -90, 1440, 810),
         box(0.2f, 0.5f, 0.6f, 1),
         {},
         true,
         {0.24f, 0.55f},
         {0.56f, 0.95f}},
        {"mirrored left to right", box(1280, 0, 0, 720), Draw2D::kFullUv, {}, true, {1, 0}, {0, 1}},
        {"clipped to the screen",
         box(-10, -10, 1290, 730),
         Draw2D::kFullUv,
         Rect{0, 0, 1280, 720},
         true,
         {10.0f / 1300, 10.0f / 740},
         {1290.0f / 1300, 730.0f / 740}},
        {"texture turned a quarter",
         box(0, 0, 1280, 720),
         {Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}},
         {},
         false,
         {},
         {}},
        {"one pixel short", box(0, 0, 1280, 719), Draw2D::kFullUv, {}, false, {}, {}},
        {"clipped to half", box(0, 0, 1280, 720), Draw2D::kFullUv, Rect{0, 0, 640, 720}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The small quad is index 0 and the tested one index 1, so index 2 is past the end and
        // must be answered with false, not read.
        Draw2D draw;
        draw.AddRect(nullptr, Rect{5, 5, 10, 10}, Color{1});
        if (c.clip.width > 0) draw.PushClip(c.clip);
        draw.AddQuad(nullptr, c.corners, c.uvs, Color{0.3f, 0.3f, 0.3f, 0.55f});
        if (c.clip.width > 0) draw.PopClip();
        Vec4 map{0};
        EXPECT_FALSE(draw.CoversScreen(0, screen, map)) << "the small quad before it";
        ASSERT_EQ(draw.CoversScreen(1, screen, map), c.covers);
        EXPECT_FALSE(draw.CoversScreen(2, screen, map)) << "past the end";
        if (!c.covers) continue;
        // The map holds a scale in x, y and an offset in z, w: uv = screen * scale + offset. At
        // screen (0, 0) that is the offset alone and at (1, 1) the sum of both. Mirroring gives a
        // scale of -1 and an offset of 1 in x.
        const Vec2 scale{map.x, map.y}, offset{map.z, map.w};
        EXPECT_NEAR(offset.x, c.atBottomLeft.x, 1e-5f);
        EXPECT_NEAR(offset.y, c.atBottomLeft.y, 1e-5f);
        EXPECT_NEAR(scale.x + offset.x, c.atTopRight.x, 1e-5f);
        EXPECT_NEAR(scale.y + offset.y, c.atTopRight.y, 1e-5f);
    }
}

// A loaded picture is decoded only when its pixels are wanted, and its decoded copy may go once it
// is on the GPU (the web renderer drops it) and come back from the kept file bytes; pictures
// written at run time (glyph atlases) keep theirs, and their opacity follows what is written.
TEST(TextureTest, LoadedPicturesDecodeWhenAskedAndMayDropTheirCopy) {
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<uint8_t> png;
    auto collect = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_png_to_func(collect, &png, 2, 1, 4, pixels, 8));
    Texture loaded;
    std::string error;
    ASSERT_TRUE(loaded.Load(png, &error)) << error;
    EXPECT_EQ(loaded.Width(), 2);
    EXPECT_TRUE(loaded.CpuCopyDroppable());
    EXPECT_FALSE(loaded.IsOpaque()) << "one pixel is half see-through";
    loaded.DropCpuCopy();
    // Two pixels of four bytes each. PNG is lossless, so the alpha of 128 comes back exactly.
    ASSERT_EQ(loaded.Pixels().size(), 8u) << "decoded again from the file bytes";
    EXPECT_EQ(loaded.Pixels()[7], 128);

    // A body that does not decode (the header is fine) leaves an empty picture and one error line.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
    Texture broken;
    // The first 40 bytes hold the signature and the size header, 33 bytes together, but no
    // complete picture data. Load succeeds on the size alone; the failure shows when the pixels
    // are asked for, as 2 * 1 * 4 zero bytes.
    ASSERT_TRUE(broken.Load(cut, &error));
    EXPECT_EQ(broken.Pixels(), std::vector<uint8_t>(8, 0));
    EXPECT_FALSE(broken.IsOpaque());

    Texture atlas;
    atlas.SetPixels(2, 2, std::vector<uint8_t>(16, 255));
    EXPECT_TRUE(atlas.IsOpaque());
    EXPECT_FALSE(atlas.CpuCopyDroppable());
    // There are no file bytes to decode these pixels from again, so the call must leave them in
    // place.
    atlas.DropCpuCopy();
    EXPECT_EQ(atlas.Pixels().size(), 16u) << "a texture made from pixels keeps them";
    const uint8_t glyph[] = {9, 9, 9, 0};
    // Pixel (1, 1) of a picture two wide starts at byte (1 * 2 + 1) * 4 = 12, so its alpha is byte
    // 15. Opacity was already asked for above, so a remembered answer has to be renewed by the
    // write.
    atlas.WritePixels(1, 1, 1, 1, glyph);
    EXPECT_FALSE(atlas.IsOpaque());
    EXPECT_EQ(atlas.Pixels()[15], 0);

    // Writing into a loaded picture makes it a written one: it keeps its pixels from then on.
    loaded.WritePixels(0, 0, 1, 1, glyph);
    // The file bytes no longer match the picture, and decoding them again would lose the written
    // pixel.
    EXPECT_FALSE(loaded.CpuCopyDroppable());
    loaded.DropCpuCopy();
    EXPECT_EQ(loaded.Pixels()[3], 0);
}

TEST(RenderSettingsTest, FogFactorsByMode) {
    RenderSettings s;
    EXPECT_FLOAT_EQ(s.FogFactor(50), 1) << "fog off";
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    // Linear fog is clamped at both ends: 1 before the start and 0 past the end. Between them it
    // is (30 - 20) / (30 - 10) = 0.5.
    EXPECT_FLOAT_EQ(s.FogFactor(5), 1);
    EXPECT_FLOAT_EQ(s.FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(s.FogFactor(40), 0);
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    // The factor is exp(-density * distance) = exp(-0.1 * 10). The squared mode squares that
    // product, and as it is 1 here both modes give the same value.
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
}

}  // namespace
}  // namespace kv
