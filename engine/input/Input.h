// The per-frame input snapshot. Platforms feed raw events (keys, buttons, motion, wheel, gamepad
// sticks) as they arrive; at the start of each frame the snapshot is cut, so that "down" and "up"
// hold for exactly the frame after the event, and game code reads it through the static queries.
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "a", "space", "tab", "left", "leftshift", "f1", "0"...; case-insensitive. nullopt if unknown.
std::optional<KeyCode> KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

class InputState {
public:
    static constexpr float kStickDeadZone = 0.19f;
    // What one frame's motion and wheel may add up to: far beyond any real hand (four 4K screen
    // widths in one frame), so only broken values are cut. Non-finite values are dropped.
    static constexpr float kMaxMouseMotion = 16384;  // pixels, each axis
    static constexpr float kMaxWheel = 100;         // lines

    // Raw events, from the platform or a script, between frames.
    void SetKey(KeyCode key, bool down);
    void SetMouseButton(int button, bool down);
    void AddMouseMotion(Vec2 pixels);  // y grows downwards, as on screen
    void SetMousePosition(Vec2 pixels);  // from the top-left corner
    void AddWheel(float lines);          // positive away from the user
    void SetStick(Vec2 leftStick);       // raw gamepad axes: y grows downwards
    // Cuts the snapshot that the coming frame reads.
    void BeginFrame();

    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool AnyKeyDown() const { return anyDown_; }
    Vec2 MouseDelta() const { return frameMotion_; }
    Vec2 MousePosition() const { return mousePosition_; }  // pixels from the bottom-left corner
    float Wheel() const { return frameWheel_; }
    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 for unknown names.
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }

    void SetScreenHeight(float h) { screenHeight_ = h; }

private:
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static constexpr size_t kButtons = 3;

    // Live state as events arrive.
    std::array<bool, kKeys> liveKeys_{};
    std::array<bool, kKeys> pressedSinceFrame_{};  // a press and release inside one frame still counts
    std::array<bool, kKeys> releasedSinceFrame_{};
    std::array<bool, kButtons> liveButtons_{};
    std::array<bool, kButtons> buttonPressedSinceFrame_{};
    std::array<bool, kButtons> buttonReleasedSinceFrame_{};
    Vec2 pendingMotion_{0};
    float pendingWheel_ = 0;
    Vec2 stick_{0};
    Vec2 screenMouse_{0};
    float screenHeight_ = 1080;

    // The snapshot.
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kButtons> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    bool anyDown_ = false;
    Vec2 frameMotion_{0};
    Vec2 mousePosition_{0};
    float frameWheel_ = 0;
};

// Static queries on the running engine's snapshot, for game code.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool AnyKeyDown();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static Vec2 MousePosition();
    static Vec2 MouseScrollDelta();

    static InputState& State();  // the running engine's
};

}  // namespace kv
