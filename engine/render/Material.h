// Material: how a surface looks. A material is a shared asset: every renderer that names it draws
// with the same object, so changing it changes them all. MeshRenderer::GetMaterial() gives a
// renderer its own copy when one object must change alone.
//
// Named parameters: colours ("_Color" is `color`, "_EmissionColor") and floats ("_cutoff",
// "_Glossiness"...). HasProperty tells whether the material declares a parameter; setting an
// undeclared one declares it. Keywords switch features: "_EMISSION" adds the emission colour.
// A "Standard" material declares "_Color" and "_EmissionColor" (black); an "Unlit" one only "_Color".
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace kv {

class Texture;
class AssetCatalog;

enum class RenderMode { Opaque, Cutout, Transparent };

class Material : public Asset {
public:
    static constexpr const char* kKindName = "material";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kEmissionKeyword = "_EMISSION";
    static constexpr const char* kCutoff = "_cutoff";

    Material() : Material(false) {}  // "Standard"
    explicit Material(bool unlitShader);
    // An independent copy with the same name, parameters and keywords.
    std::unique_ptr<Material> Clone() const;

    Color color{1};
    Texture* mainTexture = nullptr;
    Vec2 mainTextureOffset{0};
    Vec2 mainTextureScale{1};
    RenderMode renderMode = RenderMode::Opaque;
    bool unlit = false;  // ignores lights and fog's darkening, keeps fog colour blending
    bool doubleSided = false;

    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;  // black when undeclared
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when undeclared
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // The emission the shader adds: "_EmissionColor" while "_EMISSION" is on, else black.
    Color Emission() const;
    // Alpha test threshold: "_cutoff" when declared, else 0.5 in Cutout mode, else none (-1).
    float AlphaCutoff() const;
    bool IsTransparent() const { return renderMode == RenderMode::Transparent; }

    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> keywords_;
};

// A material from JSON:
//   {"shader": "Standard" | "Unlit", "color": [r, g, b, a], "texture": "concrete",
//    "tiling": [x, y], "offset": [x, y], "mode": "Opaque" | "Cutout" | "Transparent",
//    "doubleSided": false, "emission": [r, g, b, a], "keywords": ["_EMISSION"],
//    "floats": {"_cutoff": 0.5}, "colors": {"_TintColor": [r, g, b, a]}}
// Textures are looked up in `catalog` by name. False and *error on bad JSON or an unknown texture.
bool LoadMaterial(const std::string& name, std::span<const uint8_t> json, AssetCatalog& catalog, std::string* error);

}  // namespace kv
