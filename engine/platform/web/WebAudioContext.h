// The page's Web Audio context, shared with the audio module: the engine creates it on its first
// frame as `Module.kvAudioContext` (the frame permits autoplay, so it may start running without a
// gesture); the audio backend picks that object up instead of making its own. Until a context
// runs, every user gesture on the page tries to resume it.
#pragma once

namespace kv::web {

// Creates Module.kvAudioContext if it does not exist yet and asks it to run. Safe to call often.
void EnsureAudioContext();
// "running", "suspended", "closed" or "none".
const char* AudioContextState();

}  // namespace kv::web
