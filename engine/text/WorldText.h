// WorldText: text drawn in the scene on its object's x-y plane, readable when looked at along
// the object's forward (+z). Alpha-blended with the transparent objects, unlit, fogged.
//
// Local units: one font-size unit is 0.1 world units (a font size of 10 makes letters one unit
// tall), and the layout rectangle `rectSize` (world units before the object's scale) is centred
// on the object. Per-character corners (Layout().characters) are in this local space; the
// object's transform (TransformPoint) takes them to the world.
//
// Scene data: {"type": "WorldText", "text": "...", "font": "Play-Bold", "fontSize": 36,
//              "color": [1, 1, 1, 1], "alignH": 1, "alignV": 1, "rectSize": [20, 5], "wrap": true}
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/ITextLabel.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace kv {

class WorldText : public Component, public WorldQuadSource, public ITextLabel {
public:
    static constexpr float kUnitsPerFontSize = 0.1f;

    std::string text;
    Font* font = nullptr;
    float fontSize = 36;
    Color color{1};
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    Vec2 rectSize{20, 5};
    bool wrap = true;

    static void Describe(Fields<WorldText>& f);

    const std::string& Text() const { return text; }
    void SetText(std::string value) override { text = std::move(value); }
    const std::string& GetText() const override { return text; }
    void SetColor(Color value) override { color = value; }
    Color GetColor() const override { return color; }
    // Brings the layout up to date with the current fields (cheap when nothing changed).
    void ForceMeshUpdate();
    // The current layout, in local units (updated first).
    const TextLayout& Layout();

    void OnEnable() override;
    void OnDisable() override;
    void EmitWorldQuads(std::vector<WorldQuad>& out) override;

private:
    TextStyle Style() const;
    // The text's size on screen in pixels per em, from its distance to the camera (the glyphs are
    // baked near that size); the largest bake when no camera draws.
    float PixelsPerEm(const Mat4& toWorld) const;
    TextLayout layout_;
    std::string laidText_;
    TextStyle laidStyle_;
    Vec2 laidRect_{-1};
};

// Registers WorldText (idempotent).
void RegisterTextComponents();

}  // namespace kv
