// The renderer: a forward renderer on OpenGL ES 3.0 / WebGL2.
//
// Each frame, Render() first plans the frame on the CPU (both builds): the camera, the enabled
// lights, every MeshRenderer whose bounding sphere meets the view frustum (and that the fog does
// not hide wholly: RenderSettings::FogHidingDistance, nor the walls of a registered grid level:
// CellVisibility) with the lights that
// affect it most (at most LightsPerObject(), chosen by Light::Influence, so a light never reaches
// an object outside its range; the rest are dropped for that object; an object cut finely enough,
// whose every triangle edge is at most kPointsPerVertexEdge long in the world, has its point
// lights shaded at its vertices rather than its pixels: the level's surfaces are cut into 1 m
// cells for this), opaque
// draws sorted front to back and transparent ones back to front, the world-space quads of the
// WorldQuadSources (world text), and the particle systems' camera-facing quads. In the web build
// it then draws that plan, then the Draw2D overlay, and clears the overlay. Headless it stops after the plan: nothing else changes.
//
// Wiring: add the RenderSystem to the runtime after every system that records into Draw2D (the
// interface), and in the web build call InitGraphics() once the GL context is current and before
// the first frame: every shader is built there and never later.
#pragma once

#include "engine/core/SceneObject.h"  // Runtime.h needs it complete
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBatch.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv {

class Camera;
class Light;
class Material;
class Texture;

// A textured quad in world space, drawn with the transparent objects (alpha-blended, unlit, fogged).
struct WorldQuad {
    const Texture* texture = nullptr;  // null: white
    std::array<Vec3, 4> corners{};     // bottom-left, top-left, top-right, bottom-right
    std::array<Vec2, 4> uvs{};
    Color color{1};
};

// Something that emits world quads each frame while registered (WorldText does).
class WorldQuadSource {
public:
    virtual ~WorldQuadSource() = default;
    virtual void EmitWorldQuads(std::vector<WorldQuad>& out) = 0;

    static void Register(WorldQuadSource* source);
    static void Unregister(WorldQuadSource* source);
    static const std::vector<WorldQuadSource*>& All();
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1};
    float distance = 0;           // from the camera, for sorting
    std::array<int, 8> lights{};  // indices into FramePlan::lights
    int lightCount = 0;
    bool pointsPerVertex = false;  // point lights and fog worked out at the vertices (see RenderSystem)
    bool directLights = false;     // a spot or directional light among `lights` (shaded per pixel)
};

struct FogParams {
    int mode = 0;  // 0 none, else FogMode
    Color color{0};
    float density = 0, start = 0, end = 0;
};

struct FramePlan {
    bool hasCamera = false;
    Vec2 screen{0};
    Vec2 sceneSize{0};         // pixels the 3D scene is drawn at (the screen times the render scale)
    bool depthPrepass = true;  // lay down the opaque depths first, then shade each pixel once
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0};
    Color clearColor{0, 0, 0, 1};
    FogParams fog;
    Color ambient{0};
    std::vector<const Light*> lights;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<WorldQuad> worldQuads;
    std::vector<ParticleVertex> particleVertices;  // four per particle quad (ParticleSystem::PlanDraws)
    std::vector<ParticleDraw> particleDraws;       // one per visible system, farthest first
    float brightness = 1;                          // RenderSystem::Brightness() when planned
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int overlayQuads = 0;
    int lightsDropped = 0;     // object-light pairs beyond the per-object limit
    int culled = 0;            // renderers outside the view frustum
    int occluded = 0;          // renderers in view but hidden by a registered grid's walls (CellVisibility)
    int lightsShaded = 0;      // object-light pairs drawn (each costs its object's pixels once more)
    bool sceneHidden = false;  // an opaque overlay quad covered the screen: no 3D scene was drawn
    int particles = 0;         // particle quads planned
    int particlesDropped = 0;  // live particles beyond the per-frame particle cap
};

class RenderBackend;
class RenderScaleGovernor;

class RenderSystem : public EngineSystem {
public:
    static constexpr int kMaxLightsPerObject = 8;  // the shader's capacity
    // The longest triangle edge (metres, in the world) of a mesh whose point lights are shaded at
    // its vertices: the diagonal of a 1 m cell, with room for rounding. A point light's fall-off
    // is smooth over that distance; a spot's cone edge is not, so spots stay per pixel.
    static constexpr float kPointsPerVertexEdge = 1.5f;

    RenderSystem();
    ~RenderSystem() override;

    // Web build: builds every shader on the current GL context. False and *error on failure.
    // Headless: does nothing and returns true.
    bool InitGraphics(std::string* error);
    // Web build: one more piece of the shaders' first-draw work done now, between frames, rather
    // than at their first use in play; false once all is done (headless: at once).
    bool WarmUp();
    // Pictures to put on the GPU ahead of their first draw, one a frame after the frame's drawing
    // (headless: dropped). A scene's first frame otherwise decodes and uploads every picture it
    // shows at once. The textures must outlive the queue (the catalog's do).
    void PrepareTextures(std::vector<const Texture*> textures);

    void Render() override;

    // The 3D scene's drawing resolution as a share of the screen's, per axis, 0.25 to 1 (clamped);
    // the interface is always drawn at the full resolution. Software GL pays per pixel, so this
    // is the main frame-rate control on machines without a graphics processor.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // The last frame in one line, for the development read-out (F3 in the window): draws,
    // triangles, object-light pairs shaded and dropped, particles, culled and occluded objects,
    // the render scale.
    std::string StatsLine() const;
    // Whole pixels, at least 1 each way.
    static Vec2 SceneSize(Vec2 screen, float scale);
    // Lets the render scale follow the frame rate from now on (RenderScaleGovernor, fed the
    // unscaled frame time): between `minScale` and `maxScale`, aiming at `targetFps`. Starts at
    // `maxScale`. SetRenderScale ends it.
    void SetAdaptiveScale(float minScale, float maxScale, float targetFps);
    bool AdaptiveScale() const { return governor_ != nullptr; }
    // While held, the 3D scene is drawn at the full resolution whatever the render scale, and the
    // governor is not fed: for a still view that shows fine detail (a puzzle's close-up), where
    // the frame rate does not matter. Released, the scale is as it was.
    void SetFullScaleHold(bool hold) { fullScaleHold_ = hold; }

    // How many lights at most shade one object, 1 to kMaxLightsPerObject (clamped; default all).
    // Each light an object keeps costs about as much per pixel as the rest of its shading, so
    // this caps the per-pixel cost of a many-lamp view on software GL.
    void SetLightsPerObject(int count);
    int LightsPerObject() const { return lightsPerObject_; }

    // Whether the opaque geometry's depths are drawn first (default on): each covered pixel is
    // then lit once, whatever the drawing order, for the price of rasterizing the geometry twice.
    void SetDepthPrepass(bool on) { depthPrepass_ = on; }
    bool DepthPrepass() const { return depthPrepass_; }

    // Whether finely cut meshes have their point lights shaded per vertex (default on; see above).
    void SetPointsPerVertex(bool on) { pointsPerVertex_ = on; }

    // The player's brightness: a gamma applied to the 3D scene as it is copied into the window
    // (each channel c becomes c^(1 / brightness)), so black stays black and white stays white
    // while the dark greys between open up. The interface is not touched. One value for the
    // process, kBrightnessMin to kBrightnessMax (clamped); nothing stores it. The default lets the
    // unlit rooms read on an ordinary display (of Room 04's view, 97 to 99 % of the pixels are
    // below 16 of 255 at 1, 5 to 30 % at 1.3 as its lamps flicker); past 1.8 the fogged rooms wash
    // out to a flat grey.
    static constexpr float kBrightnessMin = 0.7f;
    static constexpr float kBrightnessMax = 1.8f;
    static constexpr float kBrightnessDefault = 1.3f;
    static void SetBrightness(float brightness);
    static float Brightness();
    // What the copy makes of a colour channel 0..1 at the current brightness (for interface art
    // that must show the curve, such as a reference mark).
    static float ApplyBrightness(float channel);

    Draw2D& Overlay() { return overlay_; }
    const FramePlan& LastPlan() const { return plan_; }
    const RenderStats& LastStats() const { return stats_; }

    // Plans a frame from the enabled components (see above); `pointsPerVertex` false shades every
    // point light per pixel.
    static void BuildPlan(FramePlan& plan, RenderStats& stats, int lightsPerObject = kMaxLightsPerObject,
                          bool pointsPerVertex = true);
    // Picks up to `limit` (at most kMaxLightsPerObject) lights for an object, strongest influence
    // first. Writes indices into `lights` and returns how many; lights with no influence are
    // never picked.
    static int SelectLights(const Bounds& worldBounds, std::span<const Light* const> lights, std::array<int, 8>& out,
                            int* dropped = nullptr, int limit = kMaxLightsPerObject);

private:
    Draw2D overlay_;
    FramePlan plan_;
    RenderStats stats_;
    float renderScale_ = 1;
    bool fullScaleHold_ = false;
    int lightsPerObject_ = kMaxLightsPerObject;
    bool depthPrepass_ = true;
    bool pointsPerVertex_ = true;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<const Texture*> prepare_;  // PrepareTextures' queue, taken from the back
    std::unique_ptr<RenderScaleGovernor> governor_;
};

}  // namespace kv
