// The WebGL2 / OpenGL ES 3.0 backend (web build only). A program for lit meshes (in builds with and
// without the alpha cut-out, so that the rasterizer rejects the solid materials' hidden pixels by
// depth before shading them, and with and without the per-pixel terms a draw may not need: see
// kMeshVariants), one for the depth pre-pass, one for textured quads in the scene (world text,
// particles) and a plainer one for the interface overlay in pixels. All are compiled in Init(),
// before the first frame; nothing is compiled later. The lit program shades a draw's spots and
// directional lights per pixel, and its point lights and fog per pixel or, for the finely cut
// meshes the plan marks (DrawItem::pointsPerVertex), at the vertices.
//
// The 3D scene is drawn into an off-screen colour and depth target of the plan's scene size (the
// screen times the render scale), copied scaled up into the canvas with linear filtering, and the
// interface overlay is drawn over it at the canvas's full resolution, so text stays sharp while
// the per-pixel work of the scene shrinks with the square of the scale. The canvas itself has no
// depth buffer and no multisampling (WebPlatform), so nothing else is drawn at full size.
//
// Per-frame GL work is kept to what changed: material uniforms and textures are set when the
// material changes (draws are sorted by material), a light list or a model matrix when it differs
// from the previous draw's, and the overlay's vertices are uploaded in one buffer only when they differ from the last
// frame's. An opaque overlay quad over the whole screen (a menu, a fade to black) hides the scene,
// which is then not drawn at all; a camera with nothing to draw costs a clear of the canvas.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/GlParticles.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kv {

namespace {

// The lights of a draw, shared by the lit program's two stages: grouped by type, spots in
// [0, x), directional lights in [x, y), point lights in [y, z) of uLightEnds (the fragment
// stage's), and the point lights the vertex stage shades in [x, y) of uVertexPoints. Grouping keeps
// each loop body to its own type's arithmetic: the software rasterizer runs both sides of a
// per-pixel branch, so a mixed loop paid every type's cost for every light. Four vectors a light,
// in one array (one upload a light list): position (xyz), direction (xyz: where it shines), colour
// times intensity (rgb), and 1 / range^2, cos of the outer half-angle, cos of the inner one.
// Light::Attenuation by the squared distance: w^2 / (1 + 25 r^2), w = clamp(1 - r^2), r = d / range.
const char* kLightFunctions = R"(
uniform vec4 uLights[32];
float Attenuation(float d2, float inverseRange2) {
    float r2 = d2 * inverseRange2;
    float w = clamp(1.0 - r2, 0.0, 1.0);
    return w * w / (1.0 + 25.0 * r2);
}
vec3 PointLight(int i, vec3 world, vec3 n) {
    vec3 toLight = uLights[4 * i].xyz - world;
    float d2 = max(dot(toLight, toLight), 1e-8);
    return uLights[4 * i + 2].rgb * (max(dot(n, toLight), 0.0) * inversesqrt(d2) * Attenuation(d2, uLights[4 * i + 3].x));
}
)";

const char* kMeshVertexHead = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
uniform ivec2 uVertexPoints;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef VERTEX_LIT
out vec3 vPointLight;
out float vFog;
#endif
invariant gl_Position;  // the depth pre-pass must compute the same depths
)";

const char* kMeshVertexBody = R"(
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The normal matrix here rather than a uniform set per draw: each GL call costs more than
    // this per-vertex arithmetic on the small meshes of a scene.
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#ifdef VERTEX_LIT
    // Point lights and fog at the vertices for finely cut meshes (one-sided: the front face's
    // normal). Across a cell of at most kPointsPerVertexEdge the fog's curve is as good as straight.
    vec3 n = normalize(vNormal);
    vPointLight = vec3(0.0);
    for (int i = uVertexPoints.x; i < uVertexPoints.y; ++i) vPointLight += PointLight(i, vWorld, n);
    vFog = FogFactor(vWorld);
#endif
    gl_Position = uViewProjection * world;
}
)";

// The depth pre-pass: positions only, no colour. Same position arithmetic as kMeshVertexBody.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Fog and light fall-off match RenderSettings::FogFactor and Light::Attenuation. The fog
// constants are prepared on the CPU (FogConstants) so that each pixel pays one exp2 and, for the
// squared mode the game uses, no square root: exp(-(density d)^2) = exp2(-k |world - camera|^2).
const char* kFogFunction = R"(
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // linear: start, end, 1 / (end - start); exp: density log2(e); exp2: density^2 log2(e)
uniform vec3 uCameraPosition;
float FogFactor(vec3 world) {
    vec3 v = world - uCameraPosition;
    if (uFogMode == 3) return exp2(-uFogParams.x * dot(v, v));
    if (uFogMode == 2) return exp2(-uFogParams.x * length(v));
    if (uFogMode == 1) return uFogParams.z <= 0.0 ? step(length(v), uFogParams.y)
                                                  : clamp((uFogParams.y - length(v)) * uFogParams.z, 0.0, 1.0);
    return 1.0;
}
)";

const char* kMeshFragmentHead = R"(#version 300 es
precision highp float;
precision highp int;  // as the vertex stage's: the fog's uniforms are in both
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef VERTEX_LIT
in vec3 vPointLight;
in float vFog;
#endif
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uCutoff;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform ivec3 uLightEnds;
)";

const char* kMeshFragmentBody = R"(
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
#ifdef CUTOUT
    if (base.a < uCutoff) discard;
#endif
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        int i = 0;
#ifdef DIRECT
        for (; i < uLightEnds.x; ++i) {
            vec4 params = uLights[4 * i + 3];
            vec3 toLight = uLights[4 * i].xyz - vWorld;
            float d2 = max(dot(toLight, toLight), 1e-8);
            vec3 l = toLight * inversesqrt(d2);
            float cone = smoothstep(params.y, params.z, dot(-l, uLights[4 * i + 1].xyz));
            light += uLights[4 * i + 2].rgb * (max(dot(n, l), 0.0) * Attenuation(d2, params.x) * cone);
        }
        for (; i < uLightEnds.y; ++i)
            light += uLights[4 * i + 2].rgb * max(-dot(n, uLights[4 * i + 1].xyz), 0.0);
#endif
#ifdef VERTEX_LIT
        light += vPointLight;
#else
        for (i = uLightEnds.y; i < uLightEnds.z; ++i) light += PointLight(i, vWorld, n);
#endif
        color *= light;
    }
    color += uEmission;
#ifdef VERTEX_LIT
    color = mix(uFogColor.rgb, color, vFog);
#else
    color = mix(uFogColor.rgb, color, FogFactor(vWorld));
#endif
    fragColor = vec4(color, base.a);
}
)";

// World quads and the interface overlay share one textured, vertex-coloured program. Built
// with WORLD_FOG (world quads) it fogs by world position; without it (the overlay) it has no fog
// term or world position at all: each per-pixel term costs the software rasterizer over the
// whole window for full-screen panels and fades.
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
#ifdef WORLD_FOG
out vec3 vWorld;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef WORLD_FOG
    vWorld = aPosition;
#endif
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragmentHead = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
#ifdef WORLD_FOG
in vec3 vWorld;
#endif
out vec4 fragColor;
uniform sampler2D uTexture;
)";

const char* kQuadFragmentBody = R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.0) discard;
#ifdef WORLD_FOG
    fragColor = vec4(mix(uFogColor.rgb, c.rgb, FogFactor(vWorld)), c.a);
#else
    fragColor = c;
#endif
}
)";

// The scene target scaled up into the canvas: one triangle over the whole screen sampling the
// target's colour bilinearly (cheaper here than a scaled framebuffer blit, which the web view
// runs through an extra copy).
const char* kCopyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built with BACKDROP, the copy also lays the interface's first quad over the scene when it
// covers the whole screen (a menu's or a panel's backdrop, Draw2D::CoversScreen), blended as the
// overlay pass would blend it: one full-window pass fewer.
const char* kCopyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform float uGamma;  // 1 / the player's brightness (RenderSystem::SetBrightness)
#ifdef BACKDROP
uniform sampler2D uBackdrop;
uniform vec4 uBackdropColor;
uniform vec4 uBackdropUv;  // the canvas's 0..1 to the backdrop's uvs: xy * p + zw
void main() {
    vec4 scene = texture(uTexture, vUv);
    scene.rgb = pow(scene.rgb, vec3(uGamma));
    vec4 backdrop = texture(uBackdrop, vUv * uBackdropUv.xy + uBackdropUv.zw) * uBackdropColor;
    fragColor = vec4(mix(scene.rgb, backdrop.rgb, backdrop.a), scene.a);
}
#else
void main() {
    vec4 scene = texture(uTexture, vUv);
    fragColor = vec4(pow(scene.rgb, vec3(uGamma)), scene.a);
}
#endif
)";

struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
};

// `source` with "#define NAME 1" right after its "#version" line (which must stay first).
std::string WithDefine(std::string source, const char* name) {
    source.insert(source.find('\n') + 1, std::string("#define ") + name + " 1\n");
    return source;
}

// Starts a program: both stages compiled and linked without asking how it went, so that the GL
// can work on all the programs at once (any question about a program waits for its link). Its
// shaders go with it.
GLuint StartProgram(const std::string& vertex, const std::string& fragment) {
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
        GLuint shader = glCreateShader(kind);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// Whether a started program linked; if not, why (the log of a stage that did not compile, else
// the program's), and the program is gone.
bool Linked(GLuint& program, std::string* error) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    std::string why;
    GLuint shaders[2] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    for (GLsizei i = 0; i < count && why.empty(); ++i) {
        GLint compiled = 0;
        glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
        if (compiled) continue;
        glGetShaderInfoLog(shaders[i], sizeof log, nullptr, log);
        why = std::string("shader: ") + log;
    }
    if (why.empty()) {
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        why = std::string("program: ") + log;
    }
    if (error) *error = why;
    glDeleteProgram(program);
    program = 0;
    return false;
}

class GlBackend final : public RenderBackend {
public:
    bool Init(std::string* error) override {
        // Two builds of the lit program: with the alpha cut-out for the materials that have one,
        // and without for the rest, whose pixels the rasterizer can then reject by depth before
        // shading them (a shader that may discard is depth-tested only after it has run).
        const std::string vertex = std::string(kMeshVertexHead) + kLightFunctions + kFogFunction + kMeshVertexBody;
        const std::string fragment =
            std::string(kMeshFragmentHead) + kLightFunctions + kFogFunction + kMeshFragmentBody;
        for (int variant = 0; variant < kMeshVariants; ++variant) {
            std::string v = vertex, f = fragment;
            if (variant & kCutout) f = WithDefine(f, "CUTOUT");
            if (variant & kVertexLit) v = WithDefine(v, "VERTEX_LIT"), f = WithDefine(f, "VERTEX_LIT");
            if (variant & kDirect) f = WithDefine(f, "DIRECT");
            mesh_[variant].id = StartProgram(v, f);
        }
        quadProgram_ =
            StartProgram(WithDefine(kQuadVertex, "WORLD_FOG"),
                         WithDefine(std::string(kQuadFragmentHead) + kFogFunction + kQuadFragmentBody, "WORLD_FOG"));
        depthProgram_ = StartProgram(kDepthVertex, kDepthFragment);
        overlayProgram_ = StartProgram(kQuadVertex, std::string(kQuadFragmentHead) + kQuadFragmentBody);
        copyProgram_ = StartProgram(kCopyVertex, kCopyFragment);
        backdropCopy_.id = StartProgram(kCopyVertex, WithDefine(kCopyFragment, "BACKDROP"));
        for (MeshProgram& mp : mesh_)
            if (!Linked(mp.id, error)) return false;
        for (GLuint* program : {&quadProgram_, &depthProgram_, &overlayProgram_, &copyProgram_, &backdropCopy_.id})
            if (!Linked(*program, error)) return false;
        for (MeshProgram& mp : mesh_) {
            auto at = [&mp](const char* name) { return glGetUniformLocation(mp.id, name); };
            mp.model = at("uModel");
            mp.viewProjection = at("uViewProjection");
            mp.uvTransform = at("uUvTransform");
            mp.texture = at("uTexture");
            mp.color = at("uColor");
            mp.emission = at("uEmission");
            mp.cutoff = at("uCutoff");
            mp.unlit = at("uUnlit");
            mp.ambient = at("uAmbient");
            mp.lightEnds = at("uLightEnds");
            mp.vertexPoints = at("uVertexPoints");
            mp.lights = at("uLights");
            FogLocations(mp.id, mp.fog);
        }
        auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
        d_.model = loc(depthProgram_, "uModel");
        d_.viewProjection = loc(depthProgram_, "uViewProjection");
        q_.matrix = loc(quadProgram_, "uMatrix");
        q_.texture = loc(quadProgram_, "uTexture");
        FogLocations(quadProgram_, quadFog_);
        overlayMatrix_ = loc(overlayProgram_, "uMatrix");
        glUseProgram(overlayProgram_);
        glUniform1i(loc(overlayProgram_, "uTexture"), 0);
        glUseProgram(copyProgram_);
        glUniform1i(loc(copyProgram_, "uTexture"), 0);
        copyGamma_ = loc(copyProgram_, "uGamma");
        glUseProgram(backdropCopy_.id);
        glUniform1i(loc(backdropCopy_.id, "uTexture"), 0);
        backdropCopy_.gamma = loc(backdropCopy_.id, "uGamma");
        glUniform1i(loc(backdropCopy_.id, "uBackdrop"), 1);
        backdropCopy_.color = loc(backdropCopy_.id, "uBackdropColor");
        backdropCopy_.uvMap = loc(backdropCopy_.id, "uBackdropUv");
        glUseProgram(0);
        glGenVertexArrays(1, &copyVao_);  // no attributes: the copy's corners come from gl_VertexID

        for (QuadBatch* batch : {&worldBatch_, &overlayBatch_}) {
            glGenVertexArrays(1, &batch->vao);
            glGenBuffers(1, &batch->vbo);
            glBindVertexArray(batch->vao);
            glBindBuffer(GL_ARRAY_BUFFER, batch->vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                  reinterpret_cast<void*>(offsetof(QuadVertex, x)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                  reinterpret_cast<void*>(offsetof(QuadVertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                  reinterpret_cast<void*>(offsetof(QuadVertex, r)));
        }
        glBindVertexArray(0);
        particles_.Init();
        ready_ = true;
        return true;
    }

    // One lit build a call drawn once, off screen, in the state the opaque pass draws it in: the
    // software GL turns a program into machine code at its first draw, about a frame's time for
    // each, which would otherwise land where a build is first needed (the flashlight's first
    // light, a first cut-out), in the middle of play.
    bool WarmUp() override {
        if (!ready_ || warmed_ >= kMeshVariants) return false;
        GLuint framebuffer = 0, color = 0, depth = 0, texture = 0, vao = 0, vbo = 0;
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        glGenTextures(1, &texture);
        glGenRenderbuffers(1, &depth);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 4, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // A mipmapped, repeating picture, as the level's materials have.
        const uint8_t pixels[2 * 2 * 4] = {};
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const Vertex corners[3] = {{Vec3(-1, -1, 0.5f)}, {Vec3(-1, 3, 0.5f)}, {Vec3(3, -1, 0.5f)}};
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        MeshAttributes();
        glViewport(0, 0, 4, 4);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        const int variant = warmed_++;
        // Solid builds test the pre-pass's depths without writing; cut-outs write their own.
        glDepthMask(variant & kCutout ? GL_TRUE : GL_FALSE);
        const MeshProgram& mp = mesh_[variant];
        glUseProgram(mp.id);
        // Identity matrices put the triangle over the target (each frame sets its own again).
        const Mat4 identity{1};
        glUniformMatrix4fv(mp.model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(mp.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform1i(mp.texture, 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
        boundTexture_ = boundVao_ = 0;  // what the renderer remembers as bound is void now
        return warmed_ < kMeshVariants;
    }

    bool Upload(const Texture& texture) override {
        if (!ready_ || texture.Width() <= 0 || (texture.gpuId && texture.uploadedVersion == texture.Version()))
            return false;
        glActiveTexture(GL_TEXTURE0);
        Bind(&texture);
        return true;
    }

    void Draw(const FramePlan& plan, const Draw2D& overlay, RenderStats& stats) override {
        if (!ready_) return;
        int width = static_cast<int>(plan.screen.x), height = static_cast<int>(plan.screen.y);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1);
        // What an opaque full-screen overlay quad hides is not drawn; an untextured one is a clear.
        int cover = overlay.OpaqueCover(plan.screen);
        size_t overlayStart = 0;
        if (cover >= 0) {
            const Quad2D& q = overlay.Quads()[static_cast<size_t>(cover)];
            stats.sceneHidden = true;
            overlayStart = static_cast<size_t>(cover);
            if (!q.texture || q.texture == Texture::White()) {
                glClearColor(q.color.r, q.color.g, q.color.b, 1);
                ++overlayStart;
            }
        }
        // A camera with nothing to draw (a menu's or the intro's) leaves only its clear colour:
        // the canvas is cleared to it directly, without the off-screen target and the scaled copy.
        const bool emptyScene =
            plan.opaque.empty() && plan.transparent.empty() && plan.worldQuads.empty() && plan.particleDraws.empty();
        if (cover < 0 && plan.hasCamera && !emptyScene && SceneTarget(plan.sceneSize)) {
            glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
            glViewport(0, 0, target_.width, target_.height);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawScene(plan, stats);
            // Scaled up into the canvas; every canvas pixel is written, so it needs no clear.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            Vec4 uvMap;
            const bool backdrop = overlay.CoversScreen(overlayStart, plan.screen, uvMap);
            CopySceneToCanvas(backdrop ? &overlay.Quads()[overlayStart] : nullptr, uvMap, plan.brightness);
            if (backdrop) ++overlayStart;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (overlayStart == static_cast<size_t>(cover) + 1 || cover < 0) glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(0, 0, width, height);
        DrawOverlay(overlay, overlayStart, plan.screen, stats);
    }

private:
    // The off-screen target of the 3D scene, remade when its size changes. False if the driver
    // refuses it (the scene is then not drawn; the overlay still is).
    bool SceneTarget(Vec2 size) {
        int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
        if (target_.framebuffer && target_.width == w && target_.height == h) return target_.complete;
        if (!target_.framebuffer) {
            glGenFramebuffers(1, &target_.framebuffer);
            glGenTextures(1, &target_.color);
            glGenRenderbuffers(1, &target_.depth);
        }
        target_.width = w;
        target_.height = h;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target_.color);
        boundTexture_ = target_.color;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);  // never sampled while the scene is drawn into it
        boundTexture_ = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
        target_.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!target_.complete)
            Log::Error("[Render] the scene target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return target_.complete;
    }

    // The scene target's colour over the whole canvas (bound as the draw framebuffer, viewport
    // set), filtered bilinearly; at a scale of 1 every pixel samples its texel's centre, a plain copy.
    // With `backdrop` (an overlay quad covering the screen, `uvMap` its CoversScreen map) that quad
    // is blended over the scene in the same pass.
    void CopySceneToCanvas(const Quad2D* backdrop, const Vec4& uvMap, float brightness) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (backdrop) {
            glUseProgram(backdropCopy_.id);
            glUniform4fv(backdropCopy_.color, 1, glm::value_ptr(backdrop->color));
            glUniform4fv(backdropCopy_.uvMap, 1, glm::value_ptr(uvMap));
            glUniform1f(backdropCopy_.gamma, 1.0f / brightness);
            // Bind() works on the active unit and remembers what it bound there: unit 1 here, so
            // that memory is void afterwards.
            glActiveTexture(GL_TEXTURE1);
            boundTexture_ = 0;
            Bind(backdrop->texture);
        } else {
            glUseProgram(copyProgram_);
            glUniform1f(copyGamma_, 1.0f / brightness);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target_.color);
        glBindVertexArray(copyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        boundVao_ = 0;
        // Unbound again, so no later pass can sample the target while drawing into it.
        glBindTexture(GL_TEXTURE_2D, 0);
        boundTexture_ = 0;
    }

    struct FogUniforms {
        GLint mode = -1, color = -1, params = -1, camera = -1;
    };
    static void FogLocations(GLuint program, FogUniforms& f) {
        f.mode = glGetUniformLocation(program, "uFogMode");
        f.color = glGetUniformLocation(program, "uFogColor");
        f.params = glGetUniformLocation(program, "uFogParams");
        f.camera = glGetUniformLocation(program, "uCameraPosition");
    }
    static void SetFog(const FogUniforms& f, const FramePlan* plan) {
        glUniform1i(f.mode, plan ? plan->fog.mode : 0);
        if (!plan) return;
        const FogParams& fog = plan->fog;
        constexpr float kLog2E = 1.44269504f;
        Vec3 params{0};
        if (fog.mode == 3) params.x = fog.density * fog.density * kLog2E;
        else if (fog.mode == 2) params.x = fog.density * kLog2E;
        else if (fog.mode == 1) params = Vec3(fog.start, fog.end, fog.end > fog.start ? 1 / (fog.end - fog.start) : 0);
        glUniform4fv(f.color, 1, glm::value_ptr(fog.color));
        glUniform3fv(f.params, 1, glm::value_ptr(params));
        glUniform3fv(f.camera, 1, glm::value_ptr(plan->cameraPosition));
    }

    void Bind(const Texture* texture) {
        if (!texture || texture->Width() <= 0) texture = Texture::White();
        auto* t = const_cast<Texture*>(texture);  // the GPU copy is a cache of the CPU picture
        if (t->gpuId && t->gpuId == boundTexture_ && t->uploadedVersion == t->Version()) return;
        if (!t->gpuId) glGenTextures(1, &t->gpuId);
        glBindTexture(GL_TEXTURE_2D, t->gpuId);
        boundTexture_ = t->gpuId;
        if (t->uploadedVersion != t->Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->Pixels().data());
            bool mips = t->filter == TextureFilter::Trilinear;
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            GLint mag = t->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
            // Mipmapped textures sample their nearest level bilinearly: blending two levels (full
            // trilinear) doubles the texel fetches of the software rasterizer, and the band where
            // the level changes does not show on the dark, fogged surfaces of the game.
            GLint min = mips ? GL_LINEAR_MIPMAP_NEAREST : mag;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
            GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            t->uploadedVersion = t->Version();
            t->DropCpuCopy();
        }
    }

    // The lit program's inputs from the bound vertex array's buffer of Vertex.
    static void MeshAttributes() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }

    void BindMesh(const Mesh* mesh) {
        auto* m = const_cast<Mesh*>(mesh);
        if (m->gpuVao && m->gpuVao == boundVao_ && m->uploadedVersion == m->Version()) return;
        if (!m->gpuVao) {
            glGenVertexArrays(1, &m->gpuVao);
            glGenBuffers(1, &m->gpuVbo);
            glGenBuffers(1, &m->gpuIbo);
        }
        glBindVertexArray(m->gpuVao);
        boundVao_ = m->gpuVao;
        if (m->uploadedVersion != m->Version()) {
            glBindBuffer(GL_ARRAY_BUFFER, m->gpuVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)),
                         m->vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->gpuIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                         m->indices.data(), GL_STATIC_DRAW);
            MeshAttributes();
            m->uploadedVersion = m->Version();
        }
    }

    // The draw's model matrix, unless the program already holds it: the level's built parts all
    // sit at the origin, and every GL call costs the web view more than this comparison.
    struct ModelCache {
        bool set = false;  // `last` is what the program holds
        Mat4 last{1};
    };
    static void SetModel(GLint location, ModelCache& cache, const Mat4& model) {
        if (cache.set && model == cache.last) return;
        cache.set = true;
        cache.last = model;
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(model));
    }

    // The lit program's builds (Init), one per combination of these bits, with their uniforms and
    // what each holds this frame. The software rasterizer runs a loop's body at least once and both
    // sides of a branch, even when no pixel takes them, so what a draw does not need is left out of
    // its build rather than skipped: the alpha cut-out, the point lights and fog per pixel (a finely
    // cut mesh has them at its vertices), the spot and directional lights (where none reaches).
    static constexpr int kCutout = 1, kVertexLit = 2, kDirect = 4, kMeshVariants = 8;
    static int VariantOf(const DrawItem& item, const Material& mat) {
        return (mat.AlphaCutoff() > 0 ? kCutout : 0) | (item.pointsPerVertex ? kVertexLit : 0) |
               (item.directLights ? kDirect : 0);
    }
    struct MeshProgram {
        GLuint id = 0;
        GLint model = -1, viewProjection = -1, uvTransform = -1, texture = -1, color = -1, emission = -1, cutoff = -1;
        GLint unlit = -1, ambient = -1, lightEnds = -1, vertexPoints = -1, lights = -1;
        FogUniforms fog;
        ModelCache modelCache;
        bool lightsSet = false;
        bool lastPointsPerVertex = false;
        int lastLightCount = 0;
        std::array<int, 8> lastLights{};
    };

    // Each plan light's uniforms, once a frame.
    void PrepareLights(const FramePlan& plan) {
        lightData_.resize(plan.lights.size());
        for (size_t i = 0; i < plan.lights.size(); ++i) {
            const Light* l = plan.lights[i];
            const Transform& t = l->GetTransform();
            LightData& d = lightData_[i];
            d.type = l->type;
            d.position = Vec4(t.Position(), 0);
            d.direction = Vec4(t.Forward(), 0);
            d.color = Vec4(Vec3(l->color) * l->intensity, 0);
            float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2);
            float range = std::max(l->range, 1e-4f);
            d.params = Vec4(1 / (range * range), std::cos(half), std::cos(half * 0.8f), 0);
        }
    }

    // Sets the draw's lights, grouped by type (kLightFunctions), unless they are the previous draw's.
    void SetLights(MeshProgram& mp, const DrawItem& item) {
        std::array<int, 8> order{};
        int count = 0;
        std::array<int, 3> ends{};
        for (LightType type : {LightType::Spot, LightType::Directional, LightType::Point}) {
            for (int i = 0; i < item.lightCount; ++i)
                if (lightData_[static_cast<size_t>(item.lights[i])].type == type) order[count++] = item.lights[i];
            ends[type == LightType::Spot ? 0 : type == LightType::Directional ? 1 : 2] = count;
        }
        if (mp.lightsSet && count == mp.lastLightCount && item.pointsPerVertex == mp.lastPointsPerVertex &&
            std::equal(order.begin(), order.begin() + count, mp.lastLights.begin()))
            return;
        mp.lightsSet = true;
        mp.lastPointsPerVertex = item.pointsPerVertex;
        mp.lastLightCount = count;
        mp.lastLights = order;
        if (item.pointsPerVertex) {
            glUniform3i(mp.lightEnds, ends[0], ends[1], ends[1]);
            glUniform2i(mp.vertexPoints, ends[1], ends[2]);
        } else {
            glUniform3i(mp.lightEnds, ends[0], ends[1], ends[2]);
            glUniform2i(mp.vertexPoints, 0, 0);
        }
        if (!count) return;
        std::array<Vec4, 32> packed{};
        for (int i = 0; i < count; ++i) {
            const LightData& d = lightData_[static_cast<size_t>(order[i])];
            packed[4 * i] = d.position;
            packed[4 * i + 1] = d.direction;
            packed[4 * i + 2] = d.color;
            packed[4 * i + 3] = d.params;
        }
        glUniform4fv(mp.lights, 4 * count, glm::value_ptr(packed[0]));
    }

    // `depthLaid`: the depth pre-pass has drawn the solid opaque items, whose lit pass then only
    // tests depth (equal depths pass) and writes none.
    void DrawItems(const std::vector<DrawItem>& items, RenderStats& stats, bool depthLaid = false) {
        static const Material fallback;
        const Material* current = nullptr;
        int program = -1;
        for (const DrawItem& item : items) {
            const Material& mat = item.material ? *item.material : fallback;
            BindMesh(item.mesh);
            Bind(mat.mainTexture);
            const int variant = VariantOf(item, mat);
            MeshProgram& mp = mesh_[variant];
            if (variant != program) {
                program = variant;
                glUseProgram(mp.id);
                if (depthLaid) glDepthMask(variant & kCutout ? GL_TRUE : GL_FALSE);
                current = nullptr;
            }
            if (&mat != current) {
                current = &mat;
                glUniform4f(mp.uvTransform, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                            mat.mainTextureOffset.y);
                glUniform4fv(mp.color, 1, glm::value_ptr(mat.color));
                Color e = mat.Emission();
                glUniform3f(mp.emission, e.r, e.g, e.b);
                glUniform1f(mp.cutoff, mat.AlphaCutoff());
                glUniform1i(mp.unlit, mat.unlit ? 1 : 0);
                if (mat.doubleSided) glDisable(GL_CULL_FACE);
                else glEnable(GL_CULL_FACE);
            }
            SetModel(mp.model, mp.modelCache, item.model);
            if (!mat.unlit) SetLights(mp, item);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(item.mesh->TriangleCount());
        }
    }

    // Depth only, nearest first, for the opaque draws whose every pixel is solid (no alpha
    // cut-out): the lit pass after it then shades each covered pixel once. The software rasterizer
    // pays for every shaded pixel, and a maze view holds many surfaces behind the nearest walls.
    void DrawDepthPrepass(const FramePlan& plan, const Mat4& viewProjection, RenderStats& stats) {
        depthOrder_.clear();
        for (const DrawItem& item : plan.opaque)
            if (!item.material || item.material->AlphaCutoff() <= 0) depthOrder_.push_back(&item);
        if (depthOrder_.empty()) return;
        std::sort(depthOrder_.begin(), depthOrder_.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
        glUseProgram(depthProgram_);
        ModelCache model;
        glUniformMatrix4fv(d_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthFunc(GL_LESS);
        int culling = -1;
        for (const DrawItem* item : depthOrder_) {
            int cull = item->material && item->material->doubleSided ? 0 : 1;
            if (cull != culling) {
                culling = cull;
                if (cull) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            BindMesh(item->mesh);
            SetModel(d_.model, model, item->model);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item->mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
    }

    void DrawScene(const FramePlan& plan, RenderStats& stats) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // clockwise front faces (see Mesh.h); the view's z flip keeps them clockwise
        glCullFace(GL_BACK);
        Mat4 viewProjection = plan.projection * plan.view;
        boundVao_ = 0;
        if (plan.depthPrepass) DrawDepthPrepass(plan, viewProjection, stats);
        for (MeshProgram& mp : mesh_) {
            glUseProgram(mp.id);
            mp.modelCache = ModelCache{};
            mp.lightsSet = false;
            glUniformMatrix4fv(mp.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(mp.texture, 0);
            glUniform3f(mp.ambient, plan.ambient.r, plan.ambient.g, plan.ambient.b);
            SetFog(mp.fog, &plan);
        }
        glActiveTexture(GL_TEXTURE0);
        boundTexture_ = 0;
        PrepareLights(plan);

        glDisable(GL_BLEND);
        DrawItems(plan.opaque, stats, plan.depthPrepass);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(plan.transparent, stats);

        if (!plan.worldQuads.empty()) {
            glDisable(GL_CULL_FACE);
            glUseProgram(quadProgram_);
            glUniformMatrix4fv(q_.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(q_.texture, 0);
            SetFog(quadFog_, &plan);
            worldBatch_.Begin();
            for (const WorldQuad& q : plan.worldQuads) worldBatch_.Push(q.texture, -1, q.corners, q.uvs, q.color);
            DrawBatch(worldBatch_, nullptr, stats);
        }
        DrawParticles(plan, viewProjection, stats);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // The particle systems' batches, with the quad program (GlParticles).
    void DrawParticles(const FramePlan& plan, const Mat4& viewProjection, RenderStats& stats) {
        if (plan.particleDraws.empty()) return;
        glDisable(GL_CULL_FACE);
        glUseProgram(quadProgram_);
        glUniformMatrix4fv(q_.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(q_.texture, 0);
        SetFog(quadFog_, &plan);
        particles_.Draw(
            plan, quadFog_.color, [this](const Texture* t) { Bind(t); }, stats);
        boundVao_ = 0;
    }

    // Quads gathered into runs of one texture and clip, uploaded in one buffer, and only when
    // the vertices differ from the ones the buffer already holds (an unchanged interface costs no
    // upload; a buffer of its own per pass means no pass waits for another's draws).
    struct QuadBatch {
        struct Run {
            const Texture* texture;
            int clip;
            GLint first;
            GLsizei count;
        };
        GLuint vao = 0, vbo = 0;
        std::vector<QuadVertex> vertices, uploaded;
        std::vector<Run> runs;
        size_t capacity = 0;  // bytes allocated in vbo

        void Begin() {
            vertices.clear();
            runs.clear();
        }
        void Push(const Texture* texture, int clip, const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv,
                  Color color) {
            if (runs.empty() || runs.back().texture != texture || runs.back().clip != clip)
                runs.push_back(Run{texture, clip, static_cast<GLint>(vertices.size()), 0});
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices.push_back(
                    QuadVertex{c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
            runs.back().count += 6;
        }
    };

    void DrawBatch(QuadBatch& batch, const Draw2D* clips, RenderStats& stats) {
        if (batch.vertices.empty()) return;
        glBindVertexArray(batch.vao);
        boundVao_ = batch.vao;
        size_t bytes = batch.vertices.size() * sizeof(QuadVertex);
        if (batch.uploaded.size() != batch.vertices.size() ||
            std::memcmp(batch.uploaded.data(), batch.vertices.data(), bytes) != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
            if (bytes > batch.capacity) {
                batch.capacity = std::max(bytes, batch.capacity * 2);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity), nullptr, GL_DYNAMIC_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices.data());
            batch.uploaded = batch.vertices;
        }
        int clip = -1;
        glDisable(GL_SCISSOR_TEST);
        for (const QuadBatch::Run& run : batch.runs) {
            if (clips && run.clip != clip) {
                clip = run.clip;
                if (clip >= 0) {
                    const Rect& r = clips->Clips()[static_cast<size_t>(clip)];
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                              static_cast<GLsizei>(std::max(0.0f, r.width)),
                              static_cast<GLsizei>(std::max(0.0f, r.height)));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            Bind(run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            ++stats.drawCalls;
            stats.triangles += run.count / 3;
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawOverlay(const Draw2D& overlay, size_t start, Vec2 screen, RenderStats& stats) {
        const auto& quads = overlay.Quads();
        if (start >= quads.size()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayProgram_);
        glActiveTexture(GL_TEXTURE0);
        boundTexture_ = 0;
        // Only this pass uses the overlay program, so its pixel matrix stays set until the screen changes.
        if (screen != overlayScreen_) {
            overlayScreen_ = screen;
            Mat4 pixels{1};
            pixels[0][0] = 2 / screen.x;
            pixels[1][1] = 2 / screen.y;
            pixels[3] = Vec4(-1, -1, 0, 1);
            glUniformMatrix4fv(overlayMatrix_, 1, GL_FALSE, glm::value_ptr(pixels));
        }
        overlayBatch_.Begin();
        for (size_t i = start; i < quads.size(); ++i) {
            const Quad2D& q = quads[i];
            std::array<Vec3, 4> c;
            for (int k = 0; k < 4; ++k) c[k] = Vec3(q.corners[k], 0);
            overlayBatch_.Push(q.texture, q.clip, c, q.uvs, q.color);
        }
        DrawBatch(overlayBatch_, &overlay, stats);
        glBindVertexArray(0);
        boundVao_ = 0;
    }

    struct {
        GLuint framebuffer = 0, color = 0, depth = 0;  // colour: a texture, read by CopySceneToCanvas
        int width = 0, height = 0;
        bool complete = false;
    } target_;
    bool ready_ = false;
    int warmed_ = 0;  // the lit builds WarmUp() has drawn
    GLuint quadProgram_ = 0, depthProgram_ = 0, overlayProgram_ = 0;
    GLint overlayMatrix_ = -1;
    GLuint copyProgram_ = 0, copyVao_ = 0;
    GLint copyGamma_ = -1;
    struct {
        GLuint id = 0;
        GLint color = -1, uvMap = -1, gamma = -1;
    } backdropCopy_;         // the copy's build that lays a backdrop over the scene (kCopyFragment)
    Vec2 overlayScreen_{0};  // the screen size the overlay program's matrix was set for
    std::vector<const DrawItem*> depthOrder_;
    GLuint boundTexture_ = 0, boundVao_ = 0;  // what this backend last bound (0: unknown)
    struct LightData {
        LightType type;
        Vec4 position, direction, color, params;
    };
    std::vector<LightData> lightData_;
    QuadBatch worldBatch_, overlayBatch_;
    GlParticles particles_;
    std::array<MeshProgram, kMeshVariants> mesh_{};
    struct {
        GLint matrix, texture;
    } q_{};
    struct {
        GLint model, viewProjection;
    } d_{};
    FogUniforms quadFog_;
};

}  // namespace

std::unique_ptr<RenderBackend> RenderBackend::Create() { return std::make_unique<GlBackend>(); }

void RenderBackend::ReleaseTexture(Texture& texture) {
    if (texture.gpuId) glDeleteTextures(1, &texture.gpuId);
    texture.gpuId = 0;
}

void RenderBackend::ReleaseMesh(Mesh& mesh) {
    if (mesh.gpuVao) glDeleteVertexArrays(1, &mesh.gpuVao);
    if (mesh.gpuVbo) glDeleteBuffers(1, &mesh.gpuVbo);
    if (mesh.gpuIbo) glDeleteBuffers(1, &mesh.gpuIbo);
    mesh.gpuVao = mesh.gpuVbo = mesh.gpuIbo = 0;
}

}  // namespace kv
