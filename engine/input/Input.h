// The per-frame input snapshot. Platforms feed raw events (keys, buttons, motion, wheel, gamepad
// sticks and buttons, the window's focus) as they arrive; at the start of each frame the snapshot
// is cut, so that "down" and "up" hold for exactly the frame after the event, and game code reads
// it through the static queries.
//
// Gamepad: buttons in the standard mapping's order (PadButton). Pad A is also the left mouse
// button, so whatever a click does (use the aimed thing, press an interface button, drag) A does.
// While the cursor is free, the left stick or the D-pad moves the mouse pointer (StepPadPointer),
// and the interface draws a pointer there (PadPointerShown) until the real mouse moves again.
//
// Focus: a window that loses the focus gets no key-up for the keys held then, so losing it lets go
// of every key, button and stick; FocusLost() holds for the frame after the loss.
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// The keys stand in their groups, a line each.
// clang-format off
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
// clang-format on

// "a", "space", "tab", "left", "leftshift", "f1", "0"...; case-insensitive. nullopt if unknown.
std::optional<KeyCode> KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

// The standard gamepad mapping's buttons, in its order (the web's Gamepad.buttons indices).
// Face, shoulder and middle buttons, then the four directions.
// clang-format off
enum class PadButton : uint8_t {
    A, B, X, Y, LeftBumper, RightBumper, LeftTrigger, RightTrigger, Select, Start, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight, Home,
    Count
};
// clang-format on
// "a", "b", "x", "y", "lb", "rb", "lt", "rt", "select", "start", "ls", "rs", "up", "down", "left",
// "right", "home"; case-insensitive. nullopt if unknown.
std::optional<PadButton> PadButtonFromName(std::string_view name);

// Pressed, held and released of a set of buttons, cut once per frame.
template <size_t N>
class ButtonEdges {
public:
    void Set(size_t i, bool down) {
        if (i >= N) return;
        if (down && !live_[i]) pressed_[i] = true;
        if (!down && live_[i]) released_[i] = true;
        live_[i] = down;
    }
    void ReleaseAll() {
        for (size_t i = 0; i < N; ++i) Set(i, false);
    }
    // Returns whether any went down.
    bool Cut() {
        bool any = false;
        for (size_t i = 0; i < N; ++i) {
            down_[i] = pressed_[i];
            up_[i] = released_[i];
            // Tapped and released between two frames reads as held for this one frame.
            held_[i] = live_[i] || pressed_[i];
            any = any || down_[i];
            pressed_[i] = released_[i] = false;
        }
        return any;
    }
    bool Live(size_t i) const { return i < N && live_[i]; }
    bool Held(size_t i) const { return i < N && held_[i]; }
    bool Down(size_t i) const { return i < N && down_[i]; }
    bool Up(size_t i) const { return i < N && up_[i]; }

private:
    std::array<bool, N> live_{}, pressed_{}, released_{};  // as events arrive
    std::array<bool, N> held_{}, down_{}, up_{};           // the snapshot
};
class InputState {
public:
    static constexpr float kStickDeadZone = 0.19f;
    // What one frame's motion and wheel may add up to: far beyond any real hand (four 4K screen
    // widths in one frame), so only broken values are cut. Non-finite values are dropped.
    static constexpr float kMaxMouseMotion = 16384;  // pixels, each axis
    static constexpr float kMaxWheel = 100;          // lines
    // Screen heights per second that the pad pointer crosses at full deflection.
    static constexpr float kPadPointerSpeed = 0.9f;

    // Raw events, from the platform or a script, between frames.
    void SetKey(KeyCode key, bool down);
    void SetMouseButton(int button, bool down);
    void AddMouseMotion(Vec2 pixels);     // y grows downwards, as on screen
    void SetMousePosition(Vec2 pixels);   // from the top-left corner
    void AddWheel(float lines);           // positive away from the user
    void SetStick(Vec2 leftStick);        // raw gamepad axes: y grows downwards
    void SetRightStick(Vec2 rightStick);  // the same for the right stick
    void SetPadButton(PadButton button, bool down);
    void SetFocused(bool focused);  // the window has (or lost) the keyboard focus
    // Before BeginFrame: while the cursor is free, the left stick and the D-pad move the mouse
    // pointer over `seconds` (real time).
    void StepPadPointer(float seconds, bool cursorFree);
    // Cuts the snapshot that the coming frame reads.
    void BeginFrame();

    bool GetKey(KeyCode key) const { return keys_.Held(Index(key)); }
    bool GetKeyDown(KeyCode key) const { return keys_.Down(Index(key)); }
    bool GetKeyUp(KeyCode key) const { return keys_.Up(Index(key)); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetPadButton(PadButton b) const { return pad_.Held(static_cast<size_t>(b)); }
    bool GetPadButtonDown(PadButton b) const { return pad_.Down(static_cast<size_t>(b)); }
    bool GetPadButtonUp(PadButton b) const { return pad_.Up(static_cast<size_t>(b)); }
    bool AnyKeyDown() const { return anyDown_; }
    Vec2 MouseDelta() const { return frameMotion_; }
    Vec2 MousePosition() const { return mousePosition_; }  // pixels from the bottom-left corner
    float Wheel() const { return frameWheel_; }
    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", and the right stick's
    // "Look X", "Look Y" (dead zone applied, up positive); 0 for unknown names.
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }
    bool HasFocus() const { return focused_; }
    bool FocusLost() const { return focusLost_; }
    // The pad moved the pointer since the mouse last did, and the cursor is free.
    bool PadPointerShown() const { return padPointerShown_; }

    // The runtime's, from its platform, at the start of every frame.
    void SetScreenSize(Vec2 size) {
        screenWidth_ = size.x;
        screenHeight_ = size.y;
    }

private:
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static constexpr size_t kButtons = 3;

    ButtonEdges<kKeys> keys_;
    ButtonEdges<kButtons> buttons_;
    ButtonEdges<static_cast<size_t>(PadButton::Count)> pad_;
    // Live state as events arrive.
    Vec2 pendingMotion_{0};
    float pendingWheel_ = 0;
    Vec2 stick_{0}, rightStick_{0};
    Vec2 screenMouse_{0};
    float screenWidth_ = 1920, screenHeight_ = 1080;
    bool focused_ = true;
    bool focusLostSinceFrame_ = false;
    bool padPointerMoved_ = false;  // since the mouse last moved
    bool cursorWasFree_ = true;     // at the previous StepPadPointer

    // The snapshot.
    bool anyDown_ = false;
    bool focusLost_ = false;
    bool padPointerShown_ = false;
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
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool FocusLost();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static Vec2 MousePosition();
    static Vec2 MouseScrollDelta();

    static InputState& State();  // the running engine's
};

}  // namespace kv
