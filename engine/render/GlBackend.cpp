// The WebGL2 / OpenGL ES 3.0 backend (web build only). One program for lit meshes, one for
// textured quads (the overlay in pixels and world text in the scene). Both are compiled in
// Init(), before the first frame; nothing is compiled later.
//
// The 3D scene is drawn into an off-screen colour and depth target of the plan's scene size (the
// screen times the render scale), copied scaled up into the canvas with linear filtering, and the
// interface overlay is drawn over it at the canvas's full resolution, so text stays sharp while
// the per-pixel work of the scene shrinks with the square of the scale. The canvas itself has no
// depth buffer and no multisampling (WebPlatform), so nothing else is drawn at full size.
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace kv {

namespace {

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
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
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uCutoff;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, w: type (0 spot, 1 directional, 2 point)
uniform vec4 uLightDirection[8]; // xyz: where it shines
uniform vec4 uLightColor[8];     // rgb: colour times intensity
uniform vec4 uLightParams[8];    // range, cos of the outer half-angle, cos of the inner one
)";

const char* kMeshFragmentBody = R"(
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    if (base.a < uCutoff) discard;
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            int type = int(uLightPosition[i].w + 0.5);
            vec3 l;
            float attenuation = 1.0;
            if (type == 1) {
                l = -uLightDirection[i].xyz;
            } else {
                vec3 toLight = uLightPosition[i].xyz - vWorld;
                float dist = max(length(toLight), 1e-4);
                l = toLight / dist;
                float r = dist / max(uLightParams[i].x, 1e-4);
                float w = clamp(1.0 - r * r, 0.0, 1.0);
                attenuation = w * w / (1.0 + 25.0 * r * r);
                if (type == 0) attenuation *= smoothstep(uLightParams[i].y, uLightParams[i].z, dot(-l, uLightDirection[i].xyz));
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * attenuation;
        }
        color *= light;
    }
    color += uEmission;
    color = mix(uFogColor.rgb, color, FogFactor(vWorld));
    fragColor = vec4(color, base.a);
}
)";

const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragmentHead = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform sampler2D uTexture;
)";

const char* kQuadFragmentBody = R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.0) discard;
    fragColor = vec4(mix(uFogColor.rgb, c.rgb, FogFactor(vWorld)), c.a);
}
)";

struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
};

GLuint Compile(GLenum kind, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("program: ") + log;
        return 0;
    }
    return program;
}

class GlBackend final : public RenderBackend {
public:
    bool Init(std::string* error) override {
        meshProgram_ = Link(kMeshVertex, std::string(kMeshFragmentHead) + kFogFunction + kMeshFragmentBody, error);
        quadProgram_ = Link(kQuadVertex, std::string(kQuadFragmentHead) + kFogFunction + kQuadFragmentBody, error);
        if (!meshProgram_ || !quadProgram_) return false;
        auto loc = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
        m_.model = loc(meshProgram_, "uModel");
        m_.viewProjection = loc(meshProgram_, "uViewProjection");
        m_.normalMatrix = loc(meshProgram_, "uNormalMatrix");
        m_.uvTransform = loc(meshProgram_, "uUvTransform");
        m_.texture = loc(meshProgram_, "uTexture");
        m_.color = loc(meshProgram_, "uColor");
        m_.emission = loc(meshProgram_, "uEmission");
        m_.cutoff = loc(meshProgram_, "uCutoff");
        m_.unlit = loc(meshProgram_, "uUnlit");
        m_.ambient = loc(meshProgram_, "uAmbient");
        m_.lightCount = loc(meshProgram_, "uLightCount");
        m_.lightPosition = loc(meshProgram_, "uLightPosition");
        m_.lightDirection = loc(meshProgram_, "uLightDirection");
        m_.lightColor = loc(meshProgram_, "uLightColor");
        m_.lightParams = loc(meshProgram_, "uLightParams");
        FogLocations(meshProgram_, meshFog_);
        q_.matrix = loc(quadProgram_, "uMatrix");
        q_.texture = loc(quadProgram_, "uTexture");
        FogLocations(quadProgram_, quadFog_);

        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, r)));
        glBindVertexArray(0);
        ready_ = true;
        return true;
    }

    void Draw(const FramePlan& plan, const Draw2D& overlay, RenderStats& stats) override {
        if (!ready_) return;
        int width = static_cast<int>(plan.screen.x), height = static_cast<int>(plan.screen.y);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1);
        if (plan.hasCamera && SceneTarget(plan.sceneSize)) {
            glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
            glViewport(0, 0, target_.width, target_.height);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawScene(plan, stats);
            // Scaled up into the canvas; every canvas pixel is written, so it needs no clear.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                              target_.width == width && target_.height == height ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(0, 0, width, height);
        DrawOverlay(overlay, plan.screen, stats);
    }

private:
    // The off-screen target of the 3D scene, remade when its size changes. False if the driver
    // refuses it (the scene is then not drawn; the overlay still is).
    bool SceneTarget(Vec2 size) {
        int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
        if (target_.framebuffer && target_.width == w && target_.height == h) return target_.complete;
        if (!target_.framebuffer) {
            glGenFramebuffers(1, &target_.framebuffer);
            glGenRenderbuffers(1, &target_.color);
            glGenRenderbuffers(1, &target_.depth);
        }
        target_.width = w;
        target_.height = h;
        glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
        target_.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!target_.complete) Log::Error("[Render] the scene target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return target_.complete;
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
        if (!t->gpuId) glGenTextures(1, &t->gpuId);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->gpuId);
        if (t->uploadedVersion != t->Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
            bool mips = t->filter == TextureFilter::Trilinear;
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            GLint mag = t->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
            GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
            GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            t->uploadedVersion = t->Version();
        }
    }

    void BindMesh(const Mesh* mesh) {
        auto* m = const_cast<Mesh*>(mesh);
        if (!m->gpuVao) {
            glGenVertexArrays(1, &m->gpuVao);
            glGenBuffers(1, &m->gpuVbo);
            glGenBuffers(1, &m->gpuIbo);
        }
        glBindVertexArray(m->gpuVao);
        if (m->uploadedVersion != m->Version()) {
            glBindBuffer(GL_ARRAY_BUFFER, m->gpuVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->gpuIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)), m->indices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
            m->uploadedVersion = m->Version();
        }
    }

    void DrawItems(const FramePlan& plan, const std::vector<DrawItem>& items, RenderStats& stats) {
        static const Material fallback;
        std::array<Vec4, 8> pos{}, dir{}, col{}, par{};
        for (const DrawItem& item : items) {
            const Material& mat = item.material ? *item.material : fallback;
            BindMesh(item.mesh);
            Bind(mat.mainTexture);
            glUniformMatrix4fv(m_.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(m_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4f(m_.uvTransform, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y);
            glUniform4fv(m_.color, 1, glm::value_ptr(mat.color));
            Color e = mat.Emission();
            glUniform3f(m_.emission, e.r, e.g, e.b);
            glUniform1f(m_.cutoff, mat.AlphaCutoff());
            glUniform1i(m_.unlit, mat.unlit ? 1 : 0);
            for (int i = 0; i < item.lightCount; ++i) {
                const Light* l = plan.lights[item.lights[i]];
                const Transform& t = l->GetTransform();
                pos[i] = Vec4(t.Position(), static_cast<float>(l->type));
                dir[i] = Vec4(t.Forward(), 0);
                col[i] = Vec4(Vec3(l->color) * l->intensity, 0);
                float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2);
                par[i] = Vec4(l->range, std::cos(half), std::cos(half * 0.8f), 0);
            }
            glUniform1i(m_.lightCount, item.lightCount);
            if (item.lightCount) {
                glUniform4fv(m_.lightPosition, item.lightCount, glm::value_ptr(pos[0]));
                glUniform4fv(m_.lightDirection, item.lightCount, glm::value_ptr(dir[0]));
                glUniform4fv(m_.lightColor, item.lightCount, glm::value_ptr(col[0]));
                glUniform4fv(m_.lightParams, item.lightCount, glm::value_ptr(par[0]));
            }
            if (mat.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(item.mesh->TriangleCount());
        }
    }

    void DrawScene(const FramePlan& plan, RenderStats& stats) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // clockwise front faces (see Mesh.h); the view's z flip keeps them clockwise
        glCullFace(GL_BACK);
        glUseProgram(meshProgram_);
        Mat4 viewProjection = plan.projection * plan.view;
        glUniformMatrix4fv(m_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(m_.texture, 0);
        glUniform3f(m_.ambient, plan.ambient.r, plan.ambient.g, plan.ambient.b);
        SetFog(meshFog_, &plan);

        glDisable(GL_BLEND);
        DrawItems(plan, plan.opaque, stats);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(plan, plan.transparent, stats);

        if (!plan.worldQuads.empty()) {
            glDisable(GL_CULL_FACE);
            glUseProgram(quadProgram_);
            glUniformMatrix4fv(q_.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(q_.texture, 0);
            SetFog(quadFog_, &plan);
            size_t start = 0;
            while (start < plan.worldQuads.size()) {
                const Texture* texture = plan.worldQuads[start].texture;
                vertices_.clear();
                size_t end = start;
                for (; end < plan.worldQuads.size() && plan.worldQuads[end].texture == texture; ++end) {
                    const WorldQuad& q = plan.worldQuads[end];
                    PushQuad(q.corners, q.uvs, q.color);
                }
                FlushQuads(texture, stats);
                start = end;
            }
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    void PushQuad(const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, Color color) {
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices_.push_back(QuadVertex{c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
    }

    void FlushQuads(const Texture* texture, RenderStats& stats) {
        if (vertices_.empty()) return;
        Bind(texture);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(vertices_.size() / 3);
        vertices_.clear();
    }

    void DrawOverlay(const Draw2D& overlay, Vec2 screen, RenderStats& stats) {
        if (overlay.Quads().empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(quadProgram_);
        Mat4 pixels{1};
        pixels[0][0] = 2 / screen.x;
        pixels[1][1] = 2 / screen.y;
        pixels[3] = Vec4(-1, -1, 0, 1);
        glUniformMatrix4fv(q_.matrix, 1, GL_FALSE, glm::value_ptr(pixels));
        glUniform1i(q_.texture, 0);
        SetFog(quadFog_, nullptr);
        const auto& quads = overlay.Quads();
        size_t start = 0;
        while (start < quads.size()) {
            const Texture* texture = quads[start].texture;
            int clip = quads[start].clip;
            size_t end = start;
            for (; end < quads.size() && quads[end].texture == texture && quads[end].clip == clip; ++end) {
                const Quad2D& q = quads[end];
                std::array<Vec3, 4> c;
                for (int k = 0; k < 4; ++k) c[k] = Vec3(q.corners[k], 0);
                PushQuad(c, q.uvs, q.color);
            }
            if (clip >= 0) {
                const Rect& r = overlay.Clips()[static_cast<size_t>(clip)];
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(std::max(0.0f, r.width)),
                          static_cast<GLsizei>(std::max(0.0f, r.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            FlushQuads(texture, stats);
            start = end;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    struct {
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool complete = false;
    } target_;
    bool ready_ = false;
    GLuint meshProgram_ = 0, quadProgram_ = 0, quadVao_ = 0, quadVbo_ = 0;
    struct {
        GLint model, viewProjection, normalMatrix, uvTransform, texture, color, emission, cutoff, unlit, ambient;
        GLint lightCount, lightPosition, lightDirection, lightColor, lightParams;
    } m_{};
    struct {
        GLint matrix, texture;
    } q_{};
    FogUniforms meshFog_, quadFog_;
    std::vector<QuadVertex> vertices_;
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
