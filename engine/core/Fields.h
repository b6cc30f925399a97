// Serialized fields and scene-callable operations, declared once per class:
//
//   static void Describe(Fields<Keypad>& f) {
//       f.Field("correctPassword", &Keypad::correctPassword);
//       f.Operation("AddDigit", &Keypad::AddDigit);   // callable from a button in scene data
//       f.State("enteredCode", &Keypad::enteredCode);  // run-time state: dumped, never read
//       f.Requires<AudioSource>();                     // a component it needs on its own object
//   }
//
// The scene loader reads fields from JSON through this list, scenecheck validates with it and
// lists it (`scenecheck --components`), and kvplay dumps fields and state with it. Scene data that
// sets a State is refused with a named error. Supported field types: bool, int, float, double,
// std::string, enums (as numbers), Vec2/Vec3/Vec4 (Color)/Quat, ObjectRef, Ref<T> of a component or
// of an interface that components implement (ITextLabel), T* of an Asset kind, LayerMask (layer
// names or a number), Event, std::vector of any of these, and plain structs that have a static
// Describe of their own.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kv {

using Json = nlohmann::json;
class SceneObject;
class Component;

// Resolves what a field refers to while a scene is being built, and collects errors.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // An object by scene path; "./A/B" is relative to the prefab instance being built. Null if absent.
    virtual SceneObject* FindObject(std::string_view path) = 0;
    // An asset of the given kind by name. Null if absent.
    virtual Asset* FindAsset(const std::type_info& kind, std::string_view name) = 0;
    // Reports a content error; the context adds file, object path and field. A broken reference
    // (no such object, asset, component) is an Error; a value of the wrong kind or shape is
    // Malformed, and a scene with a malformed value is refused as a whole.
    virtual void Error(std::string message) = 0;
    virtual void Malformed(std::string message) { Error(std::move(message)); }
};

// JSON access without the full JSON header in every component.
namespace json {
bool IsNull(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsString(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t index);
const Json* Member(const Json& j, std::string_view key);
std::vector<std::string> Keys(const Json& j);
std::string Text(const Json& j);  // compact JSON text, for messages
bool GetString(const Json& j, std::string& out);
bool GetNumber(const Json& j, double& out);
}  // namespace json

template <class M, class Enable = void>
struct FieldCodec;

// A data member or member function pointer kept as bytes beside the function instantiated for its
// type, which reads it back. Tables of fields and operations then hold plain function pointers: a
// std::function per accessor cost a heap object and a run-time type record each (their names alone
// were most of the web build's data segment).
class MemberSlot {
public:
    template <class P>
    static MemberSlot Of(P pointer) {
        static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= kSize, "MemberSlot: not a member pointer");
        MemberSlot slot;
        std::memcpy(slot.bytes_, &pointer, sizeof pointer);
        return slot;
    }
    template <class P>
    P As() const {
        P pointer;
        std::memcpy(&pointer, bytes_, sizeof pointer);
        return pointer;
    }

private:
    static constexpr std::size_t kSize = 2 * sizeof(void*);  // a member function pointer is two words
    alignas(void*) unsigned char bytes_[kSize] = {};
};

// What a field and an operation share: the member, and for one a base class describes, the casts
// from the describing class's pointer to the base's, outermost first.
struct MemberAccess {
    MemberSlot member;
    std::vector<void* (*)(void*)> toBase;

    void* Self(void* self) const {
        for (auto cast : toBase) self = cast(self);
        return self;
    }
    // The casts only move the pointer within the object; const is restored on the way out.
    const void* Self(const void* self) const { return Self(const_cast<void*>(self)); }
};

struct FieldInfo : MemberAccess {
    std::string name;
    std::string (*typeName)() = nullptr;  // "float", "Ref<Text>", "list<AudioClip>"...
    bool state = false;                   // run-time state: scene data may not set it
    bool (*readMember)(const FieldInfo&, void* self, const Json&, LoadContext&) = nullptr;
    std::string (*dumpMember)(const MemberSlot&, const void* self) = nullptr;
    std::string (*jsonMember)(const MemberSlot&, const void* self) = nullptr;
    // A rule on the values scene data may give: bool (*)(const M&, std::string* reason), M the
    // member's type (see Fields::Rule). A value it refuses is a named error; the field keeps the
    // value it had.
    void (*check)() = nullptr;

    bool Read(void* self, const Json& j, LoadContext& ctx) const { return readMember(*this, Self(self), j, ctx); }
    std::string Dump(const void* self) const { return dumpMember(member, Self(self)); }
    // The value as JSON text, as scene data writes it.
    std::string JsonText(const void* self) const { return jsonMember(member, Self(self)); }
};

// A component another one needs beside it on its own object (a button's sounds need a sound
// source there): the scene loader reports an object that lacks it.
namespace detail {
std::string ComponentTypeName(const std::type_info& type);
}  // namespace detail

struct SiblingRequirement {
    std::string (*typeName)() = nullptr;
    bool (*present)(const SceneObject& object) = nullptr;
};

// The error a State field gives when scene data tries to set it.
bool RefuseState(LoadContext& ctx);

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct OperationArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<SceneObject> object;
};

struct OperationInfo : MemberAccess {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*callMember)(const MemberSlot&, void* self, const OperationArg&) = nullptr;

    void Call(void* self, const OperationArg& a) const { callMember(member, Self(self), a); }
};

template <class C>
class Fields {
public:
    Fields(std::vector<FieldInfo>& fields, std::vector<OperationInfo>& operations,
           std::vector<SiblingRequirement>* requirements = nullptr)
        : fields_(fields), operations_(operations), requirements_(requirements) {}

    // What a field declaration may add: rules on the values scene data gives it.
    //   f.Field("radius", &CharacterController::radius).NonNegative();
    //   f.Field("layout", &MazeBuilder::layout).Check(&MazeBuilder::CheckLayout);
    template <class M, class B>
    class Rule {
    public:
        explicit Rule(FieldInfo& info) : info_(info) {}
        // A number below zero, or a vector with a component below zero, is refused.
        Rule& NonNegative() { return Check(&NotNegative); }
        // `check` returns false, with *reason, for a value the field must not take.
        Rule& Check(bool (*check)(const M& value, std::string* reason)) {
            info_.check = reinterpret_cast<void (*)()>(check);
            info_.readMember = &ReadCheckedMember<M, B>;
            return *this;
        }

    private:
        static bool NotNegative(const M& value, std::string* reason) {
            bool ok = true;
            if constexpr (std::is_arithmetic_v<M>) ok = value >= 0;
            else
                for (int i = 0; i < M::length(); ++i) ok = ok && value[i] >= 0;
            if (!ok) *reason = "must not be negative, found " + FieldCodec<M>::Dump(value);
            return ok;
        }
        FieldInfo& info_;
    };

    template <class M, class B>
    Rule<M, B> Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>, "Fields::Field: member of another class");
        fields_.push_back(Info<M>(std::move(name), member, false));
        return Rule<M, B>(fields_.back());
    }

    // Run-time state: dumped by kvplay and expect-able, listed apart by scenecheck, and refused
    // (a named error) when scene data tries to set it.
    template <class M, class B>
    void State(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>, "Fields::State: member of another class");
        fields_.push_back(Info<M>(std::move(name), member, true));
    }

    // Takes over the fields and operations a base class describes of itself.
    template <class B>
    void Inherit() {
        static_assert(std::is_base_of_v<B, C>, "Fields::Inherit: not a base class");
        std::vector<FieldInfo> baseFields;
        std::vector<OperationInfo> baseOps;
        Fields<B> base(baseFields, baseOps, requirements_);
        B::Describe(base);
        for (auto& f : baseFields) {
            f.toBase.insert(f.toBase.begin(), &ToBase<B>);
            fields_.push_back(std::move(f));
        }
        for (auto& op : baseOps) {
            op.toBase.insert(op.toBase.begin(), &ToBase<B>);
            operations_.push_back(std::move(op));
        }
    }

    // A component of type T (or derived from it) must sit on the same object.
    template <class T>
    void Requires() {
        if (!requirements_) return;
        requirements_->push_back(
            SiblingRequirement{[] { return detail::ComponentTypeName(typeid(T)); },
                               [](const SceneObject& object) { return object.GetComponent<T>() != nullptr; }});
    }

    // An operation scene data can wire to: no argument, or one int, float, bool, string or object.
    template <class B, class... A>
    void Operation(std::string name, void (B::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "Fields::Operation: at most one argument");
        OperationInfo op;
        op.name = std::move(name);
        op.arg = OperationKind<A...>();
        op.member = MemberSlot::Of(fn);
        op.callMember = &CallMember<B, A...>;
        operations_.push_back(std::move(op));
    }

private:
    template <class M, class B>
    static FieldInfo Info(std::string name, M B::*member, bool state) {
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = &FieldCodec<M>::TypeName;
        info.state = state;
        info.member = MemberSlot::Of(member);
        info.readMember = state ? &RefuseStateRead : &ReadMember<M, B>;
        info.dumpMember = &DumpMember<M, B>;
        info.jsonMember = &JsonMember<M, B>;
        return info;
    }
    template <class M, class B>
    static bool ReadMember(const FieldInfo& f, void* self, const Json& j, LoadContext& ctx) {
        return FieldCodec<M>::Read(j, static_cast<C*>(self)->*f.member.As<M B::*>(), ctx);
    }
    template <class M, class B>
    static bool ReadCheckedMember(const FieldInfo& f, void* self, const Json& j, LoadContext& ctx) {
        M& value = static_cast<C*>(self)->*f.member.As<M B::*>();
        M before = value;
        if (!FieldCodec<M>::Read(j, value, ctx)) return false;
        std::string reason;
        if (reinterpret_cast<bool (*)(const M&, std::string*)>(f.check)(value, &reason)) return true;
        value = std::move(before);
        ctx.Error(reason);
        return false;
    }
    template <class M, class B>
    static std::string DumpMember(const MemberSlot& m, const void* self) {
        return FieldCodec<M>::Dump(static_cast<const C*>(self)->*m.As<M B::*>());
    }
    template <class M, class B>
    static std::string JsonMember(const MemberSlot& m, const void* self) {
        return FieldCodec<M>::JsonText(static_cast<const C*>(self)->*m.As<M B::*>());
    }
    static bool RefuseStateRead(const FieldInfo&, void*, const Json&, LoadContext& ctx) { return RefuseState(ctx); }

    template <class A>
    static constexpr ArgKind ArgKindOf() {
        using T = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<T, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<T, SceneObject*>) return ArgKind::Object;
        else static_assert(sizeof(A) == 0, "Fields::Operation: unsupported argument type");
    }
    template <class... A>
    static constexpr ArgKind OperationKind() {
        if constexpr (sizeof...(A) == 0) return ArgKind::None;
        else return ArgKindOf<A...>();
    }
    template <class A>
    static decltype(auto) ArgValue(const OperationArg& a) {
        constexpr ArgKind kind = ArgKindOf<A>();
        if constexpr (kind == ArgKind::Int) return a.i;
        else if constexpr (kind == ArgKind::Float) return a.f;
        else if constexpr (kind == ArgKind::Bool) return a.b;
        else if constexpr (kind == ArgKind::String) return (a.s);  // parenthesised: a reference, not a copy
        else return a.object.Get();
    }
    template <class B, class... A>
    static void CallMember(const MemberSlot& m, void* self, const OperationArg& a) {
        (static_cast<C*>(self)->*m.As<void (B::*)(A...)>())(ArgValue<A>(a)...);
    }

    template <class B>
    static void* ToBase(void* self) {
        return static_cast<B*>(static_cast<C*>(self));
    }

    std::vector<FieldInfo>& fields_;
    std::vector<OperationInfo>& operations_;
    std::vector<SiblingRequirement>* requirements_;
};

// ------------------------------------------------------------------------------------ value codecs

// A set of layers (bit n: layer n), as physics queries take it. Scene data writes the layers'
// names, ["Interact", "Default"], or the bits as a number.
struct LayerMask {
    unsigned bits = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(unsigned value) : bits(value) {}
    constexpr operator unsigned() const { return bits; }
};

// Each codec reads a value from scene data, dumps it for people (kvplay), writes it back as JSON
// text (scenecheck's reference of defaults) and names its type.
#define KV_DECLARE_FIELD_CODEC(T)                                  \
    template <>                                                    \
    struct FieldCodec<T> {                                         \
        static bool Read(const Json& j, T& out, LoadContext& ctx); \
        static std::string Dump(const T& value);                   \
        static std::string JsonText(const T& value);               \
        static std::string TypeName();                             \
    }
KV_DECLARE_FIELD_CODEC(bool);
KV_DECLARE_FIELD_CODEC(int);
KV_DECLARE_FIELD_CODEC(float);
KV_DECLARE_FIELD_CODEC(double);
KV_DECLARE_FIELD_CODEC(std::string);
KV_DECLARE_FIELD_CODEC(Vec2);
KV_DECLARE_FIELD_CODEC(Vec3);
KV_DECLARE_FIELD_CODEC(Vec4);
KV_DECLARE_FIELD_CODEC(Quat);
KV_DECLARE_FIELD_CODEC(Ref<SceneObject>);
KV_DECLARE_FIELD_CODEC(LayerMask);
#undef KV_DECLARE_FIELD_CODEC

namespace detail {
// Resolves an object reference written as a path string (or null). False after reporting an error.
bool ReadObjectPath(const Json& j, SceneObject*& out, LoadContext& ctx);
std::string DumpObject(const SceneObject* object);
std::string ComponentTypeName(const std::type_info& type);
std::string DumpComponent(const Component* component);
bool ReadAssetName(const Json& j, std::string& name, LoadContext& ctx);
std::string AssetName(const Asset* asset);
std::string Quote(const std::string& s);
std::string JsonString(const std::string& s);           // a JSON string literal, escaped
std::string JsonOrNull(const std::string* s);           // JsonString(*s), or null
std::string InterfaceName(const std::type_info& type);  // "ITextLabel", namespaces dropped
// The component behind an interface pointer (C keeps Component incomplete until use).
template <class C = Component, class T>
const C* AsComponent(const T* target) {
    return dynamic_cast<const C*>(target);
}
}  // namespace detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& j, E& out, LoadContext& ctx) {
        int v = 0;
        if (!FieldCodec<int>::Read(j, v, ctx)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static std::string Dump(const E& value) { return std::to_string(static_cast<int>(value)); }
    static std::string JsonText(const E& value) { return Dump(value); }
    static std::string TypeName() { return "enum"; }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        SceneObject* object = nullptr;
        out = nullptr;
        if (!detail::ReadObjectPath(j, object, ctx)) return false;
        if (!object) return true;
        T* component = object->GetComponent<T>();
        if (!component) {
            ctx.Error("object \"" + object->Path() + "\" has no " + detail::ComponentTypeName(typeid(T)));
            return false;
        }
        out = component;
        return true;
    }
    static std::string Dump(const Ref<T>& value) { return detail::DumpComponent(value.Get()); }
    static std::string JsonText(const Ref<T>& value) {
        std::string path = value ? value->Object().Path() : "";
        return detail::JsonOrNull(value ? &path : nullptr);
    }
    static std::string TypeName() { return "Ref<" + detail::ComponentTypeName(typeid(T)) + ">"; }
};

// An interface that components implement (ITextLabel, IInteractable): the first component of the
// object at the path that implements it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_polymorphic_v<T> && !std::is_base_of_v<Component, T> &&
                                           !std::is_same_v<T, SceneObject>>> {
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        SceneObject* object = nullptr;
        out = nullptr;
        if (!detail::ReadObjectPath(j, object, ctx)) return false;
        if (!object) return true;
        T* implementation = object->GetComponent<T>();
        if (!implementation) {
            ctx.Error("object \"" + object->Path() + "\" has no " + detail::InterfaceName(typeid(T)));
            return false;
        }
        out = implementation;
        return true;
    }
    static std::string Dump(const Ref<T>& value) { return detail::DumpComponent(detail::AsComponent(value.Get())); }
    static std::string JsonText(const Ref<T>& value) {
        const auto* c = detail::AsComponent(value.Get());
        std::string path = c ? c->Object().Path() : "";
        return detail::JsonOrNull(c ? &path : nullptr);
    }
    static std::string TypeName() { return "Ref<" + detail::InterfaceName(typeid(T)) + ">"; }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(const Json& j, T*& out, LoadContext& ctx) {
        std::string name;
        if (json::IsNull(j)) {
            out = nullptr;
            return true;
        }
        if (!detail::ReadAssetName(j, name, ctx)) return false;
        Asset* a = ctx.FindAsset(typeid(T), name);
        out = dynamic_cast<T*>(a);
        if (!out) {
            ctx.Error("no " + std::string(T::kKindName) + " asset named " + detail::Quote(name));
            return false;
        }
        return true;
    }
    static std::string Dump(T* const& value) { return detail::AssetName(value); }
    static std::string JsonText(T* const& value) {
        std::string name = detail::AssetName(value);
        return detail::JsonOrNull(value ? &name : nullptr);
    }
    static std::string TypeName() { return T::kKindName; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!json::IsArray(j)) {
            ctx.Malformed("expected a list, found " + json::Text(j));
            return false;
        }
        out.clear();
        bool ok = true;
        for (size_t i = 0; i < json::Size(j); ++i) {
            T item{};
            ok = FieldCodec<T>::Read(json::At(j, i), item, ctx) && ok;
            out.push_back(std::move(item));
        }
        return ok;
    }
    static std::string Dump(const std::vector<T>& values) {
        std::string s = "[";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) s += ", ";
            std::string item = FieldCodec<T>::Dump(values[i]);
            s += std::is_same_v<T, std::string> ? detail::Quote(item) : item;
        }
        return s + "]";
    }
    static std::string JsonText(const std::vector<T>& values) {
        std::string s = "[";
        for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + FieldCodec<T>::JsonText(values[i]);
        return s + "]";
    }
    static std::string TypeName() { return "list<" + FieldCodec<T>::TypeName() + ">"; }
};

// Plain structs with a Describe of their own (a footstep entry, a speech line...).
template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Describe(std::declval<Fields<S>&>()))>> {
    static bool Read(const Json& j, S& out, LoadContext& ctx) {
        if (!json::IsObject(j)) {
            ctx.Malformed("expected an object, found " + json::Text(j));
            return false;
        }
        std::vector<FieldInfo> fields;
        std::vector<OperationInfo> ops;
        Fields<S> f(fields, ops);
        S::Describe(f);
        bool ok = true;
        for (const std::string& key : json::Keys(j)) {
            const FieldInfo* info = nullptr;
            for (auto& fi : fields)
                if (fi.name == key) info = &fi;
            if (!info) {
                ctx.Error("unknown field \"" + key + "\"");
                ok = false;
                continue;
            }
            ok = info->Read(&out, *json::Member(j, key), ctx) && ok;
        }
        return ok;
    }
    static std::string Dump(const S& value) {
        std::vector<FieldInfo> fields;
        std::vector<OperationInfo> ops;
        Fields<S> f(fields, ops);
        S::Describe(f);
        std::string s = "{";
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) s += ", ";
            s += fields[i].name + ": " + fields[i].Dump(&value);
        }
        return s + "}";
    }
    static std::string JsonText(const S& value) {
        std::vector<FieldInfo> fields;
        std::vector<OperationInfo> ops;
        Fields<S> f(fields, ops);
        S::Describe(f);
        std::string s = "{";
        for (size_t i = 0; i < fields.size(); ++i)
            s += (i ? ", " : "") + detail::JsonString(fields[i].name) + ": " + fields[i].JsonText(&value);
        return s + "}";
    }
    static std::string TypeName() { return "struct"; }
};

}  // namespace kv
