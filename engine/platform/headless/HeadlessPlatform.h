// The platform with no window: a fixed screen size, a clock that is the sum of the fixed steps,
// and the cursor state kept for inspection. Tests and kvplay drive the runtime through it.
#pragma once

#include "engine/core/Platform.h"

namespace kv {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Vec2 screen = {1920, 1080}) : screen_(screen) {}

    Vec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }
    void ApplyCursor(CursorLockMode mode, bool visible) override {
        lock_ = mode;
        visible_ = visible;
    }
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

    CursorLockMode Lock() const { return lock_; }
    bool CursorVisible() const { return visible_; }

private:
    Vec2 screen_;
    double now_ = 0;
    CursorLockMode lock_ = CursorLockMode::None;
    bool visible_ = true;
};

}  // namespace kv
