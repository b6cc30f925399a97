#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

namespace kv {
namespace {

constexpr const char* kPrefabRootMark = "\x01prefabRoot";
constexpr const char* kFileMark = "\x01" "file";  // split: "\x01f" would be one hex escape
constexpr int kMaxPrefabDepth = 8;

// Records where a parse failed, without exceptions (the web build has none).
struct ErrorFinder : nlohmann::json_sax<Json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception&) override {
        message = "syntax error at byte " + std::to_string(position) + " near '" + lastToken.substr(0, 20) + "'";
        return false;
    }
};

bool ParseJson(const std::string& text, Json& out, std::string& error) {
    out = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!out.is_discarded()) return true;
    ErrorFinder finder;
    Json::sax_parse(text, &finder, nlohmann::detail::input_format_t::json, true, true);
    error = finder.message.empty() ? "syntax error" : finder.message;
    return false;
}

Json* FindNode(Json& node, std::string_view path) {
    if (path.empty() || path == ".") return &node;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    Json* children = node.contains("children") && node["children"].is_array() ? &node["children"] : nullptr;
    if (!children) return nullptr;
    for (Json& child : *children) {
        if (!child.is_object() || !child.contains("name") || child["name"] != head) continue;
        if (slash == std::string_view::npos) return &child;
        if (Json* found = FindNode(child, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace

class JsonScenePreparation : public ScenePreparation {
public:
    JsonScenePreparation(JsonSceneProvider& provider, const JsonSceneProvider::Source& source, bool logErrors)
        : provider_(provider), source_(source), logErrors_(logErrors) {}

    float Step() override {
        if (!parsed_) {
            parsed_ = true;
            Parse();
            return total_ == 0 ? 1.0f : 0.3f;
        }
        int budget = provider_.objectsPerStep_;
        while (budget-- > 0 && !stack_.empty()) CreateNext();
        if (stack_.empty()) return 1.0f;
        return 0.3f + 0.7f * float(created_) / float(std::max<size_t>(total_, 1));
    }

    void Instantiate(Scene& scene) override {
        while (Step() < 1.0f) {
        }
        scene_ = &scene;
        for (auto& root : roots_) scene.AddRoot(std::move(root));
        roots_.clear();
        for (auto& pending : pending_) ReadFields(pending);
        pending_.clear();
    }

    const std::vector<std::string>& Errors() const { return errors_; }

private:
    struct Work {
        const Json* desc;
        SceneObject* parent;
        SceneObject* prefabRoot;
        std::string file;
    };
    struct PendingComponent {
        Component* component;
        const ComponentType* type;
        const Json* desc;
        SceneObject* object;
        SceneObject* prefabRoot;
        std::string file;
    };

    class Context : public LoadContext {
    public:
        Context(JsonScenePreparation& prep, const PendingComponent& pending) : prep_(prep), pending_(pending) {}
        SceneObject* FindObject(std::string_view path) override {
            if (path.substr(0, 2) == "./" || path == ".") {
                SceneObject* base = pending_.prefabRoot;
                if (!base) return prep_.scene_->FindPath(path.size() > 2 ? path.substr(2) : "");
                return base->FindChild(path.size() > 2 ? path.substr(2) : "");
            }
            return prep_.scene_->FindPath(path);
        }
        Asset* FindAsset(const std::type_info& kind, std::string_view name) override {
            return prep_.provider_.catalog_ ? prep_.provider_.catalog_->Find(kind, name) : nullptr;
        }
        void Error(std::string message) override {
            prep_.Report(pending_.file, pending_.object->Path(), pending_.type->name + "." + field + ": " + message);
        }
        std::string field;

    private:
        JsonScenePreparation& prep_;
        const PendingComponent& pending_;
    };

    void Report(const std::string& file, const std::string& objectPath, const std::string& message) {
        std::string line = file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message;
        if (logErrors_) Log::Error(line);
        errors_.push_back(std::move(line));
    }

    void Parse() {
        std::string error;
        if (!ParseJson(source_.text, doc_, error)) {
            Report(source_.file, "", "not valid JSON: " + error);
            return;
        }
        Json* objects = doc_.is_object() && doc_.contains("objects") ? &doc_["objects"] : nullptr;
        if (!objects || !objects->is_array()) {
            Report(source_.file, "", "a scene needs an \"objects\" list");
            return;
        }
        for (Json& o : *objects) Expand(o, source_.file, 0, "");
        for (auto it = objects->rbegin(); it != objects->rend(); ++it)
            stack_.push_back(Work{&*it, nullptr, nullptr, source_.file});
        total_ = Count(*objects);
    }

    static size_t Count(const Json& list) {
        size_t n = 0;
        for (const Json& o : list) {
            ++n;
            if (o.is_object() && o.contains("children") && o["children"].is_array()) n += Count(o["children"]);
        }
        return n;
    }

    // Replaces prefab uses by a copy of the prefab with the instance's changes applied.
    void Expand(Json& node, const std::string& file, int depth, const std::string& where) {
        if (!node.is_object()) return;
        std::string here = where.empty() ? node.value("name", "?") : where + "/" + node.value("name", "?");
        if (node.contains("prefab")) {
            std::string prefabName = node["prefab"].is_string() ? node["prefab"].get<std::string>() : "";
            auto it = provider_.prefabs_.find(prefabName);
            if (it == provider_.prefabs_.end() || depth >= kMaxPrefabDepth) {
                Report(file, here,
                       depth >= kMaxPrefabDepth ? "prefabs nest too deep (a prefab that contains itself?)"
                                                : "no prefab named \"" + prefabName + "\"");
                node.erase("prefab");
            } else {
                Json prefab;
                std::string error;
                if (!ParseJson(it->second.text, prefab, error) || !prefab.is_object()) {
                    Report(it->second.file, "", "not a valid prefab: " + error);
                    node.erase("prefab");
                } else {
                    ApplyInstance(prefab, node, file, here);
                    prefab[kPrefabRootMark] = true;
                    prefab[kFileMark] = it->second.file;
                    node = std::move(prefab);
                    Expand(node, it->second.file, depth + 1, where);
                    return;
                }
            }
        }
        if (node.contains("children") && node["children"].is_array())
            for (Json& child : node["children"]) Expand(child, file, depth, here);
    }

    void ApplyInstance(Json& prefab, const Json& instance, const std::string& file, const std::string& where) {
        for (auto& [key, value] : instance.items()) {
            if (key == "prefab" || key == "overrides") continue;
            if (key == "children") {
                if (!prefab.contains("children")) prefab["children"] = Json::array();
                for (const Json& c : value) prefab["children"].push_back(c);
            } else if (key == "components") {
                PatchComponents(prefab, value, file, where);
            } else {
                prefab[key] = value;
            }
        }
        if (!instance.contains("overrides")) return;
        const Json& overrides = instance["overrides"];
        if (!overrides.is_object()) {
            Report(file, where, "\"overrides\" must map paths to changes");
            return;
        }
        for (auto& [path, patch] : overrides.items()) {
            Json* target = FindNode(prefab, path);
            if (!target || !patch.is_object()) {
                Report(file, where, "override for \"" + path + "\": no such object in the prefab");
                continue;
            }
            for (auto& [key, value] : patch.items()) {
                if (key == "components") PatchComponents(*target, value, file, where + "/" + path);
                else if (key == "children") {
                    if (!target->contains("children")) (*target)["children"] = Json::array();
                    for (const Json& c : value) (*target)["children"].push_back(c);
                } else (*target)[key] = value;
            }
        }
    }

    // {"Type": {field: value}} merges into the first component of that type, or adds one;
    // a list appends whole components.
    void PatchComponents(Json& node, const Json& patch, const std::string& file, const std::string& where) {
        if (!node.contains("components")) node["components"] = Json::array();
        Json& list = node["components"];
        if (patch.is_array()) {
            for (const Json& c : patch) list.push_back(c);
            return;
        }
        if (!patch.is_object()) {
            Report(file, where, "\"components\" override must be an object or a list");
            return;
        }
        for (auto& [type, fields] : patch.items()) {
            Json* target = nullptr;
            for (Json& c : list)
                if (c.is_object() && c.value("type", "") == type) {
                    target = &c;
                    break;
                }
            if (!target) {
                list.push_back(Json{{"type", type}});
                target = &list.back();
            }
            if (fields.is_object())
                for (auto& [k, v] : fields.items()) (*target)[k] = v;
        }
    }

    void CreateNext() {
        Work work = stack_.back();
        stack_.pop_back();
        ++created_;
        const Json& d = *work.desc;
        std::string file = d.contains(kFileMark) ? d[kFileMark].get<std::string>() : work.file;
        std::string name = "Object";
        if (d.is_object() && d.contains("name") && d["name"].is_string()) name = d["name"].get<std::string>();
        auto object = std::make_unique<SceneObject>(name);
        SceneObject* raw = object.get();
        SceneObject* prefabRoot = d.is_object() && d.contains(kPrefabRootMark) ? raw : work.prefabRoot;
        std::string path = work.parent ? work.parent->Path() + "/" + name : name;
        if (!d.is_object()) {
            Report(file, path, "an object must be a JSON object");
        } else {
            if (!d.contains("name") || !d["name"].is_string()) Report(file, path, "an object needs a \"name\"");
            ReadObjectProperties(d, *raw, file, path);
            if (d.contains("components")) {
                const Json& comps = d["components"];
                if (!comps.is_array()) Report(file, path, "\"components\" must be a list");
                else
                    for (const Json& c : comps) CreateComponent(c, *raw, prefabRoot, file, path);
            }
        }
        if (work.parent) {
            raw->parent_ = work.parent;
            work.parent->children_.push_back(std::move(object));
        } else {
            roots_.push_back(std::move(object));
        }
        if (d.is_object() && d.contains("children")) {
            const Json& children = d["children"];
            if (!children.is_array()) {
                Report(file, path, "\"children\" must be a list");
                return;
            }
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack_.push_back(Work{&*it, raw, prefabRoot, file});
        }
    }

    void ReadObjectProperties(const Json& d, SceneObject& o, const std::string& file, const std::string& path) {
        struct PropertyContext : LoadContext {
            JsonScenePreparation& prep;
            const std::string& file;
            const std::string& path;
            std::string key;
            PropertyContext(JsonScenePreparation& p, const std::string& f, const std::string& pa)
                : prep(p), file(f), path(pa) {}
            SceneObject* FindObject(std::string_view) override { return nullptr; }
            Asset* FindAsset(const std::type_info&, std::string_view) override { return nullptr; }
            void Error(std::string message) override { prep.Report(file, path, key + ": " + message); }
        } ctx(*this, file, path);
        static const char* const kKnown[] = {"name",  "active",   "tag",        "layer",    "position", "rotation",
                                             "scale", "children", "components", "prefab",   "overrides"};
        for (auto& [key, value] : d.items()) {
            if (key.empty() || key[0] == '\x01') continue;
            bool known = false;
            for (const char* k : kKnown) known = known || key == k;
            if (!known) Report(file, path, "unknown object property \"" + key + "\"");
        }
        ctx.key = "active";
        if (d.contains("active")) {
            bool active = true;
            if (FieldCodec<bool>::Read(d["active"], active, ctx)) o.activeSelf_ = active;
        }
        ctx.key = "tag";
        if (d.contains("tag")) {
            std::string tag;
            if (FieldCodec<std::string>::Read(d["tag"], tag, ctx)) o.SetTag(tag);
        }
        if (d.contains("layer")) {
            const Json& l = d["layer"];
            int layer = l.is_string() ? Layers::FromName(l.get<std::string>()) : l.is_number_integer() ? l.get<int>() : -1;
            if (layer < 0 || layer > 31) Report(file, path, "layer: expected a layer name or 0 to 31, found " + l.dump());
            else o.SetLayer(layer);
        }
        Transform& t = o.GetTransform();
        ctx.key = "position";
        Vec3 v;
        if (d.contains("position") && FieldCodec<Vec3>::Read(d["position"], v, ctx)) t.SetLocalPosition(v);
        ctx.key = "rotation";
        Quat q;
        if (d.contains("rotation") && FieldCodec<Quat>::Read(d["rotation"], q, ctx)) t.SetLocalRotation(q);
        ctx.key = "scale";
        if (d.contains("scale") && FieldCodec<Vec3>::Read(d["scale"], v, ctx)) t.SetLocalScale(v);
    }

    void CreateComponent(const Json& c, SceneObject& o, SceneObject* prefabRoot, const std::string& file,
                         const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Report(file, path, "a component needs a \"type\"");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Report(file, path, "unknown component type \"" + typeName + "\"");
            return;
        }
        Component* component = o.AttachDormant(type->create());
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) component->enabled_ = c["enabled"].get<bool>();
            else Report(file, path, typeName + ".enabled: expected true or false");
        }
        pending_.push_back(PendingComponent{component, type, &c, &o, prefabRoot, file});
    }

    void ReadFields(const PendingComponent& p) {
        Context ctx(*this, p);
        for (auto& [key, value] : p.desc->items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = p.type->FindField(key);
            ctx.field = key;
            if (!field) {
                ctx.Error("no such field");
                continue;
            }
            field->read(p.type->self(p.component), value, ctx);
        }
    }

    JsonSceneProvider& provider_;
    JsonSceneProvider::Source source_;
    bool logErrors_;
    bool parsed_ = false;
    Json doc_;
    std::vector<Work> stack_;
    size_t total_ = 0, created_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<PendingComponent> pending_;
    std::vector<std::string> errors_;
    Scene* scene_ = nullptr;
};

void JsonSceneProvider::AddScene(const std::string& name, std::string text, std::string file) {
    scenes_[name] = Source{std::move(text), std::move(file)};
}

void JsonSceneProvider::AddPrefab(const std::string& name, std::string text, std::string file) {
    prefabs_[name] = Source{std::move(text), std::move(file)};
}

std::vector<std::string> JsonSceneProvider::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, source] : scenes_) names.push_back(name);
    return names;
}

std::unique_ptr<ScenePreparation> JsonSceneProvider::Prepare(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return nullptr;
    return std::make_unique<JsonScenePreparation>(*this, it->second, true);
}

std::unique_ptr<SceneObject> JsonSceneProvider::BuildPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return nullptr;
    // A one-object scene that uses the prefab, built aside; its root is the instance.
    Json use = Json::object({{"objects", Json::array({Json::object({{"prefab", name}})})}});
    JsonScenePreparation prep(*this, Source{use.dump(), it->second.file}, true);
    Scene scratch(name, -1);  // never live: no hook runs
    prep.Instantiate(scratch);
    if (scratch.Roots().empty()) return nullptr;
    return scratch.RemoveRoot(scratch.Roots().front().get());
}

std::vector<std::string> JsonSceneProvider::Check(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return {"no scene named \"" + name + "\""};
    JsonScenePreparation prep(*this, it->second, false);
    Scene scratch(name, -1);  // never live: no hook runs
    prep.Instantiate(scratch);
    return prep.Errors();
}

}  // namespace kv
