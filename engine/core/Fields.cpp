/*
 * Converts component fields between scene JSON and typed values, and holds the lookups this rests
 * on: component types by name or class, assets by kind and name, and the operations events may
 * call. Read reports through ctx.Malformed a value the field cannot take, and through ctx.Error a
 * name that resolves to nothing. Dump gives text for people, JsonText gives JSON. Wired calls are
 * checked against the registry as they are read, so component types must be registered before
 * scene data that names them; InvokePersistent looks target and operation up again on each call.
 */
#include "engine/core/Fields.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace kv {

// --------------------------------------------------------------------------------------- json access

namespace json {
bool IsNull(const Json& j) { return j.is_null(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsString(const Json& j) { return j.is_string(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t index) { return j.at(index); }
// Null means the key is absent or j is not an object. A key whose value is JSON null still gives a
// non-null pointer, so callers can tell the two apart. The pointer leads into j and lives no
// longer than it.
const Json* Member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}
// A short form for messages: text over 80 bytes is cut to 77 plus three dots. The replace handler
// swaps invalid UTF-8 for a substitute character, where the default handler would throw in the
// middle of reporting an error.
std::string Text(const Json& j) {
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}
bool GetString(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
bool GetNumber(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}
}  // namespace json

// ------------------------------------------------------------------------------------------- codecs

namespace {

// Whole values below 1e9 print without a fraction or exponent, so 3.0 gives "3"; others get six
// significant digits, so 0.1f gives "0.1" and not its longer double expansion. The size limit also
// keeps infinity and huge values away from the integer cast.
std::string FormatFloat(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Fills out element by element, so a failure part way leaves it half written. Callers therefore
// pass a local array and copy it to the field only on success.
template <int N>
bool ReadFloats(const Json& j, float (&out)[N], LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) {
        ctx.Malformed(std::string("expected ") + what + " (a list of " + std::to_string(N) + " numbers), found " +
                      json::Text(j));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Malformed(std::string("expected numbers in ") + what + ", found " + json::Text(j));
            return false;
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// JSON has no NaN or infinity; they read back as null (and then as a type error, not a crash).
std::string JsonNumber(double v) { return std::isfinite(v) ? FormatFloat(v) : "null"; }

std::string JsonFloats(const float* v, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + JsonNumber(v[i]);
    return s + "]";
}

std::string DumpFloats(const float* v, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + FormatFloat(v[i]);
    return s + ")";
}

// Returns -1 for anything but a hex digit, which the colour reader uses to reject the whole
// string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Malformed("expected true or false, found " + json::Text(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}
std::string FieldCodec<bool>::Dump(const bool& v) { return v ? "true" : "false"; }
std::string FieldCodec<bool>::JsonText(const bool& v) { return Dump(v); }
std::string FieldCodec<bool>::TypeName() { return "bool"; }

bool FieldCodec<int>::Read(const Json& j, int& out, LoadContext& ctx) {
    // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
    // value is whole; only 3 passes.
    if (!j.is_number_integer()) {
        ctx.Malformed("expected a whole number, found " + json::Text(j));
        return false;
    }
    out = j.get<int>();
    return true;
}
std::string FieldCodec<int>::Dump(const int& v) { return std::to_string(v); }
std::string FieldCodec<int>::JsonText(const int& v) { return Dump(v); }
std::string FieldCodec<int>::TypeName() { return "int"; }

bool FieldCodec<float>::Read(const Json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Malformed("expected a number, found " + json::Text(j));
        return false;
    }
    out = j.get<float>();
    return true;
}
std::string FieldCodec<float>::Dump(const float& v) { return FormatFloat(v); }
std::string FieldCodec<float>::JsonText(const float& v) { return JsonNumber(v); }
std::string FieldCodec<float>::TypeName() { return "float"; }

bool FieldCodec<double>::Read(const Json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Malformed("expected a number, found " + json::Text(j));
        return false;
    }
    out = j.get<double>();
    return true;
}
std::string FieldCodec<double>::Dump(const double& v) { return FormatFloat(v); }
std::string FieldCodec<double>::JsonText(const double& v) { return JsonNumber(v); }
std::string FieldCodec<double>::TypeName() { return "double"; }

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Malformed("expected a string, found " + json::Text(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}
// The raw text, without quotes or escapes; JsonText is the form that can go back into a JSON
// document.
std::string FieldCodec<std::string>::Dump(const std::string& v) { return v; }
std::string FieldCodec<std::string>::JsonText(const std::string& v) { return detail::JsonString(v); }
std::string FieldCodec<std::string>::TypeName() { return "string"; }

bool FieldCodec<Vec2>::Read(const Json& j, Vec2& out, LoadContext& ctx) {
    float v[2];
    if (!ReadFloats<2>(j, v, ctx, "a 2D vector")) return false;
    out = Vec2{v[0], v[1]};
    return true;
}
std::string FieldCodec<Vec2>::Dump(const Vec2& v) { return DumpFloats(&v.x, 2); }
std::string FieldCodec<Vec2>::JsonText(const Vec2& v) { return JsonFloats(&v.x, 2); }
std::string FieldCodec<Vec2>::TypeName() { return "Vec2"; }

bool FieldCodec<Vec3>::Read(const Json& j, Vec3& out, LoadContext& ctx) {
    float v[3];
    if (!ReadFloats<3>(j, v, ctx, "a 3D vector")) return false;
    out = Vec3{v[0], v[1], v[2]};
    return true;
}
std::string FieldCodec<Vec3>::Dump(const Vec3& v) {
    float f[3] = {v.x, v.y, v.z};
    return DumpFloats(f, 3);
}
std::string FieldCodec<Vec3>::JsonText(const Vec3& v) {
    float f[3] = {v.x, v.y, v.z};
    return JsonFloats(f, 3);
}
std::string FieldCodec<Vec3>::TypeName() { return "Vec3"; }

// Colours and 4D vectors: [r, g, b, a], [r, g, b] (alpha 1), or "#RRGGBB" / "#RRGGBBAA".
bool FieldCodec<Vec4>::Read(const Json& j, Vec4& out, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            // Alpha starts at 1 and stays so for the seven-character form, which has no fourth
            // pair.
            float c[4] = {0, 0, 0, 1};
            bool ok = s[0] == '#';
            // Each step reads the two digits after position i: "#FF8000" gives 255, 128 and 0,
            // stored as 1, about 0.502 and 0. One bad digit ends the loop and leaves out
            // untouched.
            for (size_t i = 0; ok && i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = Vec4{c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        ctx.Malformed("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + json::Text(j));
        return false;
    }
    // Only a list of exactly three takes this path; any other length goes on to the four-number
    // read, which reports it.
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (!ReadFloats<3>(j, v, ctx, "a colour")) return false;
        out = Vec4{v[0], v[1], v[2], 1.0f};
        return true;
    }
    float v[4];
    if (!ReadFloats<4>(j, v, ctx, "a colour or 4D vector")) return false;
    out = Vec4{v[0], v[1], v[2], v[3]};
    return true;
}
std::string FieldCodec<Vec4>::Dump(const Vec4& v) {
    float f[4] = {v.x, v.y, v.z, v.w};
    return DumpFloats(f, 4);
}
std::string FieldCodec<Vec4>::JsonText(const Vec4& v) {
    float f[4] = {v.x, v.y, v.z, v.w};
    return JsonFloats(f, 4);
}
std::string FieldCodec<Vec4>::TypeName() { return "Color"; }

// Rotations: Euler degrees [x, y, z] or a quaternion [x, y, z, w].
bool FieldCodec<Quat>::Read(const Json& j, Quat& out, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (!ReadFloats<3>(j, v, ctx, "Euler angles")) return false;
        out = Euler(v[0], v[1], v[2]);
        return true;
    }
    float v[4];
    if (!ReadFloats<4>(j, v, ctx, "a rotation (Euler angles or quaternion)")) return false;
    // The list holds w last, but the constructor takes it first, hence the reordering. Normalising
    // lets rounded numbers in scene data still give a unit rotation.
    out = glm::normalize(Quat{v[3], v[0], v[1], v[2]});
    return true;
}
// Shown as Euler degrees even if the value was read as a quaternion. Three numbers are also what
// Read takes for Euler angles, so JsonText below can be read back.
std::string FieldCodec<Quat>::Dump(const Quat& q) {
    Vec3 e = ToEuler(q);
    float f[3] = {e.x, e.y, e.z};
    return DumpFloats(f, 3);
}
std::string FieldCodec<Quat>::JsonText(const Quat& q) {
    Vec3 e = ToEuler(q);
    float f[3] = {e.x, e.y, e.z};
    return JsonFloats(f, 3);
}
std::string FieldCodec<Quat>::TypeName() { return "Quat"; }

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // A negative number or one wider than 32 bits fails this test and falls through to the
        // message at the end, so the mask is never silently truncated.
        if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xffffffffu) {
            out = LayerMask{j.get<unsigned>()};
            return true;
        }
    } else if (j.is_array()) {
        LayerMask mask;
        bool ok = true;
        for (const Json& name : j) {
            int layer = name.is_string() ? Layers::FromName(name.get<std::string>()) : -1;
            if (layer >= 0) {
                mask.bits |= Layers::Mask(layer);
            } else if (name.is_string()) {
                // Reading goes on after an unknown name so that one load reports every such name
                // in the list. The ok flag then keeps the incomplete mask from reaching out.
                ctx.Error("no layer named " + json::Text(name));
                ok = false;
            } else {
                ctx.Malformed("expected layer names, found " + json::Text(j));
                return false;
            }
        }
        if (ok) out = mask;
        return ok;
    }
    ctx.Malformed("expected a list of layer names, or the mask as a number, found " + json::Text(j));
    return false;
}
// Named layers by name, the rest by number: ["Default", "Interact", 12].
std::string FieldCodec<LayerMask>::Dump(const LayerMask& v) {
    std::string s = "[";
    for (int layer = 0; layer < 32; ++layer) {
        if (!(v.bits & Layers::Mask(layer))) continue;
        std::string name = Layers::Name(layer);
        // The string starts as "[", so a size above 1 means a layer has already been written and a
        // comma is due.
        s += (s.size() > 1 ? ", " : "") + (name.empty() ? std::to_string(layer) : detail::Quote(name));
    }
    return s + "]";
}
// As scene data writes it: the names when every layer in it has one, else the number.
std::string FieldCodec<LayerMask>::JsonText(const LayerMask& v) {
    std::string s = "[";
    for (int layer = 0; layer < 32; ++layer) {
        if (!(v.bits & Layers::Mask(layer))) continue;
        std::string name = Layers::Name(layer);
        // One unnamed layer makes a list of names impossible, so the names gathered so far are
        // dropped and the whole mask is written: bits 0 and 12 together give 4097.
        if (name.empty()) return std::to_string(v.bits);
        s += (s.size() > 1 ? ", " : "") + detail::JsonString(name);
    }
    return s + "]";
}
std::string FieldCodec<LayerMask>::TypeName() { return "LayerMask"; }

// Has the result of a failed Read but never looks at a value, so a field using it can be dumped
// while any attempt to set it is reported.
bool RefuseState(LoadContext& ctx) {
    ctx.Malformed("run-time state, not settable from scene data");
    return false;
}

// JSON null is a valid value and clears the reference. A path that cannot be resolved fails and
// leaves the old reference in place.
bool FieldCodec<Ref<SceneObject>>::Read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx) {
    SceneObject* o = nullptr;
    if (!detail::ReadObjectPath(j, o, ctx)) return false;
    out = o;
    return true;
}
std::string FieldCodec<Ref<SceneObject>>::Dump(const Ref<SceneObject>& v) { return detail::DumpObject(v.Get()); }
std::string FieldCodec<Ref<SceneObject>>::JsonText(const Ref<SceneObject>& v) {
    std::string path = v ? v->Path() : "";
    // The pointer refers to the local path, which outlives the call. A null pointer, not an empty
    // string, is what produces JSON null.
    return detail::JsonOrNull(v ? &path : nullptr);
}
std::string FieldCodec<Ref<SceneObject>>::TypeName() { return "object"; }

namespace detail {

// Accepts null, a path string, or an object with an "object" member holding the path. True with a
// null out means "no object" was asked for; false means the path was malformed or not found.
// Callers that need an object must test both.
bool ReadObjectPath(const Json& j, SceneObject*& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (const Json* o = json::Member(j, "object"); o && o->is_string()) {
        path = o->get<std::string>();
    } else {
        ctx.Malformed("expected an object path, found " + json::Text(j));
        return false;
    }
    out = ctx.FindObject(path);
    if (!out) {
        ctx.Error("no object at path \"" + path + "\"");
        return false;
    }
    return true;
}

std::string DumpObject(const SceneObject* object) { return object ? object->Path() : "null"; }

// Falls back to the name taken from the type information, so that interfaces and other
// unregistered classes still read well in messages.
std::string ComponentTypeName(const std::type_info& type) {
    const ComponentType* t = ComponentRegistry::Find(type);
    return t ? t->name : InterfaceName(type);
}

std::string DumpComponent(const Component* component) {
    return component ? component->Object().Path() + " (" + component->TypeName() + ")" : "null";
}

// Checks only that the value is a string. Whether an asset of that name exists is left to the
// caller.
bool ReadAssetName(const Json& j, std::string& name, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Malformed("expected an asset name, found " + json::Text(j));
        return false;
    }
    name = j.get<std::string>();
    return true;
}

std::string AssetName(const Asset* asset) { return asset ? asset->Name() : "null"; }

// Adds quotes without escaping anything, so the result is for reading; JsonString is the one to
// use for JSON.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string JsonString(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string JsonOrNull(const std::string* s) { return s ? JsonString(*s) : "null"; }

// The last name of a class's mangled name, "N2kv10ITextLabelE" -> "ITextLabel": a run of
// <length><name> parts, nested ("N...E") or not. Anything else (a template, a local class) comes
// back as it is, which is still a name to read in a message. Reading the names here keeps the
// run-time library's whole demangler out of the web build.
std::string InterfaceName(const std::type_info& type) {
    const std::string_view mangled = type.name();
    std::string_view parts = mangled;
    // Only nested names carry the N...E wrapper; a class outside any namespace is a bare length
    // and name.
    if (parts.size() >= 2 && parts.front() == 'N' && parts.back() == 'E') parts = parts.substr(1, parts.size() - 2);
    std::string_view last;
    // Each pass takes one length and name: "2kv10ITextLabel" yields "kv", then "ITextLabel", and
    // the last one wins. The digit loop stops once the length exceeds the text that remains, so a
    // long run of digits cannot overflow it.
    while (!parts.empty()) {
        size_t length = 0, digits = 0;
        while (digits < parts.size() && parts[digits] >= '0' && parts[digits] <= '9' && length <= parts.size())
            length = length * 10 + static_cast<size_t>(parts[digits++] - '0');
        // No digits, a zero length or a length past the end means this is not a plain run of
        // names, so the full mangled name is returned.
        if (digits == 0 || length == 0 || length > parts.size() - digits) return std::string(mangled);
        last = parts.substr(digits, length);
        parts.remove_prefix(digits + length);
    }
    return last.empty() ? std::string(mangled) : std::string(last);
}

// ------------------------------------------------------------------------------------------- events

namespace {
// The operation's declared kind, not the JSON value, decides which codec reads the argument and
// which member of arg is filled.
bool ReadArg(const Json& j, ArgKind kind, OperationArg& arg, LoadContext& ctx) {
    arg.kind = kind;
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Int: return FieldCodec<int>::Read(j, arg.i, ctx);
        case ArgKind::Float: return FieldCodec<float>::Read(j, arg.f, ctx);
        case ArgKind::Bool: return FieldCodec<bool>::Read(j, arg.b, ctx);
        case ArgKind::String: return FieldCodec<std::string>::Read(j, arg.s, ctx);
        case ArgKind::Object: return FieldCodec<Ref<SceneObject>>::Read(j, arg.object, ctx);
    }
    return false;
}

std::string DumpArg(const OperationArg& a) {
    switch (a.kind) {
        case ArgKind::None: return "";
        case ArgKind::Int: return std::to_string(a.i);
        case ArgKind::Float: return FormatFloat(a.f);
        case ArgKind::Bool: return a.b ? "true" : "false";
        case ArgKind::String: return Quote(a.s);
        case ArgKind::Object: return DumpObject(a.object.Get());
    }
    return "";
}

// The operations every object offers to wired calls.
const OperationInfo* ObjectOperation(std::string_view name) {
    // Built once on first use and never changed afterwards, so the pointers returned into it stay
    // valid.
    static const std::vector<OperationInfo> ops = [] {
        OperationInfo setActive;
        setActive.name = "SetActive";
        setActive.arg = ArgKind::Bool;
        // The cast from void* needs a pointer that started out as a SceneObject*, which is what
        // InvokePersistent passes for this type name.
        setActive.callMember = [](const MemberSlot&, void* self, const OperationArg& a) {
            static_cast<SceneObject*>(self)->SetActive(a.b);
        };
        return std::vector<OperationInfo>{setActive};
    }();
    for (auto& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}
}  // namespace

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Malformed("expected a list of calls, found " + json::Text(j));
        return false;
    }
    // From here on, a bad call is reported and skipped while the good ones are kept, so out may
    // hold calls even when the result is false.
    out.clear();
    bool ok = true;
    for (const Json& c : j) {
        PersistentCall call;
        const Json* target = json::Member(c, "target");
        const Json* component = json::Member(c, "component");
        const Json* operation = json::Member(c, "operation");
        if (!target || !component || !operation || !component->is_string() || !operation->is_string()) {
            ctx.Malformed("a call needs \"target\", \"component\" and \"operation\", found " + json::Text(c));
            ok = false;
            continue;
        }
        SceneObject* targetObject = nullptr;
        // ReadObjectPath accepts null as a valid value, but a call cannot do without a target,
        // hence the second test.
        if (!ReadObjectPath(*target, targetObject, ctx) || !targetObject) {
            ok = false;
            continue;
        }
        call.target = targetObject;
        call.typeName = component->get<std::string>();
        call.operation = operation->get<std::string>();
        const OperationInfo* op = nullptr;
        if (call.typeName == "SceneObject") {
            op = ObjectOperation(call.operation);
        } else if (const ComponentType* type = ComponentRegistry::Find(call.typeName)) {
            op = type->FindOperation(call.operation);
            // The component must already be on the target when the call is read. The match is on
            // the exact registered type, the same test InvokePersistent uses, so a component
            // registered as another type does not count.
            bool present = false;
            for (auto& comp : targetObject->Components())
                if (comp->Type() == type) present = true;
            if (!present) {
                ctx.Error("object \"" + targetObject->Path() + "\" has no " + call.typeName);
                ok = false;
                continue;
            }
        } else {
            ctx.Error("unknown component type \"" + call.typeName + "\"");
            ok = false;
            continue;
        }
        if (!op) {
            ctx.Error(call.typeName + " has no operation \"" + call.operation + "\"");
            ok = false;
            continue;
        }
        const Json* dyn = json::Member(c, "dynamic");
        call.dynamicArg = dyn && dyn->is_boolean() && dyn->get<bool>();
        const Json* arg = json::Member(c, "arg");
        // A fixed argument is required when the operation takes one and the call is not dynamic. A
        // dynamic call ignores any "arg" it has, while an operation without an argument refuses
        // one.
        if (op->arg != ArgKind::None && !call.dynamicArg) {
            if (!arg) {
                ctx.Malformed(call.typeName + "." + call.operation + " needs an \"arg\"");
                ok = false;
                continue;
            }
            if (!ReadArg(*arg, op->arg, call.arg, ctx)) {
                ok = false;
                continue;
            }
        } else if (op->arg == ArgKind::None && arg) {
            ctx.Malformed(call.typeName + "." + call.operation + " takes no argument");
            ok = false;
            continue;
        }
        // Dynamic calls skip ReadArg, so their kind is set here. InvokePersistent relies on it to
        // know what the event's value must be converted to.
        call.arg.kind = op->arg;
        out.push_back(std::move(call));
    }
    return ok;
}

// A fixed call reads like Canvas/Keypad:KeypadManagerLite.AddDigit("6"); a dynamic one shows the
// word value in the brackets, because its argument is known only when the event fires.
std::string DumpPersistentCalls(const std::vector<PersistentCall>& calls) {
    std::string s = "[";
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        s += (i ? ", " : "") + DumpObject(c.target.Get()) + ":" + c.typeName + "." + c.operation + "(" +
             (c.dynamicArg ? std::string("value") : DumpArg(c.arg)) + ")";
    }
    return s + "]";
}

std::string PersistentCallsJson(const std::vector<PersistentCall>& calls) {
    Json list = Json::array();
    for (const auto& c : calls) {
        // A target that no longer exists is written as null, which keeps the call visible in the
        // output, though ReadPersistentCalls would not accept it back.
        Json call = {{"target", c.target ? Json(c.target->Path()) : Json()},
                     {"component", c.typeName},
                     {"operation", c.operation}};
        if (c.dynamicArg) call["dynamic"] = true;
        switch (c.arg.kind) {
            case ArgKind::None: break;
            case ArgKind::Int: call["arg"] = c.arg.i; break;
            case ArgKind::Float: call["arg"] = c.arg.f; break;
            case ArgKind::Bool: call["arg"] = c.arg.b; break;
            case ArgKind::String: call["arg"] = c.arg.s; break;
            case ArgKind::Object: call["arg"] = c.arg.object ? Json(c.arg.object->Path()) : Json(); break;
        }
        // The kind is set for dynamic calls too, so the switch has just written an unused default
        // value; it is removed to leave only "dynamic".
        if (c.dynamicArg) call.erase("arg");
        list.push_back(std::move(call));
    }
    return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Nothing here asks whether the object is active or the component enabled, so a wired call reaches
// disabled components as well. If the type, operation or component cannot be found by now, the
// call does nothing; only a vanished target is logged.
void InvokePersistent(const PersistentCall& call, const OperationArg* dynamicValue) {
    SceneObject* target = call.target.Get();
    if (!target) {
        Log::Warning("Event: the target of " + call.typeName + "." + call.operation + " no longer exists");
        return;
    }
    // Works on a copy, so converting the event's value never alters the stored call, which may be
    // invoked again.
    OperationArg arg = call.arg;
    if (call.dynamicArg && dynamicValue) {
        // The assignment below overwrites the kind with the event's own, so the operation's kind
        // is saved first and put back at the end. For events without exactly one parameter
        // dynamicValue is null, and the stored argument is used.
        ArgKind kind = arg.kind;
        arg = *dynamicValue;
        // A float event may drive an int or bool operation.
        if (kind == ArgKind::Int && arg.kind == ArgKind::Float) arg.i = static_cast<int>(arg.f);
        // Any non-zero float counts as true. In the int conversion above the fraction is cut off,
        // so 2.7 arrives as 2.
        if (kind == ArgKind::Bool && arg.kind == ArgKind::Float) arg.b = arg.f != 0.0f;
        arg.kind = kind;
    }
    if (call.typeName == "SceneObject") {
        if (const OperationInfo* op = ObjectOperation(call.operation)) op->Call(target, arg);
        return;
    }
    const ComponentType* type = ComponentRegistry::Find(call.typeName);
    if (!type) return;
    const OperationInfo* op = type->FindOperation(call.operation);
    if (!op) return;
    for (auto& comp : target->Components())
        if (comp->Type() == type) {
            // The operation expects a pointer to its own class, so self converts the base pointer
            // first. Only the first matching component is called, and returning at once means the
            // loop does not resume over a list the operation may have changed.
            op->Call(type->self(comp.get()), arg);
            return;
        }
}

}  // namespace detail

// ---------------------------------------------------------------------------------- component types

namespace {
// byName owns the types and byType only points at them, so an entry in byType must go before its
// type is freed. The transparent comparison lets a string_view be looked up without building a
// string.
struct RegistryData {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};
RegistryData& ComponentTypes() {
    // A function-local static is created on first use, so types can be registered from static
    // initialisers in any order.
    static RegistryData data;
    return data;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operation) const {
    for (auto& o : operations)
        if (o.name == operation) return &o;
    return nullptr;
}

// The component must be of the type described here, because constSelf casts without checking.
// "enabled" belongs to the base class and is answered before the registered fields, so it would
// hide a field of that name. An unknown field leaves out unchanged.
bool ComponentType::DumpField(const Component& c, std::string_view field, std::string& out) const {
    if (field == "enabled") {
        out = c.Enabled() ? "true" : "false";
        return true;
    }
    const FieldInfo* f = FindField(field);
    if (!f) return false;
    out = f->Dump(constSelf(&c));
    return true;
}

const ComponentType& ComponentRegistry::Add(ComponentType type) {
    RegistryData& r = ComponentTypes();
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* raw = owned.get();
    // Registering a name again replaces the earlier type. Its byType entry is removed while the
    // old type is still alive to be read, and before the new entry goes in, since both may share
    // the same key. Pointers to the replaced type become invalid once byName takes the new one.
    if (auto old = r.byName.find(raw->name); old != r.byName.end()) r.byType.erase(old->second->type);
    r.byType[raw->type] = raw;
    r.byName[raw->name] = std::move(owned);
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& m = ComponentTypes().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    auto& m = ComponentTypes().byType;
    auto it = m.find(std::type_index(type));
    return it == m.end() ? nullptr : it->second;
}

// The order is alphabetical by name, because it follows the map, and does not depend on the order
// of registration.
std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : ComponentTypes().byName) out.push_back(t.get());
    return out;
}

// ------------------------------------------------------------------------------------------- assets

AssetCatalog& AssetCatalog::Global() {
    static AssetCatalog catalog;
    return catalog;
}

// The kind must be the exact class an asset was stored under; asking for a base class does not
// find it. The catalog keeps ownership of the asset returned.
Asset* AssetCatalog::Find(const std::type_info& kind, std::string_view name) const {
    auto lookup = [&]() -> Asset* {
        auto it = byKind_.find(std::type_index(kind));
        if (it == byKind_.end()) return nullptr;
        auto a = it->second.find(name);
        return a == it->second.end() ? nullptr : a->second.get();
    };
    if (Asset* found = lookup()) return found;
    // Without deferred assets a miss is final. Otherwise the first miss triggers the load, and the
    // lookup is repeated from the start, since loading may add the kind itself and not just the
    // name.
    if (!deferred_) return nullptr;
    LoadDeferred();
    return lookup();
}

}  // namespace kv
