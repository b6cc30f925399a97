/*
 * Turns scene and prefab documents, written as JSON or CBOR, into trees of dormant objects. The
 * data is parsed and checked for shape, prefab uses are replaced by patched copies, the objects
 * are created a few at a time from a work stack, and component fields are read last, once the
 * objects they may refer to exist. Errors come in two kinds that share one list: malformed data
 * makes a scene refused, while a name that matches nothing is logged and the rest is built. The
 * provider builds a scene whole on its first load, remembers the verdict, and hands those same
 * objects to the scene that goes live. Adding a scene or prefab discards the remembered verdicts.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace kv {
namespace {

// Expand writes these keys into the root of an expanded prefab, and CreateNext reads them back to
// know where an instance starts and which file to name in messages. The leading \x01 matters:
// ReadObjectProperties skips keys that begin with it, so the marks are not reported as unknown
// properties.
constexpr const char* kPrefabRootMark = "\x01prefabRoot";
constexpr const char* kFileMark =
    "\x01"
    "file";  // split: "\x01f" would be one hex escape
// Expand starts at depth 0 and refuses a prefab use at depth 8, so eight prefabs can expand inside
// one another and the ninth is reported. This is what ends the expansion of a prefab that contains
// itself.
constexpr int kMaxPrefabDepth = 8;
// Bounds that keep hostile data from exhausting the stack or memory; real scenes stay far below.
constexpr int kMaxJsonDepth = 256;      // nested lists and objects in one file
// Root objects count as level 1. An object at level 100 is kept but loses its children. A prefab
// root takes the level of the instance it replaces.
constexpr int kMaxObjectDepth = 100;    // nested objects after prefab expansion
constexpr size_t kMaxObjects = 100000;  // objects in one scene after prefab expansion

// Builds the document in one pass, without exceptions (the web build has none): records where a
// parse failed and stops at a nesting deeper than kMaxJsonDepth, or at a binary list or object
// that declares more entries than the input has bytes (the document would throw on the size).
// A scene's text is read once when the scene is first built, so this pass is most of what
// parsing costs.
class LimitedDomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The parsed document goes straight into `out`, so `out` must outlive the builder. `inputSize`
    // is the whole input's byte count, which Fits uses as an upper bound for declared sizes.
    LimitedDomBuilder(Json& out, std::size_t inputSize)
        : dom_(out, /*allow_exceptions=*/false), inputSize_(inputSize) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return dom_.number_float(value, text); }
    bool string(string_t& value) { return dom_.string(value); }
    bool binary(binary_t& value) { return dom_.binary(value); }
    // The limits are tested before the document builder sees the size, because that is where it
    // would reserve or reject it. A false result stops the parse, so the depth already added by
    // Deeper needs no undoing.
    bool start_object(std::size_t size) { return Deeper() && Fits(size) && dom_.start_object(size); }
    bool key(string_t& value) { return dom_.key(value); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t size) { return Deeper() && Fits(size) && dom_.start_array(size); }
    bool end_array() { return --depth_, dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception&) {
        message = "syntax error at byte " + std::to_string(position) + " near '" + lastToken.substr(0, 20) + "'";
        return false;
    }

    std::string message;

private:
    // The 256th open list or object still passes and the 257th fails. The end_ callbacks take the
    // level off again, so siblings do not add up.
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        message = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    bool Fits(std::size_t size) {
        // An entry takes at least one byte, so an honest count cannot exceed the input: a 10-byte
        // file that declares 1000 entries is stopped here.
        if (size == static_cast<std::size_t>(-1) || size <= inputSize_) return true;  // -1: text, size unknown
        message =
            "a list or object of " + std::to_string(size) + " entries in " + std::to_string(inputSize_) + " bytes";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    std::size_t inputSize_;
};

// CBOR (the packed data's form of scenes and prefabs) begins with a map's initial byte, 0xA0 to
// 0xBF; JSON text never begins with a byte above 0x7F.
bool IsCborMap(const std::string& data) {
    // The mask keeps the top three bits, which hold the CBOR major type; 101 is a map. 0xBF & 0xE0
    // gives 0xA0 and matches, while '{' is 0x7B and gives 0x60, so it is read as JSON.
    return !data.empty() && (static_cast<unsigned char>(data[0]) & 0xE0) == 0xA0;
}

// A scene or prefab document from JSON text (comments allowed) or its CBOR form.
bool ParseJson(const std::string& text, Json& out, std::string& error) {
    out = Json();
    LimitedDomBuilder builder(out, text.size());
    const auto format =
        IsCborMap(text) ? nlohmann::detail::input_format_t::cbor : nlohmann::detail::input_format_t::json;
    if (!Json::sax_parse(text, &builder, format, /*strict=*/true, /*ignore_comments=*/true)) {
        error = builder.message.empty() ? "syntax error" : builder.message;
        // Drops whatever was built before the failure, so a caller never sees half a document.
        out = Json();
        return false;
    }
    return true;
}

// The string at `key`, or `fallback` when absent or not a string.
std::string StringAt(const Json& node, const char* key, std::string fallback = "") {
    // Lets callers pass a node whose kind has not been checked; a lookup by key needs an object.
    if (!node.is_object()) return fallback;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The member list at `key`, made a list if absent; null if present but not a list.
Json* ListAt(Json& node, const char* key) {
    // Creating the list here lets callers append without a separate case. The returned pointer
    // leads into `node` and lasts only until that entry is replaced or removed.
    if (!node.contains(key)) node[key] = Json::array();
    Json& list = node[key];
    return list.is_array() ? &list : nullptr;
}

// A node below `node` by the path rule of SceneObject::FindChild (longest child name first).
Json* FindNode(Json& node, std::string_view path) {
    // The empty path and "." both mean the node itself, so an override for "." changes the
    // prefab's root.
    if (path.empty() || path == ".") return &node;
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return nullptr;
    std::vector<std::pair<size_t, Json*>> candidates;
    for (Json& child : *children) {
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string()) continue;
        const std::string& name = child["name"].get_ref<const std::string&>();
        // A name matches only when it ends where the path ends or at a "/", so "Door" does not
        // match "Doorway". As names may contain "/", the path "A/B/C" can match both a child "A"
        // and a child "A/B".
        if (path.substr(0, name.size()) == name && (path.size() == name.size() || path[name.size()] == '/'))
            candidates.emplace_back(name.size(), &child);
    }
    // Longest first, as the path rule asks; the stable sort keeps document order among equal
    // names, so the first of them wins.
    std::stable_sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [length, child] : candidates) {
        if (length == path.size()) return child;
        // A dead end goes back to the next shorter candidate. For "A/B/C", "C" is looked up under
        // "A/B" first, and if that fails, "B/C" under "A".
        if (Json* found = FindNode(*child, path.substr(length + 1))) return found;
    }
    return nullptr;
}

// How messages name an object: its name, else what stands for it.
std::string DisplayName(const Json& node) {
    if (!node.is_object() || !node.contains("name")) return StringAt(node, "prefab", "?");
    return node["name"].is_string() ? node["name"].get<std::string>() : json::Text(node["name"]);
}

// "AudioSource[1]" addresses the second AudioSource of an object; "AudioSource" the first.
bool SplitIndexedType(const std::string& key, std::string& type, size_t& index) {
    type = key;
    index = 0;
    size_t open = key.find('[');
    if (open == std::string::npos) return true;
    // Requires the bracket to close the key and to hold at least one character. "AudioSource[1]"
    // has its bracket at 11 and length 14, so 13 > 13 is false and it passes; "AudioSource[]"
    // gives 13 > 12 and is refused.
    if (key.back() != ']' || open + 2 > key.size() - 1) return false;
    std::string digits = key.substr(open + 1, key.size() - open - 2);
    // At most four digits and nothing else, so std::stoul below can neither fail to parse nor
    // overflow.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    type = key.substr(0, open);
    index = std::stoul(digits);
    return true;
}

}  // namespace

// One build of one document, in phases: Parse expands the document in place, CreateNext makes
// objects and queues their components in pending_, and ReadFields fills them once all objects
// stand. stack_ and pending_ hold pointers into doc_, so nothing may restructure doc_ after Parse.
// An object of this class builds once; it does not rewind.
class JsonScenePreparation : public ScenePreparation {
public:
    JsonScenePreparation(JsonSceneProvider& provider, const JsonSceneProvider::Source& source, bool logErrors)
        : provider_(provider), source_(source), logErrors_(logErrors) {}

    // The first call only parses and reports 0.3; later calls create up to objectsPerStep_ objects
    // each. With 50 of 200 objects created the result is 0.3 + 0.7 * 0.25 = 0.475.
    float Step() override {
        if (!parsed_) {
            // Set before the work, so a parse that fails is not tried again by the next step.
            parsed_ = true;
            Guarded([&] { Parse(); });
            // A total of zero means the document was refused or lists no objects. Either way there
            // is nothing to create, and 1 ends the callers' loops.
            return total_ == 0 ? 1.0f : 0.3f;
        }
        int budget = provider_.objectsPerStep_;
        Guarded([&] {
            while (budget-- > 0 && !stack_.empty()) CreateNext();
        });
        // The end is judged by the empty stack and not by the computed fraction, which rounding
        // could leave short of 1. It also ends the build after Guarded has cleared the stack.
        if (stack_.empty()) return 1.0f;
        return 0.3f + 0.7f * float(created_) / float(std::max<size_t>(total_, 1));
    }

    // Builds the whole scene now, into a scene of its own that never goes live (no hook runs), so
    // that its errors are known before anything of it is shown; Instantiate then hands these very
    // objects over instead of building them again.
    void BuildAside(const std::string& name) {
        auto aside = std::make_unique<Scene>(name, -1);
        // aside_ is still null at this point, so this call takes the building branch of
        // Instantiate and not the hand-over branch.
        Instantiate(*aside);
        aside_ = std::move(aside);
    }

    void Instantiate(Scene& scene) override {
        if (aside_) {
            // The pointers are collected first because RemoveRoot changes the very list that
            // Roots() returns, which would break a loop running over it.
            std::vector<SceneObject*> roots;
            for (auto& root : aside_->Roots()) roots.push_back(root.get());
            for (SceneObject* root : roots) scene.AddRoot(aside_->RemoveRoot(root));
            aside_.reset();
            return;
        }
        while (Step() < 1.0f) {
        }
        // The scene must be known and must own the roots before any field is read:
        // Context::FindObject resolves paths through scene_->FindPath, and a field may name an
        // object that comes later in the document.
        scene_ = &scene;
        for (auto& root : roots_) scene.AddRoot(std::move(root));
        roots_.clear();
        Guarded([&] {
            for (auto& pending : pending_) ReadFields(pending);
        });
        pending_.clear();
    }

    // Builds the document's one object alone, outside any scene (a prefab instantiated at run time).
    std::unique_ptr<SceneObject> BuildAlone() {
        while (Step() < 1.0f) {
        }
        // Malformed data found so far yields no object, and neither does anything but a single
        // root. Names that match nothing do not count as malformed, so they leave the result
        // standing.
        if (roots_.size() != 1 || malformed_) return nullptr;
        std::unique_ptr<SceneObject> root = std::move(roots_.front());
        roots_.clear();
        // scene_ is null on this path, so only references that begin with "./", or are ".", can
        // resolve; other object paths find nothing.
        Guarded([&] {
            for (auto& pending : pending_) ReadFields(pending);
        });
        pending_.clear();
        return root;
    }

    const std::vector<std::string>& Errors() const { return errors_; }
    bool Malformed() const { return malformed_ > 0; }
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    // An object still to be created. `desc` points into doc_, `parent` is null for a root,
    // `prefabRoot` is the nearest enclosing prefab instance or null, `file` is what messages name,
    // and `underCanvas` tells that some ancestor has a Canvas.
    struct Work {
        const Json* desc;
        SceneObject* parent;
        SceneObject* prefabRoot;
        std::string file;
        bool underCanvas;
    };
    // A component that is attached but whose fields are unread. `desc` points at its entry in
    // doc_, or at kNoFields for one the loader added itself.
    struct PendingComponent {
        Component* component;
        const ComponentType* type;
        const Json* desc;
        SceneObject* object;
        SceneObject* prefabRoot;
        std::string file;
    };

    // Answers the questions a field reader asks while one component is filled. Error keeps the
    // scene loadable and Malformed refuses it, so a reader's choice between them decides the
    // scene's fate. ReadFields must set `field` before each read, as both messages quote it.
    class Context : public LoadContext {
    public:
        Context(JsonScenePreparation& prep, const PendingComponent& pending) : prep_(prep), pending_(pending) {}
        // "./A/B" starts at the prefab instance holding the reference, or outside prefabs at the
        // object holding it.
        SceneObject* FindObject(std::string_view path) override {
            if (path.substr(0, 2) == "./" || path == ".") {
                // Inside a prefab the base is the instance's root, whichever of its objects holds
                // the reference, so "./Door/Handle" looks up "Door/Handle" below that root and
                // each copy finds its own parts.
                SceneObject* base = pending_.prefabRoot ? pending_.prefabRoot : pending_.object;
                return path.size() > 2 ? base->FindChild(path.substr(2)) : base;
            }
            return prep_.scene_ ? prep_.scene_->FindPath(path) : nullptr;
        }
        Asset* FindAsset(const std::type_info& kind, std::string_view name) override {
            return prep_.provider_.catalog_ ? prep_.provider_.catalog_->Find(kind, name) : nullptr;
        }
        void Error(std::string message) override {
            prep_.Broken(pending_.file, pending_.object->Path(), pending_.type->name + "." + field + ": " + message);
        }
        void Malformed(std::string message) override {
            prep_.Report(pending_.file, pending_.object->Path(), pending_.type->name + "." + field + ": " + message);
        }
        std::string field;

    private:
        JsonScenePreparation& prep_;
        const PendingComponent& pending_;
    };

    // Data of the wrong kind or shape: the scene is refused.
    void Report(const std::string& file, const std::string& objectPath, const std::string& message,
                bool malformed = true) {
        std::string line = file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message;
        if (logErrors_) Log::Error(line);
        errors_.push_back(std::move(line));
        // Adds 1 or 0. errors_ collects both kinds of error, and this count alone decides refusal.
        malformed_ += malformed;
    }
    // Well-formed data naming what does not exist: logged, and the rest is built.
    void Broken(const std::string& file, const std::string& objectPath, const std::string& message) {
        Report(file, objectPath, message, false);
    }

    // The last line of defence: the checks below are meant to leave no JSON access that throws,
    // but if one slips through, the scene is refused with a diagnostic instead of ending the program.
    template <class F>
    void Guarded(F&& work) {
#if defined(__cpp_exceptions)
        try {
            work();
        } catch (const std::exception& e) {
            Report(source_.file, "", std::string("unreadable scene data (") + e.what() + ")");
            // With both queues empty, Step returns 1 at once and no field is read, so the loops
            // that drive the build end instead of going on with unreadable data.
            stack_.clear();
            pending_.clear();
        }
#else
        work();
#endif
    }

    // Fills doc_, expands it and queues the roots. An early return leaves total_ at zero and
    // stack_ empty, which Step reads as finished.
    void Parse() {
        std::string error;
        if (!ParseJson(source_.text, doc_, error)) {
            Report(source_.file, "", "not valid JSON: " + error);
            return;
        }
        if (!doc_.is_object()) {
            Report(source_.file, "", "a scene must be a JSON object");
            return;
        }
        if (doc_.contains("name") && !doc_["name"].is_string())
            Report(source_.file, "", "name: expected the scene's name as a string, found " + json::Text(doc_["name"]));
        for (auto& [key, value] : doc_.items())
            if (key != "name" && key != "objects") Broken(source_.file, "", "unknown scene property \"" + key + "\"");
        Json* objects = doc_.contains("objects") ? &doc_["objects"] : nullptr;
        if (!objects || !objects->is_array()) {
            Report(source_.file, "", "a scene needs an \"objects\" list");
            return;
        }
        // Expansion replaces whole nodes, so it must finish for all roots before the loop below
        // takes pointers to them.
        for (Json& o : *objects) Expand(o, source_.file, 0, 1, "");
        total_ = expanded_;
        // Pushed in reverse because the stack is popped from the back: roots A, B, C go in as C,
        // B, A and are created as A, B, C.
        for (auto it = objects->rbegin(); it != objects->rend(); ++it)
            stack_.push_back(Work{&*it, nullptr, nullptr, source_.file, false});
    }

    // Checks the shape of one object's own entries, reporting and dropping what cannot be read
    // so that nothing later meets a value of the wrong kind.
    void CheckShape(Json& node, const std::string& file, const std::string& here, bool prefabRoot = false) {
        if (node.contains("name") && !node["name"].is_string()) {
            Report(file, here, "name: expected a string, found " + json::Text(node["name"]));
            node["name"] = json::Text(node["name"]);  // later messages still name the object
        }
        if (node.contains("prefab") && !node["prefab"].is_string()) {
            Report(file, here, "prefab: expected a prefab name, found " + json::Text(node["prefab"]));
            node.erase("prefab");
        }
        if (node.contains("children") && !node["children"].is_array()) {
            Report(file, here, "\"children\" must be a list");
            node.erase("children");
        }
        // Read after a malformed "prefab" entry has been erased, so such a node is checked as a
        // plain object from here on.
        bool instance = node.contains("prefab");
        if (node.contains("components")) {
            Json& comps = node["components"];
            // Only an instance may write components as an object, since that form describes
            // changes to a prefab's components. A plain object has nothing to change and needs a
            // list.
            if (comps.is_object() && instance) {
                for (auto& [key, fields] : comps.items())
                    if (!fields.is_object()) {
                        Report(file, here, "components: \"" + key + "\" must map fields to values");
                        fields = Json::object();
                    }
            } else if (!comps.is_array()) {
                Report(file, here, "\"components\" must be a list");
                node.erase("components");
            } else {
                for (Json& c : comps)
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Report(file, here, "a component needs a \"type\", found " + json::Text(c));
                        c = Json::object({{"type", ""}});  // skipped when built: no such type
                    } else if (c["type"].get_ref<const std::string&>().empty()) {
                        // Reported here because CreateComponent passes over an empty type
                        // silently.
                        Report(file, here, "a component's \"type\" is empty");
                    }
            }
        }
        for (const char* key : {"overrides", "parameters"}) {
            // "parameters" has two places: on an instance it sets values, on a prefab's root it
            // declares defaults. "overrides" makes sense only on an instance.
            bool allowed = instance || (prefabRoot && key == std::string_view("parameters"));
            if (node.contains(key) && (!allowed || !node[key].is_object())) {
                Report(
                    file, here,
                    std::string("\"") + key + "\" " + (allowed ? "must be an object" : "belongs to a prefab instance"));
                node.erase(key);
            }
        }
    }

    // Replaces prefab uses by a copy of the prefab with the instance's parameters and changes
    // applied, checking every object's shape on the way.
    void Expand(Json& node, const std::string& file, int prefabDepth, int objectDepth, const std::string& where) {
        std::string here = (where.empty() ? "" : where + "/") + DisplayName(node);
        // Counted before anything else, so a prefab that multiplies itself is stopped during
        // expansion and not after the memory is spent.
        if (++expanded_ > kMaxObjects) {
            // Only the object that first crosses the limit is reported; the ones after it are cut
            // down silently.
            if (expanded_ == kMaxObjects + 1)
                Report(file, here, "more than " + std::to_string(kMaxObjects) + " objects in one scene");
            // Keeps just the name. Without children or a prefab the node cannot grow further, and
            // it can still be created.
            node = Json::object({{"name", StringAt(node, "name", "Object")}});
            return;
        }
        if (!node.is_object()) return;  // reported when built
        CheckShape(node, file, here);
        if (node.contains("prefab")) {
            std::string prefabName = node["prefab"].get<std::string>();
            auto it = provider_.prefabs_.find(prefabName);
            Json prefab;
            std::string error;
            if (it == provider_.prefabs_.end()) {
                Broken(file, here, "no prefab named \"" + prefabName + "\"");
            } else if (prefabDepth >= kMaxPrefabDepth) {
                Report(file, here, "prefabs nest too deep (a prefab that contains itself?)");
            } else if (!ParseJson(it->second.text, prefab, error) || !prefab.is_object()) {
                Report(it->second.file, "", "not a valid prefab: " + (error.empty() ? "not a JSON object" : error));
            } else {
                const std::string& prefabFile = it->second.file;
                CheckShape(prefab, prefabFile, "", /*prefabRoot=*/true);
                // Parameters go in before the instance's changes, so a "$" in the instance's own
                // text is not taken for a parameter of this prefab. Nested instances inside the
                // prefab do get the values, because they are still plain data at this point.
                ApplyParameters(prefab, node, prefabName, prefabFile, file, here);
                ApplyInstance(prefab, node, file, here);
                prefab[kPrefabRootMark] = true;
                prefab[kFileMark] = prefabFile;
                node = std::move(prefab);
                --expanded_;  // the instance is counted once, as the prefab's root
                // Runs again on the merged node, since it brings children and perhaps further
                // prefab uses. The prefab depth grows, while the object depth and `where` stay, as
                // the node keeps its place in the tree.
                Expand(node, prefabFile, prefabDepth + 1, objectDepth, where);
                return;
            }
            // Reached when the prefab could not be used. The node goes on as a plain object with
            // its name and children, so problems below it are still found.
            node.erase("prefab");
            node.erase("overrides");
            node.erase("parameters");
            // Components written as changes by type have no prefab to apply to; a list of whole
            // components is kept.
            if (node.contains("components") && !node["components"].is_array()) node.erase("components");
        }
        if (!node.contains("children")) return;
        if (objectDepth >= kMaxObjectDepth) {
            Report(file, here, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            node.erase("children");
            return;
        }
        for (Json& child : node["children"]) Expand(child, file, prefabDepth, objectDepth + 1, here);
    }

    // A prefab declares its parameters with defaults, {"parameters": {"digit": "0"}}; an instance
    // sets them, {"prefab": "Keypad Key", "parameters": {"digit": "6"}}. In the prefab a string
    // "$digit" becomes the value itself (of any kind), and "${digit}" inside a longer string its text.
    void ApplyParameters(Json& prefab, Json& instance, const std::string& prefabName, const std::string& prefabFile,
                         const std::string& file, const std::string& here) {
        Json values = Json::object();
        if (prefab.contains("parameters")) {
            if (prefab["parameters"].is_object()) values = prefab["parameters"];
            else Report(prefabFile, "", "\"parameters\" must map names to default values");
            // Removed because the declarations are not an object property and would be reported as
            // unknown when the object is created.
            prefab.erase("parameters");
        }
        if (instance.contains("parameters")) {
            for (auto& [key, value] : instance["parameters"].items()) {
                // Only declared names can be set, so a misspelled parameter is reported instead of
                // being ignored.
                if (!values.contains(key))
                    Broken(file, here, "prefab \"" + prefabName + "\" has no parameter \"" + key + "\"");
                else values[key] = value;
            }
        }
        if (!values.empty()) Substitute(prefab, values, prefabFile);
    }

    // Walks the values in place; the keys of objects are not substituted. An inserted value is not
    // searched again, so a parameter whose value contains "$" cannot start a chain.
    void Substitute(Json& node, const Json& values, const std::string& prefabFile) {
        if (node.is_object() || node.is_array()) {
            for (Json& child : node) Substitute(child, values, prefabFile);
            return;
        }
        if (!node.is_string()) return;
        const std::string& text = node.get_ref<const std::string&>();
        if (text.size() < 2 || text.find('$') == std::string::npos) return;
        // A string that is nothing but "$name" takes the value with its kind: with digit set to
        // the number 6, "$digit" becomes the number 6, not text. If the name is no parameter, the
        // string stays as written and nothing is reported.
        if (text[0] == '$' && text[1] != '{' && values.contains(text.substr(1))) {
            node = values[text.substr(1)];
            return;
        }
        std::string out;
        size_t at = 0;
        // `at` marks the end of what has been copied. For "Key ${digit}!" with digit "6", open is
        // 4 and close is 11, the name is the 5 characters from 6, out becomes "Key 6", at becomes
        // 12, and the "!" is added after the loop.
        for (size_t open; (open = text.find("${", at)) != std::string::npos;) {
            size_t close = text.find('}', open);
            // A "${" that is never closed is ordinary text; the rest of the string stays as it is.
            if (close == std::string::npos) break;
            std::string name = text.substr(open + 2, close - open - 2);
            out += text.substr(at, open - at);
            if (!values.contains(name)) {
                Broken(prefabFile, "", "unknown parameter \"" + name + "\" in " + json::Text(node));
                out += text.substr(open, close + 1 - open);
            } else {
                const Json& v = values[name];
                // Values that are not strings are written as compact JSON. The replace handler
                // substitutes invalid UTF-8, where the default one would throw.
                out += v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Json::error_handler_t::replace);
            }
            at = close + 1;
        }
        if (at == 0) return;
        node = out + text.substr(at);
    }

    // Merges an instance into the prefab's copy, the instance winning. Children are appended and
    // components patched; any other entry replaces the prefab's value whole. The instance's own
    // entries go first, so an override path can also reach children the instance added.
    void ApplyInstance(Json& prefab, const Json& instance, const std::string& file, const std::string& where) {
        for (auto& [key, value] : instance.items()) {
            if (key == "prefab" || key == "overrides" || key == "parameters") continue;
            if (key == "children") AppendChildren(prefab, value, file, where);
            else if (key == "components") PatchComponents(prefab, value, file, where);
            else prefab[key] = value;
        }
        if (!instance.contains("overrides")) return;
        for (auto& [path, patch] : instance["overrides"].items()) {
            // Nested prefabs are not expanded yet, so the path sees the objects written in this
            // prefab's document and those just added, but not what a nested prefab will bring.
            Json* target = FindNode(prefab, path);
            if (!target) {
                Broken(file, where, "override for \"" + path + "\": no such object in the prefab");
                continue;
            }
            if (!patch.is_object()) {
                Report(file, where, "override for \"" + path + "\": expected an object of changes");
                continue;
            }
            for (auto& [key, value] : patch.items()) {
                if (key == "components") PatchComponents(*target, value, file, where + "/" + path);
                else if (key == "children") AppendChildren(*target, value, file, where + "/" + path);
                else (*target)[key] = value;
            }
        }
    }

    void AppendChildren(Json& node, const Json& children, const std::string& file, const std::string& where) {
        Json* list = ListAt(node, "children");
        if (!list || !children.is_array()) {
            Report(file, where, "\"children\" must be a list");
            return;
        }
        // Copies go behind the existing children, so where names repeat, FindNode still finds the
        // prefab's own child first.
        for (const Json& c : children) list->push_back(c);
    }

    // {"Type": {field: value}} merges into the first component of that type, or adds one;
    // {"Type[1]": {...}} into the second, which must exist; a list appends whole components.
    void PatchComponents(Json& node, const Json& patch, const std::string& file, const std::string& where) {
        Json* list = ListAt(node, "components");
        if (!list) {
            Report(file, where, "\"components\" must be a list");
            return;
        }
        if (patch.is_array()) {
            for (const Json& c : patch) list->push_back(c);
            return;
        }
        if (!patch.is_object()) {
            Report(file, where, "\"components\" override must be an object or a list");
            return;
        }
        for (auto& [key, fields] : patch.items()) {
            std::string type;
            size_t index = 0;
            if (!SplitIndexedType(key, type, index)) {
                Report(file, where,
                       "components: \"" + key + "\" is not a type, or a type and an index like \"AudioSource[1]\"");
                continue;
            }
            Json* target = nullptr;
            size_t seen = 0;
            // `seen` counts only components of this type. For "AudioSource[1]" the first match
            // compares 0 with 1 and goes on, and the second compares 1 with 1 and is taken. If
            // none is taken, `seen` is the number the object has, which the message below uses.
            for (Json& c : *list)
                if (StringAt(c, "type") == type && seen++ == index) {
                    target = &c;
                    break;
                }
            // An explicit index never adds a component, not even "[0]"; only the bare type name
            // does.
            if (!target && key.find('[') != std::string::npos) {
                Broken(file, where,
                       "components: no " + key + " to change (the object has " + std::to_string(seen) + ")");
                continue;
            }
            if (!target) {
                list->push_back(Json{{"type", type}});
                // Taken after the push, which may move the list's elements.
                target = &list->back();
            }
            // Merged field by field, so fields the patch does not mention keep the prefab's
            // values.
            if (fields.is_object())
                for (auto& [k, v] : fields.items()) (*target)[k] = v;
        }
    }

    static bool HasComponent(const Json& d, const char* type) {
        if (!d.contains("components") || !d["components"].is_array()) return false;
        for (const Json& c : d["components"])
            if (StringAt(c, "type") == type) return true;
        return false;
    }

    // Creates one object with its components attached but their fields unread, links it to its
    // parent and queues its children. Parents are made before their children, so work.parent
    // points to an existing object, owned through roots_.
    void CreateNext() {
        Work work = stack_.back();
        stack_.pop_back();
        ++created_;
        const Json& d = *work.desc;
        std::string file = d.is_object() && d.contains(kFileMark) ? StringAt(d, kFileMark, work.file) : work.file;
        std::string name = StringAt(d, "name", "Object");
        auto object = std::make_unique<SceneObject>(name);
        SceneObject* raw = object.get();
        SceneObject* prefabRoot = d.is_object() && d.contains(kPrefabRootMark) ? raw : work.prefabRoot;
        // Put together from the parent's path because the object is linked to its parent only
        // further down.
        std::string path = work.parent ? work.parent->Path() + "/" + name : name;
        // The set is kept per parent, with null standing for the roots. A repeated name is only a
        // warning: the object is built, and the scene is not refused for it.
        if (!siblingNames_[work.parent].insert(name).second)
            warnings_.push_back(file + ": " + path + ": another object of the same parent is named \"" + name +
                                "\"; a path finds only the first");
        bool canvas = d.is_object() && HasComponent(d, "Canvas");
        if (!d.is_object()) {
            Report(file, path, "an object must be a JSON object, found " + json::Text(d));
        } else {
            if (!d.contains("name")) Report(file, path, "an object needs a \"name\"");
            ReadObjectProperties(d, *raw, file, path);
            // Interface nodes: the interface layer and a rectangle unless written otherwise.
            if ((work.underCanvas || canvas) && !d.contains("layer")) raw->SetLayer(Layers::kUI);
            // Added only below a canvas, not to the canvas object itself unless it lies under
            // another one. It goes through pending_ with no fields, so its sibling requirements
            // are checked like those of a written component.
            if (work.underCanvas && !HasComponent(d, "RectTransform"))
                if (const ComponentType* rect = ComponentRegistry::Find("RectTransform"))
                    pending_.push_back(
                        PendingComponent{raw->AttachDormant(rect->create()), rect, &kNoFields, raw, prefabRoot, file});
            if (d.contains("components"))
                for (const Json& c : d["components"]) CreateComponent(c, *raw, prefabRoot, file, path);
        }
        if (work.parent) {
            raw->parent_ = work.parent;
            // Ownership moves to the parent, but the object itself stays where it is, so `raw`
            // remains good for the children queued below and for the pending components.
            work.parent->children_.push_back(std::move(object));
        } else {
            roots_.push_back(std::move(object));
        }
        if (d.is_object() && d.contains("children")) {
            const Json& children = d["children"];
            // Reversed for the same reason as the roots. As children land on top of the stack, a
            // whole subtree is created before the next sibling, which gives depth-first document
            // order.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack_.push_back(Work{&*it, raw, prefabRoot, file, work.underCanvas || canvas});
        }
    }

    // Reads what belongs to the object itself. This can happen at creation because none of these
    // properties refers to another object, so the context's lookups just return null. Unlike in
    // Context, an Error here counts as malformed and refuses the scene.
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
        static const char* const kKnown[] = {"name",     "active", "tag",      "layer",     "position",
                                             "rotation", "scale",  "children", "components"};
        for (auto& [key, value] : d.items()) {
            if (key.empty() || key[0] == '\x01') continue;
            bool known = false;
            for (const char* k : kKnown) known = known || key == k;
            if (!known) Broken(file, path, "unknown object property \"" + key + "\"");
        }
        ctx.key = "active";
        if (d.contains("active")) {
            bool active = true;
            // Assigned only when the read succeeds, so after a bad value the object keeps its
            // default.
            if (FieldCodec<bool>::Read(d["active"], active, ctx)) o.activeSelf_ = active;
        }
        ctx.key = "tag";
        if (d.contains("tag")) {
            std::string tag;
            if (FieldCodec<std::string>::Read(d["tag"], tag, ctx)) o.SetTag(tag);
        }
        if (d.contains("layer")) {
            const Json& l = d["layer"];
            // A string is looked up by name; a number must be an integer from 0 to 31. Anything
            // else becomes -1, the same sign of failure the test below looks for.
            int layer = l.is_string() ? Layers::FromName(l.get<std::string>())
                        : l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31 ? l.get<int>()
                                                                                                       : -1;
            // The last argument separates the two kinds of error: a layer name that does not exist
            // is logged and the object built, while the number 32 is malformed and refuses the
            // scene.
            if (layer < 0)
                Report(file, path, "layer: expected a layer name or 0 to 31, found " + json::Text(l), !l.is_string());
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
        std::string typeName = StringAt(c, "type");
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            // An empty type says nothing here because CheckShape has already reported it, also
            // when it put the empty type in place of a broken entry.
            if (!typeName.empty()) Broken(file, path, "unknown component type \"" + typeName + "\"");
            return;
        }
        Component* component = o.AttachDormant(type->create());
        // Set here and skipped by ReadFields, as it is a member of the component base and not a
        // field of the registered type.
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) component->enabled_ = c["enabled"].get<bool>();
            else Report(file, path, typeName + ".enabled: expected true or false");
        }
        pending_.push_back(PendingComponent{component, type, &c, &o, prefabRoot, file});
    }

    // Must run after all objects are created and linked, since a value may refer to any of them. A
    // bad field does not stop the others, so one pass gathers all the component's errors.
    void ReadFields(const PendingComponent& p) {
        Context ctx(*this, p);
        for (auto& [key, value] : p.desc->items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = p.type->FindField(key);
            ctx.field = key;
            if (!field) {
                ctx.Error("no such field");  // a renamed field: a broken name, not a bad value
                continue;
            }
            field->Read(p.type->self(p.component), value, ctx);
        }
        // By now the siblings are attached, including those later in the list, so the order in
        // which components are written does not matter. A missing one is reported without refusing
        // the scene.
        for (const SiblingRequirement& needed : p.type->requirements)
            if (!needed.present(*p.object))
                Broken(p.file, p.object->Path(), p.type->name + ": needs " + needed.typeName() + " on the same object");
    }

    // Shared and long-lived because PendingComponent keeps a pointer to its description; a
    // temporary would be gone by the time ReadFields runs.
    static inline const Json kNoFields = Json::object();

    JsonSceneProvider& provider_;
    // A copy, so the build does not depend on the provider's entry or the caller's variable
    // staying in place.
    JsonSceneProvider::Source source_;
    bool logErrors_;
    bool parsed_ = false;
    Json doc_;
    std::vector<Work> stack_;
    // expanded_ counts during Parse and becomes total_, the fixed denominator of the progress;
    // created_ counts the objects made since.
    size_t total_ = 0, created_ = 0, expanded_ = 0;
    // Owns the unfinished trees until Instantiate or BuildAlone passes them on; a build that is
    // abandoned destroys them with itself.
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<PendingComponent> pending_;
    std::map<SceneObject*, std::set<std::string>> siblingNames_;
    std::vector<std::string> errors_;
    int malformed_ = 0;
    std::vector<std::string> warnings_;
    // Null until Instantiate sets it, and for the whole of BuildAlone.
    Scene* scene_ = nullptr;
    std::unique_ptr<Scene> aside_;  // the objects built by BuildAside, until Instantiate takes them
};

void JsonSceneProvider::AddScene(const std::string& name, std::string text, std::string file) {
    scenes_[name] = Source{std::move(text), std::move(file)};
    verdicts_.clear();
}

void JsonSceneProvider::AddPrefab(const std::string& name, std::string text, std::string file) {
    prefabs_[name] = Source{std::move(text), std::move(file)};
    // Any scene may use the prefab, directly or through another one, so all verdicts go and the
    // next load of each scene checks it afresh.
    verdicts_.clear();
}

std::vector<std::string> JsonSceneProvider::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, source] : scenes_) names.push_back(name);
    return names;
}

namespace {

// A scene with a million broken objects must not write a million lines: the first ones show
// what is wrong, a count the rest.
void LogBounded(const std::vector<std::string>& problems) {
    const size_t listed = std::min(problems.size(), JsonSceneProvider::kMaxLoggedErrors);
    for (size_t i = 0; i < listed; ++i) Log::Error(problems[i]);
    if (problems.size() > listed)
        Log::Error("... and " + std::to_string(problems.size() - listed) + " more errors in this scene");
}

}  // namespace

// A scene has no verdict before its first build, an empty one once accepted, and its list of
// errors once refused. A refused scene is answered from that list without being parsed again. The
// result is null for an unknown name and for a refused scene.
std::unique_ptr<ScenePreparation> JsonSceneProvider::Prepare(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return nullptr;
    auto verdict = verdicts_.find(name);
    // An accepted scene needs no trial build, so later loads get a fresh preparation that works
    // step by step and logs its errors as it meets them.
    if (verdict != verdicts_.end() && verdict->second.empty())
        return std::make_unique<JsonScenePreparation>(*this, it->second, true);
    std::unique_ptr<JsonScenePreparation> first;
    if (verdict == verdicts_.end()) {
        // The first load builds the scene whole before anything of it goes live: malformed data
        // refuses it, and a good build is the one the scene gets (its text is parsed once).
        first = std::make_unique<JsonScenePreparation>(*this, it->second, false);
        first->BuildAside(name);
        // Only malformed data is remembered. A scene whose errors are all names that match nothing
        // gets an empty verdict, so it counts as accepted.
        verdict = verdicts_.emplace(name, first->Malformed() ? first->Errors() : std::vector<std::string>{}).first;
    }
    if (!verdict->second.empty()) {
        Log::Error(it->second.file + ": scene \"" + name + "\" refused: its data is malformed");
        LogBounded(verdict->second);
        return nullptr;
    }
    // Well-formed data that names something absent: logged as a later build would log it.
    LogBounded(first->Errors());
    // `first` is set whenever this point is reached: a scene with an earlier verdict has already
    // returned, either accepted or refused. Its objects are complete, and Instantiate only moves
    // them.
    return first;
}

std::unique_ptr<SceneObject> JsonSceneProvider::BuildPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return nullptr;
    // Wraps the name in a scene document with one instance, {"objects": [{"prefab": name}]}, so
    // the prefab takes the same path of expansion and checks as in a scene. Messages name the
    // prefab's own file.
    Source source{Json{{"objects", Json::array({Json{{"prefab", name}}})}}.dump(), it->second.file};
    JsonScenePreparation prep(*this, source, true);
    return prep.BuildAlone();
}

// A dry run that returns all errors of both kinds and logs none of them; an empty list means none
// were found. It neither reads nor changes the verdicts, and the objects it builds are destroyed
// on return.
std::vector<std::string> JsonSceneProvider::Check(const std::string& name, std::vector<std::string>* warnings) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return {"no scene named \"" + name + "\""};
    JsonScenePreparation prep(*this, it->second, false);
    Scene scratch(name, -1);  // never live: no hook runs
    prep.Instantiate(scratch);
    if (warnings) *warnings = prep.Warnings();
    return prep.Errors();
}

}  // namespace kv
