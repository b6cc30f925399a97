/*
 * Turns the enabled components into a FramePlan each frame and hands it, with the overlay, to the
 * backend. BuildPlan takes the camera, fog and lights first, because culling, light selection and
 * sorting of the mesh renderers depend on them; world quads and particles follow. Render adds the
 * scene size and prepass choice, draws, empties the overlay and then uploads at most one queued
 * texture. The render scale is either fixed or moved by the governor before planning. Brightness
 * and the quad sources are shared by the whole process, while the rest of the state belongs to the
 * RenderSystem.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/DebugDraw.h"
#include "engine/render/DebugView.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CellVisibility.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kv {

namespace {
std::vector<WorldQuadSource*>& Sources() {
    // Built on the first call, so a source can register during static initialisation, whatever the
    // order of the source files.
    static std::vector<WorldQuadSource*> sources;
    return sources;
}
// The six planes of the clip volume (-w <= x, y, z <= w) in world space, as (normal, offset) with
// unit normals pointing inwards: a point p is inside a plane when dot(normal, p) + offset >= 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProjection) {
    // glm stores columns, so the second index picks the row. Row 3 gives w and row 0 gives x,
    // which makes row(3) + row(0) the test w + x >= 0, the same as -w <= x.
    auto row = [&](int i) {
        return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
    };
    std::array<Vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : planes) {
        // Only the normal's length counts, but all four parts are divided by it. The plane then
        // yields true distances, which SphereInFrustum compares with a radius.
        float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
    return planes;
}

bool SphereInFrustum(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    // Errs towards keeping: a sphere beyond a corner of the frustum can pass all six planes
    // without touching the volume.
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace

void WorldQuadSource::Register(WorldQuadSource* source) {
    // A second entry for the same source would emit its quads twice a frame.
    if (std::find(Sources().begin(), Sources().end(), source) == Sources().end()) Sources().push_back(source);
}
void WorldQuadSource::Unregister(WorldQuadSource* source) { std::erase(Sources(), source); }
const std::vector<WorldQuadSource*>& WorldQuadSource::All() { return Sources(); }

RenderSystem::RenderSystem() : backend_(RenderBackend::Create()) {}
// Defined here because the header only declares the backend and governor classes, and unique_ptr
// needs the complete types to delete them.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::InitGraphics(std::string* error) { return backend_->Init(error); }
bool RenderSystem::WarmUp() { return backend_->WarmUp(); }

// The queue is taken from the back, so a later batch goes in at the front, reversed: with A, B
// waiting as [B, A], adding C, D gives [D, C, B, A].
void RenderSystem::PrepareTextures(std::vector<const Texture*> textures) {
    // The first asked for is the first uploaded.
    prepare_.insert(prepare_.begin(), textures.rbegin(), textures.rend());
}

void RenderSystem::SetLightsPerObject(int count) { lightsPerObject_ = std::clamp(count, 1, kMaxLightsPerObject); }

void RenderSystem::SetRenderScale(float scale) {
    // Zero, negative and NaN scales mean full resolution, not the 0.25 minimum.
    renderScale_ = scale > 0 ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    governor_.reset();
}

void RenderSystem::SetAdaptiveScale(float minScale, float maxScale, float targetFps) {
    // Has to come first: it clamps the maximum into renderScale_, which is read back below, and it
    // drops the governor, so calling it later would undo the new one.
    SetRenderScale(maxScale);
    RenderScaleGovernor::Settings settings;
    settings.maxScale = renderScale_;
    // A minimum of zero or less pins the scale at the maximum. renderScale_ is at least 0.25 here,
    // so the clamp's bounds are in order.
    settings.minScale = std::clamp(minScale > 0 ? minScale : renderScale_, 0.25f, renderScale_);
    settings.targetInterval = targetFps > 0 ? 1.0 / targetFps : settings.targetInterval;
    governor_ = std::make_unique<RenderScaleGovernor>(settings);
}

Vec2 RenderSystem::SceneSize(Vec2 screen, float scale) {
    // A 1280 x 720 screen at 0.55 gives 704 x 396.
    return Vec2{std::max(1.0f, std::round(screen.x * scale)), std::max(1.0f, std::round(screen.y * scale))};
}

void RenderSystem::Render() {
    if (Runtime::HasCurrent() && Runtime::Current().GetInput().GetKeyDown(KeyCode::F4))
        DebugDraw::enabled = !DebugDraw::enabled;
    if (DebugDraw::enabled) DrawDebugView(overlay_);
    DebugDraw::EndFrame();
    // Reset before planning, because BuildPlan adds to these counters and does not zero them.
    stats_ = RenderStats{};
    if (governor_ && !fullScaleHold_) renderScale_ = governor_->AddFrame(Time::UnscaledDeltaTime());
    BuildPlan(plan_, stats_, lightsPerObject_, pointsPerVertex_);
    // Needs the screen size that BuildPlan has just stored in the plan.
    plan_.sceneSize = SceneSize(plan_.screen, fullScaleHold_ ? 1.0f : renderScale_);
    plan_.depthPrepass = depthPrepass_;
    stats_.overlayQuads = static_cast<int>(overlay_.Quads().size());
    backend_->Draw(plan_, overlay_, stats_);
    overlay_.Clear();
    // One picture a frame; those already on the GPU cost nothing and are passed over.
    while (!prepare_.empty()) {
        const Texture* texture = prepare_.back();
        prepare_.pop_back();
        if (texture && backend_->Upload(*texture)) break;
    }
}

std::string RenderSystem::StatsLine() const {
    const RenderStats& s = stats_;
    char text[200];
    std::snprintf(text, sizeof text,
                  "draws %d  triangles %d  lights %d (dropped %d)  particles %d (dropped %d)  culled %d  occluded %d  "
                  "scale %.2f",
                  s.drawCalls, s.triangles, s.lightsShaded, s.lightsDropped, s.particles, s.particlesDropped, s.culled,
                  s.occluded, double(renderScale_));
    return text;
}

int RenderSystem::SelectLights(const Bounds& worldBounds, std::span<const Light* const> lights, std::array<int, 8>& out,
                               int* dropped, int limit) {
    // Keep the strongest `limit` in a small sorted array (insertion): light lists are short and
    // this runs for every object every frame.
    limit = std::clamp(limit, 1, kMaxLightsPerObject);
    std::array<float, kMaxLightsPerObject> scores{};
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        float score = lights[i]->Influence(worldBounds);
        if (score <= 0) continue;
        // With limit 2 and scores 0.3, 0.9, 0.5, the first two are kept as [0.9, 0.3]; 0.5 then
        // counts one drop, pushes out 0.3 and leaves [0.9, 0.5].
        if (count == limit) {
            // Each light past the limit costs exactly one, itself or the weakest kept, so one
            // count is right either way. It adds to the caller's total, which lets BuildPlan sum
            // over all objects.
            if (dropped) ++*dropped;
            // On a tie the light already kept stays, so equal lights do not displace each other.
            if (score <= scores[count - 1]) continue;
            --count;  // the weakest makes room
        }
        int at = count;
        while (at > 0 && scores[at - 1] < score) {
            scores[at] = scores[at - 1];
            out[at] = out[at - 1];
            --at;
        }
        scores[at] = score;
        out[at] = static_cast<int>(i);
        ++count;
    }
    return count;
}

namespace {
float gBrightness = RenderSystem::kBrightnessDefault;
}

// The lower bound also keeps the exponent 1 / gBrightness finite.
void RenderSystem::SetBrightness(float brightness) { gBrightness = Clamp(brightness, kBrightnessMin, kBrightnessMax); }
float RenderSystem::Brightness() { return gBrightness; }
// At 1.3 a channel of 0.1 becomes about 0.17, while 0 and 1 stay put.
float RenderSystem::ApplyBrightness(float channel) { return std::pow(Clamp(channel, 0.0f, 1.0f), 1.0f / gBrightness); }

void RenderSystem::BuildPlan(FramePlan& plan, RenderStats& stats, int lightsPerObject, bool pointsPerVertex) {
    // Clearing keeps the vectors' capacity, so a plan reused each frame soon stops allocating.
    plan.opaque.clear();
    plan.transparent.clear();
    plan.worldQuads.clear();
    plan.particleVertices.clear();
    plan.particleDraws.clear();
    plan.lights.clear();
    plan.screen = Camera::ScreenSize();
    plan.brightness = gBrightness;
    Camera* camera = Camera::Rendering();
    plan.hasCamera = camera != nullptr;
    // The lists are empty by now, but the view, fog and ambient keep their values from the last
    // plan, so a reader must check hasCamera first.
    if (!camera) return;
    plan.view = camera->ViewMatrix();
    plan.projection = camera->ProjectionMatrix();
    plan.cameraPosition = camera->GetTransform().Position();
    plan.clearColor = camera->backgroundColor;

    plan.fog = FogParams{};
    plan.ambient = Color{0.2f, 0.2f, 0.2f, 1};
    // Infinity means no object is ever too far, which also covers a scene without settings.
    float fogHides = std::numeric_limits<float>::infinity();
    if (RenderSettings* settings = RenderSettings::Active()) {
        plan.ambient = settings->ambientLight;
        fogHides = settings->FogHidingDistance();
        if (settings->fog) {
            plan.fog.mode = static_cast<int>(settings->fogMode);
            plan.fog.color = settings->fogColor;
            plan.fog.density = settings->fogDensity;
            plan.fog.start = settings->fogStartDistance;
            plan.fog.end = settings->fogEndDistance;
        }
    }

    // DrawItem::lights holds indices into this list, so it must not be reordered or filtered once
    // objects have picked from it.
    for (Light* light : Light::AllEnabled())
        if (light->intensity > 0) plan.lights.push_back(light);

    Mat4 viewProjection = plan.projection * plan.view;
    const std::array<Vec4, 6> frustum = FrustumPlanes(viewProjection);
    // What the registered grids' walls hide (CellVisibility), from where the camera stands.
    std::vector<std::pair<const CellVisibility*, CellVisibility::View>> cellViews;
    // The view is worked out once per grid and reused for every object and particle system.
    for (const CellVisibility* grid : CellVisibility::All())
        cellViews.emplace_back(grid, grid->ViewFrom(plan.cameraPosition));
    auto hiddenByWalls = [&cellViews](const Bounds& bounds) {
        // One grid that rules the box out is enough to hide it.
        for (const auto& [grid, view] : cellViews)
            if (!grid->MayBeSeen(view, bounds)) return true;
        return false;
    };
    for (MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        const Mesh* mesh = renderer->mesh;
        if (!mesh || mesh->indices.empty()) continue;
        const Material* material = renderer->SharedMaterial();
        DrawItem item;
        item.mesh = mesh;
        item.material = material;
        item.model = renderer->GetTransform().LocalToWorld();
        Bounds bounds = mesh->GetBounds().Transformed(item.model);
        // Cull against the view frustum with the box's bounding sphere.
        float radius = glm::length(bounds.Extents());
        // And what the fog hides wholly (its nearest point is past the fog's hiding distance).
        if (!SphereInFrustum(frustum, bounds.Center(), radius) || bounds.Distance(plan.cameraPosition) > fogHides) {
            ++stats.culled;
            continue;
        }
        if (hiddenByWalls(bounds)) {
            ++stats.occluded;
            continue;
        }
        item.distance = glm::length(bounds.Center() - plan.cameraPosition);
        item.lightCount = SelectLights(bounds, plan.lights, item.lights, &stats.lightsDropped, lightsPerObject);
        // A two-sided surface is lit on the side the camera sees, known only per pixel.
        if (pointsPerVertex && material && !material->doubleSided && !material->unlit) {
            const Mat4& m = item.model;
            // The columns' lengths are the scales along the three axes. The largest is used so
            // that a stretched mesh is judged by its worst direction: a 1 m edge with scale (1, 1,
            // 2) counts as 2 m, over the 1.5 m limit, and stays per pixel.
            const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
            item.pointsPerVertex = mesh->LongestEdge() * scale <= kPointsPerVertexEdge;
        }
        for (int i = 0; i < item.lightCount; ++i)
            item.directLights |= plan.lights[static_cast<size_t>(item.lights[i])]->type != LightType::Point;
        stats.lightsShaded += item.lightCount;
        if (material && material->IsTransparent()) plan.transparent.push_back(item);
        else plan.opaque.push_back(item);
    }
    // Solid materials first, then the alpha cut-outs, each by how it is shaded (the GL side draws
    // these with different programs), then by material, then nearest first.
    auto program = [](const DrawItem& d) {
        // Packs the shading kind into 0 to 7. The cut-out bit is the highest, so every solid item
        // (0 to 3) sorts before every cut-out (4 to 7).
        return (d.material && d.material->AlphaCutoff() > 0 ? 4 : 0) | (d.pointsPerVertex ? 2 : 0) |
               (d.directLights ? 1 : 0);
    };
    std::sort(plan.opaque.begin(), plan.opaque.end(), [&program](const DrawItem& a, const DrawItem& b) {
        if (program(a) != program(b)) return program(a) < program(b);
        // Pointer order has no meaning beyond bringing the draws of one material together.
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
    // Stable, so items at equal distance keep the renderers' order and do not swap places from one
    // sort to the next.
    std::stable_sort(plan.transparent.begin(), plan.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (WorldQuadSource* source : WorldQuadSource::All()) source->EmitWorldQuads(plan.worldQuads);
    // Particle systems are tested as whole spheres against the frustum and walls, but not against
    // the fog distance. The wall test needs a box, so it gets the cube around the sphere, which
    // can only make a system count as visible more often.
    ParticleSystem::PlanDraws(plan, stats, [&](Vec3 centre, float radius) {
        return SphereInFrustum(frustum, centre, radius) &&
               !hiddenByWalls(Bounds{centre - Vec3(radius), centre + Vec3(radius)});
    });
}

}  // namespace kv
