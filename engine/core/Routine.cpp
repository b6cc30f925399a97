/*
 * Builds the awaiters that sequences wait on and ties nested sequences to the current Runtime's
 * scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace kv {
namespace detail {

uint64_t StartChildRoutine(Routine::promise_type& parent, Routine::HandleType child) {
    if (!child || !parent.owner) {
        // The awaiter has already taken the child from its Routine, so its frame must be destroyed
        // here or it would leak.
        if (child) child.destroy();
        return 0;
    }
    RoutineHandle h = Runtime::Current().StartRoutine(*parent.owner, child, parent.id);
    return h.id;
}

bool RoutineRunning(uint64_t id) { return id != 0 && Runtime::Current().IsRoutineRunning(RoutineHandle{id}); }

}  // namespace detail

detail::WaitAwaiter NextFrame() { return {RoutineWait{WaitKind::NextFrame}}; }

detail::WaitAwaiter Seconds(float seconds) {
    // The start may be the previous deadline: after a wait that was due at 2.0, Seconds(0.5f) ends
    // at 2.5 even if the routine resumed at 2.01.
    return {RoutineWait{WaitKind::ScaledSeconds, Runtime::Current().ScaledWaitStart() + seconds}};
}

detail::WaitAwaiter RealSeconds(float seconds) {
    return {RoutineWait{WaitKind::RealSeconds, Runtime::Current().RealWaitStart() + seconds}};
}

detail::RoutineEndAwaiter WaitFor(RoutineHandle handle) { return {handle.id}; }

detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {RoutineWait{WaitKind::Condition, 0, std::move(condition)}};
}

}  // namespace kv
