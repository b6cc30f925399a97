/*
 * Stores a surface's named parameters and keywords, and builds materials from JSON into the asset
 * catalog. Colours and floats live in separate maps, where the presence of an entry is what
 * declares a parameter. The main colour is also a plain member, which SetColor keeps in step with
 * its map entry. LoadMaterial fills a new material through the same setters and hands it to the
 * catalog only once every key has been accepted.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

namespace kv {

Material::Material(bool unlitShader) : unlit(unlitShader) {
    // HasProperty looks only in the maps, so the main colour needs an entry here besides its
    // member.
    colors_["_Color"] = Color{1};
    if (!unlit) colors_[kEmissionColor] = Color{0, 0, 0, 1};
}

// The maps and keywords are copied by value, but the texture is a plain pointer, so both materials
// refer to the same Texture.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(*this);
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.find(name) != colors_.end() || floats_.find(name) != floats_.end();
}

void Material::SetColor(std::string_view name, Color value) {
    if (name == "_Color") color = value;
    colors_[std::string(name)] = value;
}

Color Material::GetColor(std::string_view name) const {
    // Code may assign the public member directly, without touching the map, so the member is the
    // one to read.
    if (name == "_Color") return color;
    auto it = colors_.find(name);
    // The fallback has alpha 0, unlike the black with alpha 1 that Emission gives while its
    // keyword is off.
    return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
void Material::DisableKeyword(std::string_view keyword) {
    // Looking up first lets a string_view serve as the key without building a string; a keyword
    // that is not set is simply ignored.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

Color Material::Emission() const {
    if (!IsKeywordEnabled(kEmissionKeyword)) return Color{0, 0, 0, 1};
    return GetColor(kEmissionColor);
}

float Material::AlphaCutoff() const {
    // Looked up directly because GetFloat's 0 for a missing entry could not be told from a
    // declared 0. A declared cutoff wins in every render mode, Opaque included.
    auto it = floats_.find(kCutoff);
    if (it != floats_.end()) return it->second;
    return renderMode == RenderMode::Cutout ? 0.5f : -1.0f;
}

namespace {
// Values are not clamped, so components above 1 pass through. A failure part way can leave `out`
// half written; the callers give up at once and drop it. [1, 0.5, 0] becomes (1, 0.5, 0, 1).
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    if (j.size() == 3) out.a = 1;
    return true;
}
bool ReadVec2(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = Vec2{j[0].get<float>(), j[1].get<float>()};
    return true;
}
}  // namespace

// Textures must already be in the catalog when this runs. Each failure returns before the final
// Add, so a rejected material leaves nothing behind in the catalog.
bool LoadMaterial(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "material \"" + name + "\": " + why;
        return false;
    };
    // The last two arguments turn off exceptions, so bad input comes back as a discarded value,
    // and allow comments in the JSON.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    bool unlit = false;
    // Read ahead of the other keys because the constructor needs it to decide which parameters to
    // declare.
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) return fail("\"shader\" must be a string");
        std::string shader = it->get<std::string>();
        if (shader != "Standard" && shader != "Unlit") return fail("unknown shader \"" + shader + "\"");
        unlit = shader == "Unlit";
    }
    auto m = std::make_unique<Material>(unlit);
    m->SetName(name);
    // The JSON library iterates an object's keys in sorted order, not file order. "color" is
    // therefore applied before "colors", whose "_Color" entry would win, while "emission" comes
    // after "colors" and overrides its "_EmissionColor".
    for (auto& [key, value] : j.items()) {
        if (key == "shader") continue;
        if (key == "color") {
            Color c;
            if (!ReadColor(value, c)) return fail("\"color\" must be [r, g, b] or [r, g, b, a]");
            m->SetColor("_Color", c);
        } else if (key == "texture") {
            // An explicit null means the same as leaving the key out: no texture.
            if (value.is_null()) continue;
            if (!value.is_string()) return fail("\"texture\" must be a name");
            m->mainTexture = catalog.Find<Texture>(value.get<std::string>());
            if (!m->mainTexture) return fail("no texture named \"" + value.get<std::string>() + "\"");
        } else if (key == "tiling") {
            if (!ReadVec2(value, m->mainTextureScale)) return fail("\"tiling\" must be [x, y]");
        } else if (key == "offset") {
            if (!ReadVec2(value, m->mainTextureOffset)) return fail("\"offset\" must be [x, y]");
        } else if (key == "mode") {
            std::string mode = value.is_string() ? value.get<std::string>() : "";
            if (mode == "Opaque") m->renderMode = RenderMode::Opaque;
            else if (mode == "Cutout") m->renderMode = RenderMode::Cutout;
            else if (mode == "Transparent") m->renderMode = RenderMode::Transparent;
            else return fail("\"mode\" must be Opaque, Cutout or Transparent");
        } else if (key == "doubleSided") {
            if (!value.is_boolean()) return fail("\"doubleSided\" must be true or false");
            m->doubleSided = value.get<bool>();
        } else if (key == "emission") {
            Color c;
            if (!ReadColor(value, c)) return fail("\"emission\" must be a colour");
            // This sets only the colour. Emission() stays black unless "_EMISSION" is also listed
            // under "keywords".
            m->SetColor(Material::kEmissionColor, c);
        } else if (key == "keywords") {
            if (!value.is_array()) return fail("\"keywords\" must be a list");
            for (auto& k : value) {
                if (!k.is_string()) return fail("keywords must be strings");
                m->EnableKeyword(k.get<std::string>());
            }
        } else if (key == "floats") {
            if (!value.is_object()) return fail("\"floats\" must be an object");
            for (auto& [fname, f] : value.items()) {
                if (!f.is_number()) return fail("float \"" + fname + "\" must be a number");
                m->SetFloat(fname, f.get<float>());
            }
        } else if (key == "colors") {
            if (!value.is_object()) return fail("\"colors\" must be an object");
            for (auto& [cname, c] : value.items()) {
                Color col;
                if (!ReadColor(c, col)) return fail("colour \"" + cname + "\" must be a colour");
                m->SetColor(cname, col);
            }
        } else {
            // Refusing unknown keys makes a misspelling such as "colour" an error instead of a
            // silently ignored setting.
            return fail("unknown key \"" + key + "\"");
        }
    }
    catalog.Add(std::move(m));
    return true;
}

}  // namespace kv
