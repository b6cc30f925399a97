// Ref<T>: a reference to a scene object, a component, or an interface that components implement
// (ITextLabel, IInteractable), that reads as null once its target has been destroyed (at the end
// of the frame in which Destroy was asked for). An interface target is followed through the
// component that implements it; an interface implemented by anything else reads as null.
#pragma once

#include "engine/core/Handle.h"

#include <cstddef>

namespace kv {

class Component;

namespace detail {
// The handle that tells whether `target` still lives. C defers the need for a complete Component
// to the point of use, where an interface reference is declared beside its components.
template <class C = Component, class T>
Handle HandleOf(const T* target) {
    if constexpr (requires { target->GetHandle(); }) {
        return target->GetHandle();
    } else {
        const C* owner = dynamic_cast<const C*>(target);
        return owner ? owner->GetHandle() : Handle{};
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) handle_ = detail::HandleOf(target);
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return target_ && HandleRegistry::Alive(handle_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    // True when a target was assigned, even if it has been destroyed since.
    bool WasAssigned() const { return target_ != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    Handle handle_{};
};

}  // namespace kv
