// Events that scene data wires to component operations (a button's click calling AddDigit("6"))
// and that code adds listeners to at run time. Invoke runs the scene-wired calls first, in order,
// then the run-time listeners.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

class Component;

// One scene-wired call: an operation of a component (or of the object itself, "SceneObject").
struct PersistentCall {
    Ref<SceneObject> target;
    std::string typeName;  // component type, or "SceneObject"
    std::string operation;
    OperationArg arg;
    bool dynamicArg = false;  // takes the event's own value (a slider's) instead of `arg`
};

namespace detail {
// Calls one wired call; a vanished target is skipped with a warning.
void InvokePersistent(const PersistentCall& call, const OperationArg* dynamicValue);
}  // namespace detail

template <class... Args>
class BasicEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        OperationArg value;
        if constexpr (sizeof...(Args) == 1) value = ToArg(args...);
        for (const auto& call : persistent) detail::InvokePersistent(call, sizeof...(Args) == 1 ? &value : nullptr);
        auto listeners = listeners_;  // a listener may add or remove listeners
        for (auto& [id, listener] : listeners) listener(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    static OperationArg ToArg(float v) {
        OperationArg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static OperationArg ToArg(int v) {
        OperationArg a;
        a.kind = ArgKind::Int;
        a.i = v;
        return a;
    }
    static OperationArg ToArg(bool v) {
        OperationArg a;
        a.kind = ArgKind::Bool;
        a.b = v;
        return a;
    }
    static OperationArg ToArg(const std::string& v) {
        OperationArg a;
        a.kind = ArgKind::String;
        a.s = v;
        return a;
    }

    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

using Event = BasicEvent<>;
using FloatEvent = BasicEvent<float>;

namespace detail {
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx);
std::string DumpPersistentCalls(const std::vector<PersistentCall>& calls);
std::string PersistentCallsJson(const std::vector<PersistentCall>& calls);
}  // namespace detail

// In scene data an event is a list of calls:
//   [{"target": "Canvas/Keypad", "component": "KeypadManagerLite", "operation": "AddDigit", "arg": "6"}]
// "arg" is absent for operations without one; "dynamic": true passes the event's value through.
template <class... Args>
struct FieldCodec<BasicEvent<Args...>> {
    static bool Read(const Json& j, BasicEvent<Args...>& out, LoadContext& ctx) {
        return detail::ReadPersistentCalls(j, out.persistent, ctx);
    }
    static std::string Dump(const BasicEvent<Args...>& value) { return detail::DumpPersistentCalls(value.persistent); }
    static std::string JsonText(const BasicEvent<Args...>& value) {
        return detail::PersistentCallsJson(value.persistent);
    }
    static std::string TypeName() { return "event"; }
};

}  // namespace kv
