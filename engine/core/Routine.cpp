#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace kv {
namespace detail {

uint64_t StartChildRoutine(Routine::promise_type& parent, Routine::HandleType child) {
    if (!child || !parent.owner) {
        if (child) child.destroy();
        return 0;
    }
    RoutineHandle h = Runtime::Current().StartRoutine(*parent.owner, child, parent.id);
    return h.id;
}

}  // namespace detail

detail::WaitAwaiter NextFrame() { return {RoutineWait{WaitKind::NextFrame}}; }

detail::WaitAwaiter Seconds(float seconds) {
    return {RoutineWait{WaitKind::ScaledSeconds, Runtime::Current().GameTime() + seconds}};
}

detail::WaitAwaiter RealSeconds(float seconds) {
    return {RoutineWait{WaitKind::RealSeconds, Runtime::Current().UnscaledTime() + seconds}};
}

detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {RoutineWait{WaitKind::Condition, 0, std::move(condition)}};
}

}  // namespace kv
