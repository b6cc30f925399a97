// The one small interface the engine asks of the platform it runs on. The web platform
// (browser canvas) and the headless platform (tests, kvplay) implement it.
#pragma once

#include "engine/math/Math.h"

namespace kv {

enum class CursorLockMode { None, Locked, Confined };

class Platform {
public:
    virtual ~Platform() = default;
    // Drawable size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // Applies the game's wish for the cursor (pointer lock and visibility on the web).
    virtual void ApplyCursor(CursorLockMode mode, bool visible) = 0;
    // Seconds on a monotonic clock.
    virtual double Now() const = 0;
    // Switches the window between full screen and its own size; false where the platform has no
    // full screen (headless).
    virtual bool ToggleFullscreen() { return false; }
};

}  // namespace kv
