/*
 * Creates one audio context on the page's Module object, keeps asking it to run, and reports its
 * state to C++ as text.
 */
#include "engine/platform/web/WebAudioContext.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, kv_web_audio_ensure, (), {
    var AC = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AC) return;
    if (!Module.kvAudioContext) {
        // A failed creation leaves the slot empty, so the next call tries again.
        try { Module.kvAudioContext = new AC(); } catch (e) { console.warn("[WebAudio] " + e); return; }
        var ctx = Module.kvAudioContext;
        var resume = function() { if (ctx.state !== "running") ctx.resume(); };
        // Registered once, together with the context; the capture phase lets them run before the
        // target's own handlers.
        ["pointerdown", "mousedown", "keydown", "touchstart"].forEach(function(e) {
            document.addEventListener(e, resume, true);
        });
    }
    if (Module.kvAudioContext.state !== "running") Module.kvAudioContext.resume().catch(function() {});
});

// 0 means no context; any state besides running and suspended becomes 3.
EM_JS(int, kv_web_audio_state, (), {
    var ctx = Module.kvAudioContext;
    if (!ctx) return 0;
    return ctx.state === "running" ? 1 : ctx.state === "suspended" ? 2 : 3;
});
// clang-format on

namespace kv::web {

void EnsureAudioContext() { kv_web_audio_ensure(); }

const char* AudioContextState() {
    switch (kv_web_audio_state()) {
        case 1: return "running";
        case 2: return "suspended";
        case 3: return "closed";
        default: return "none";
    }
}

}  // namespace kv::web
