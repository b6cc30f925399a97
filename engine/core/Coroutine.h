// Picks the standard coroutine header, or the experimental one of older libc++ (Emscripten 3.1.6
// ships libc++ 13, which only has <experimental/coroutine>).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace kv::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace kv::co
#else
#include <experimental/coroutine>
namespace kv::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kv::co
#endif
