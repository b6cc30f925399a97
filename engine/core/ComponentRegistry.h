// Every component class the scene data may name, with its fields and operations.
//
//   ComponentRegistry::Register<KeypadManagerLite>("KeypadManagerLite");
//
// T needs a default constructor and `static void Describe(Fields<T>&)`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace kv {

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::unique_ptr<Component> (*create)() = nullptr;
    // Converts to the class's own pointer, as its field accessors expect.
    void* (*self)(Component*) = nullptr;
    const void* (*constSelf)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<SiblingRequirement> requirements;  // components it needs beside it on its object

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // The field as text, for dumps and expectations; nullopt-like empty + false if unknown.
    bool DumpField(const Component& c, std::string_view field, std::string& out) const;
};

class ComponentRegistry {
public:
    template <class T>
    static const ComponentType& Register(std::string name) {
        ComponentType type;
        type.name = std::move(name);
        type.type = std::type_index(typeid(T));
        type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        type.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        type.constSelf = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        Fields<T> f(type.fields, type.operations, &type.requirements);
        T::Describe(f);
        return Add(std::move(type));
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type);
    static std::vector<const ComponentType*> All();

private:
    static const ComponentType& Add(ComponentType type);
};

}  // namespace kv
