/*
 * Builds a small demo room from generated assets and a JSON scene text. AddDemoScene registers the
 * component types the JSON names, fills the catalog with meshes, pictures and materials under the
 * names the JSON refers to, then looks for a font in the container. If one loads, kWorldText is
 * spliced into kScene at its placeholder, and the finished text goes to the provider. The
 * components work in Update with the values Describe exposes under the JSON's keys. Names link the
 * JSON to the C++, so the two must change together.
 */
#include "src/web/DemoScene.h"

#include "engine/assets/DataContainer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <cmath>
#include <optional>
#include <vector>

namespace kv {

namespace {

// Turns its object about the world's up axis.
class DemoSpin : public Component {
public:
    float degreesPerSecond = 40;
    static void Describe(Fields<DemoSpin>& f) { f.Field("degreesPerSecond", &DemoSpin::degreesPerSecond); }
    void Update() override {
        // Scaling by the frame's time keeps the speed independent of the frame rate: at 45 degrees
        // per second a 0.02 s frame turns the object 0.9 degrees. World space keeps the axis
        // upright although the crate starts tilted.
        GetTransform().Rotate(Vec3{0, degreesPerSecond * Time::DeltaTime(), 0}, Space::World);
    }
};

// Walks noise to make its light's intensity stutter like a failing lamp.
class DemoFlicker : public Component {
public:
    float minIntensity = 0.3f;
    float maxIntensity = 2.5f;
    static void Describe(Fields<DemoFlicker>& f) {
        f.Field("minIntensity", &DemoFlicker::minIntensity);
        f.Field("maxIntensity", &DemoFlicker::maxIntensity);
    }
    void Update() override {
        // On an object without a Light this does nothing.
        if (auto* light = GetComponent<Light>()) {
            float t = static_cast<float>(Time::GameTime());
            // The second coordinate is fixed, so time walks along one line of the noise, and two
            // flickers running at once stutter in step. Clamp01 keeps n in 0 to 1, so the
            // intensity cannot leave its two limits.
            float n = Clamp01(PerlinNoise(t * 6, 3.7f));
            // With the lamp's limits 0.2 and 2.4, n = 0.5 gives 0.2 + 2.2 * 0.5 = 1.3.
            light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
        }
    }
};

// Draws a caption bar through the overlay layer each frame (the interface's path to the screen).
class DemoCaption : public Component {
public:
    std::string text = "ENGINE DEMO";
    Font* font = nullptr;
    static void Describe(Fields<DemoCaption>& f) {
        f.Field("text", &DemoCaption::text);
        f.Field("font", &DemoCaption::font);
    }
    void Update() override {
        Draw2D* draw = Draw2D::Active();
        if (!draw) return;
        Vec2 screen = Camera::ScreenSize();
        // Sizes are written for a screen 1080 high: at 720 the scale is 0.667, so the 70-unit bar
        // becomes about 47 high.
        float scale = screen.y / 1080;
        Rect bar{0, 40 * scale, screen.x, 70 * scale};
        draw->AddRect(nullptr, bar, Color{0, 0, 0, 0.55f});
        // The thin line starts where the bar ends, at 110 on a screen 1080 high, so the two touch
        // without overlapping.
        draw->AddRect(nullptr, Rect{0, bar.YMax(), screen.x, 3 * scale}, Color{0, 1, 0.133f, 0.8f});
        // Tested after the rectangles, so a caption without a font still shows its bar.
        if (!font) return;
        TextStyle style;
        style.font = font;
        style.fontSize = 40 * scale;
        style.alignH = TextAlignH::Center;
        style.alignV = TextAlignV::Middle;
        style.color = Color{0.85f, 1, 0.9f, 1};
        TextLayout layout = LayoutText(text, style, bar);
        DrawTextLayout(*draw, layout, style, Mat4{1});
    }
};

// A tiled concrete-like picture: grey cells with darker seams and a little grain.
std::unique_ptr<Texture> MakeTiles(const char* name, int size, Vec3 base, Vec3 seam) {
    // The cast comes first so that the whole product is computed in size_t, not int.
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each cell opens with a seam 2 pixels wide on its low x and y sides. At size 256 a
            // cell is 64, so x = 0, 1, 64, 65 and so on are seam. The far edges have none, so
            // repeats of the picture keep even seams.
            bool isSeam = (x % (size / 4)) < 2 || (y % (size / 4)) < 2;
            // The factor runs from 0.85 to 1.15, darkening or brightening seam and base alike.
            float grain = 0.85f + 0.3f * Clamp01(PerlinNoise(static_cast<float>(x) * 0.21f, static_cast<float>(y) * 0.21f));
            Vec3 c = (isSeam ? seam : base) * grain;
            size_t i = (static_cast<size_t>(y) * size + x) * 4;
            // Grain can push a bright colour past 1: 0.95 * 1.15 is about 1.09, which would not
            // fit a byte after scaling, hence the clamp before the cast.
            px[i] = static_cast<uint8_t>(Clamp01(c.r) * 255);
            px[i + 1] = static_cast<uint8_t>(Clamp01(c.g) * 255);
            px[i + 2] = static_cast<uint8_t>(Clamp01(c.b) * 255);
            px[i + 3] = 255;
        }
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->SetPixels(size, size, std::move(px));
    return t;
}

// Passes ownership to the catalog and returns the catalog's pointer, through which the caller sets
// further properties. A null texture leaves the plain colour.
Material* AddMaterial(AssetCatalog& catalog, const char* name, Color color, Texture* texture = nullptr) {
    auto m = std::make_unique<Material>();
    m->SetName(name);
    m->color = color;
    m->mainTexture = texture;
    return catalog.Add(std::move(m));
}

// WORLD_TEXT follows the last object without a comma, because its replacement brings its own.
// Replaced by nothing, the list still closes as valid JSON.
const char* kScene = R"({"name": "Engine Demo", "objects": [
  {"name": "Render Settings", "components": [{"type": "RenderSettings", "fog": true, "fogMode": 3,
     "fogColor": [0.02, 0.035, 0.03, 1], "fogDensity": 0.09, "ambientLight": [0.06, 0.065, 0.08, 1]}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, -6.5], "rotation": [8, 0, 0], "components": [
     {"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.02, 0.035, 0.03, 1]}], "children": [
     {"name": "Hand Light", "position": [0.3, -0.2, 0], "components": [
        {"type": "Light", "lightType": 0, "range": 14, "spotAngle": 40, "intensity": 1.4, "color": [1, 0.95, 0.85, 1]}]}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "materials": ["Demo Floor"]}]},
  {"name": "Back Wall", "position": [0, 2.5, 5], "components": [{"type": "MeshRenderer", "mesh": "Wall Box", "materials": ["Demo Wall"]}]},
  {"name": "Left Wall", "position": [-5, 2.5, 0], "rotation": [0, 90, 0], "components": [{"type": "MeshRenderer", "mesh": "Wall Box", "materials": ["Demo Wall"]}]},
  {"name": "Right Wall", "position": [5, 2.5, 0], "rotation": [0, -90, 0], "components": [{"type": "MeshRenderer", "mesh": "Wall Box", "materials": ["Demo Wall"]}]},
  {"name": "Pedestal", "position": [0, 0.4, 0], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Demo Metal"]}],
   "scale": [1.2, 0.4, 1.2]},
  {"name": "Crate", "position": [0, 1.45, 0], "rotation": [20, 30, 10], "components": [
     {"type": "MeshRenderer", "mesh": "Box", "materials": ["Demo Crate"]}, {"type": "DemoSpin", "degreesPerSecond": 45}]},
  {"name": "Glow Orb", "position": [1.8, 1.2, 0.8], "scale": [0.35, 0.35, 0.35], "components": [
     {"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Demo Glow"]}]},
  {"name": "Glow Light", "position": [1.6, 1.4, 0.6], "components": [
     {"type": "Light", "lightType": 2, "range": 6, "intensity": 2.2, "color": [0.1, 1, 0.25, 1]}]},
  {"name": "Lamp", "position": [-1.5, 3.6, 1], "components": [
     {"type": "Light", "lightType": 2, "range": 9, "intensity": 1.5, "color": [1, 0.8, 0.55, 1]},
     {"type": "DemoFlicker", "minIntensity": 0.2, "maxIntensity": 2.4}], "children": [
     {"name": "Bulb", "scale": [0.2, 0.2, 0.2], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Demo Bulb"]}]}]},
  {"name": "Capsule", "position": [-2.6, 1, 1.8], "components": [{"type": "MeshRenderer", "mesh": "Capsule", "materials": ["Demo Metal"]}]},
  {"name": "Glass", "position": [-1.2, 1.3, -2], "rotation": [0, -20, 0], "scale": [1.6, 2.2, 1], "components": [
     {"type": "MeshRenderer", "mesh": "Quad", "materials": ["Demo Glass"]}]}
  WORLD_TEXT
]})";

const char* kWorldText = R"(,
  {"name": "Title", "position": [0, 3.4, 4.4], "components": [
     {"type": "WorldText", "text": "KARVALE ESCAPE", "font": "FONT", "fontSize": 7, "color": [0.75, 1, 0.8, 1],
      "rectSize": [12, 2]}]},
  {"name": "Caption", "components": [{"type": "DemoCaption", "font": "FONT",
     "text": "What is this room? I\u2019ve never seen it before"}]})";

}  // namespace

void AddDemoScene(AssetCatalog& catalog, JsonSceneProvider& provider, const DataContainer* container) {
    // Component types are registered once per process, while the assets and the scene are added at
    // each call.
    static bool registered = false;
    if (!registered) {
        ComponentRegistry::Register<DemoSpin>("DemoSpin");
        ComponentRegistry::Register<DemoFlicker>("DemoFlicker");
        ComponentRegistry::Register<DemoCaption>("DemoCaption");
        registered = true;
    }
    RegisterBuiltinMeshes(catalog);
    // The JSON places the walls at y = 2.5, half of this height; change both together.
    auto wall = Mesh::Box(Vec3{10, 5, 0.2f});
    wall->SetName("Wall Box");
    catalog.Add(std::move(wall));

    Texture* tiles = catalog.Add(MakeTiles("Demo Tiles", 256, {0.55f, 0.56f, 0.55f}, {0.2f, 0.2f, 0.2f}));
    Texture* crate = catalog.Add(MakeTiles("Demo Crate Boards", 128, {0.62f, 0.42f, 0.22f}, {0.25f, 0.15f, 0.08f}));
    Material* floor = AddMaterial(catalog, "Demo Floor", Color{0.8f, 0.8f, 0.8f, 1}, tiles);
    floor->mainTextureScale = Vec2{5, 5};
    Material* wallMat = AddMaterial(catalog, "Demo Wall", Color{0.7f, 0.72f, 0.7f, 1}, tiles);
    wallMat->mainTextureScale = Vec2{4, 2};
    AddMaterial(catalog, "Demo Crate", Color{1}, crate);
    AddMaterial(catalog, "Demo Metal", Color{0.35f, 0.38f, 0.4f, 1});
    Material* glow = AddMaterial(catalog, "Demo Glow", Color{0.05f, 0.2f, 0.08f, 1});
    glow->SetColor(Material::kEmissionColor, Color{0, 1, 0.133f, 1} * 1.2f);
    glow->EnableKeyword(Material::kEmissionKeyword);
    Material* bulb = AddMaterial(catalog, "Demo Bulb", Color{1, 0.9f, 0.7f, 1});
    bulb->SetColor(Material::kEmissionColor, Color{1, 0.85f, 0.6f, 1});
    bulb->EnableKeyword(Material::kEmissionKeyword);
    Material* glass = AddMaterial(catalog, "Demo Glass", Color{0.6f, 0.85f, 0.9f, 0.25f});
    glass->renderMode = RenderMode::Transparent;
    glass->doubleSided = true;

    // Fonts sit in the container itself or in its nested scene-and-asset bundle "data.bundle".
    std::string fontName;
    // Declared outside the block because sources keeps a pointer to it until the font search ends.
    std::optional<DataContainer> bundle;
    std::vector<const DataContainer*> sources;
    if (container) {
        // The container goes first, so its own fonts are tried before those of the nested bundle.
        // With a null container the list stays empty and no font is found.
        sources.push_back(container);
        if (const DataEntry* nested = container->Find("data.bundle")) {
            bundle = DataContainer::Parse(container->Bytes(*nested), nullptr);
            if (bundle) sources.push_back(&*bundle);
        }
    }
    for (const DataContainer* source : sources)
        for (const DataEntry& entry : source->Entries()) {
            // The first font that loads ends the search. This break leaves the inner loop only;
            // the next source then stops at its first entry.
            if (!fontName.empty()) break;
            // The length test comes first, since size() - 4 would wrap around on a shorter name.
            if (entry.name.size() < 4 || entry.name.substr(entry.name.size() - 4) != ".ttf") continue;
            std::string name = entry.name.substr(0, entry.name.size() - 4);
            // Drops the folders: "fonts/Demo.ttf" has become "fonts/Demo" and now becomes "Demo".
            if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
            std::string error;
            // A font that fails to load is logged and the search goes on with the next entry.
            if (LoadFont(name, source->Bytes(entry), catalog, &error)) fontName = name;
            else Log::Warning("[Demo] " + error);
        }
    std::string scene = kScene;
    std::string text;
    // Without a font the text stays empty, which leaves out both the wall title and the caption
    // object with its bar.
    if (!fontName.empty()) {
        text = kWorldText;
        for (size_t at = text.find("FONT"); at != std::string::npos; at = text.find("FONT"))
            text.replace(at, 4, fontName);
    }
    // 10 is the length of the placeholder. It must be present in kScene, as replace throws when
    // find returns npos.
    scene.replace(scene.find("WORLD_TEXT"), 10, text);
    provider.AddScene(kDemoSceneName, scene, "DemoScene.cpp");
}

}  // namespace kv
