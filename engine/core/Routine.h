// Timed sequences as C++20 coroutines.
//
// A component member function returning Routine is a sequence; start it with
// Component::StartRoutine. It runs at once up to its first co_await, and from then on the engine
// resumes it once per frame after Update, when its wait is over:
//
//   co_await NextFrame();          // the next frame
//   co_await Seconds(1.5f);        // scaled game time: frozen while the time scale is 0
//   co_await RealSeconds(0.2f);    // unscaled time: runs on during a pause
//   co_await Until([&] { return done; });
//   co_await OtherSequence();      // runs the child to its end, then continues
//   co_await WaitFor(handle);      // until a routine started elsewhere (any component) is over
//
// Chained timed waits keep their deadlines: a Seconds() wait that follows another Seconds() wait
// (directly, or through a child routine) counts from the previous deadline, not from the frame in
// which the routine resumed, so 47 waits of 6.5 / 47 s end 6.5 s after the first began, within
// one frame. The same holds for RealSeconds() on the unscaled clock. A wait that follows any
// other kind of wait, or starts a routine from Start/Update, counts from the current frame.
//
// Every routine belongs to a component and ends (its frame is destroyed, locals' destructors run)
// when that component is disabled, its object is deactivated or destroyed, or StopRoutine is
// called with its handle. A Routine that is never started is destroyed without running.
#pragma once

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kv {

class Component;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Child, OtherRoutine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game clock or real clock, by kind
    std::function<bool()> condition;  // WaitKind::Condition
    uint64_t child = 0;               // WaitKind::Child / OtherRoutine: the awaited routine's id
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Set while owned by the scheduler, so nested co_await can start children on the same owner.
        uint64_t id = 0;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // the frame loop throws nothing
    };
    using HandleType = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over (the scheduler takes it).
    HandleType Release() { return std::exchange(handle_, {}); }

    // co_await on a Routine inside another: starts it as a child of the same owner and waits for it.
    struct Awaiter {
        HandleType child;
        bool await_ready() noexcept { return !child; }
        template <class P>
        bool await_suspend(co::coroutine_handle<P> parent);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

// A started routine, for StopRoutine. Default-constructed handles name nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h) {
        h.promise().wait = std::move(wait);
    }
    void await_resume() noexcept {}
};
// Starts `child` under the parent's owner; returns its id, or 0 if it finished at once.
uint64_t StartChildRoutine(Routine::promise_type& parent, Routine::HandleType child);
bool RoutineRunning(uint64_t id);
// co_await WaitFor(handle): does not suspend at all if that routine is already over.
struct RoutineEndAwaiter {
    uint64_t id;
    bool await_ready() const { return !RoutineRunning(id); }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h) {
        h.promise().wait = RoutineWait{WaitKind::OtherRoutine, 0, {}, id};
    }
    void await_resume() noexcept {}
};
}  // namespace detail

template <class P>
bool Routine::Awaiter::await_suspend(co::coroutine_handle<P> parent) {
    uint64_t id = detail::StartChildRoutine(parent.promise(), child);
    child = {};
    if (id == 0) return false;  // the child is already over: continue without suspending
    parent.promise().wait = RoutineWait{WaitKind::Child, 0, {}, id};
    return true;
}

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter Seconds(float seconds);
detail::WaitAwaiter RealSeconds(float seconds);
detail::WaitAwaiter Until(std::function<bool()> condition);
// Until the routine behind `handle` has ended: finished, stopped, or ended with its component
// (disabled, deactivated, destroyed). Resumes in the same frame when it finishes on its own, at the
// next routine pass otherwise. An empty handle or an ended routine: goes on at once.
detail::RoutineEndAwaiter WaitFor(RoutineHandle handle);

}  // namespace kv
