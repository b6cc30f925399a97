/*
 * Gathers raw keyboard, mouse and gamepad reports and turns them into the state that game code
 * reads for a frame. The setters update live levels or add to pending sums, and BeginFrame
 * publishes these as the frame's edges, motion, wheel and pointer position. StepPadPointer moves
 * the same screen pointer as the mouse, so it has to run before BeginFrame for its move to count
 * in that frame. Sticks are the exception: the axis queries read their latest value directly.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace kv {
namespace {

// Indexed by KeyCode, so the order must match the enum. The static_assert below catches a missing
// or extra entry, but not two swapped ones.
constexpr const char* kKeyNames[] = {"none",
                                     "a",
                                     "b",
                                     "c",
                                     "d",
                                     "e",
                                     "f",
                                     "g",
                                     "h",
                                     "i",
                                     "j",
                                     "k",
                                     "l",
                                     "m",
                                     "n",
                                     "o",
                                     "p",
                                     "q",
                                     "r",
                                     "s",
                                     "t",
                                     "u",
                                     "v",
                                     "w",
                                     "x",
                                     "y",
                                     "z",
                                     "0",
                                     "1",
                                     "2",
                                     "3",
                                     "4",
                                     "5",
                                     "6",
                                     "7",
                                     "8",
                                     "9",
                                     "space",
                                     "return",
                                     "escape",
                                     "tab",
                                     "backspace",
                                     "delete",
                                     "leftshift",
                                     "rightshift",
                                     "leftcontrol",
                                     "rightcontrol",
                                     "leftalt",
                                     "rightalt",
                                     "up",
                                     "down",
                                     "left",
                                     "right",
                                     "f1",
                                     "f2",
                                     "f3",
                                     "f4",
                                     "f5",
                                     "f6",
                                     "f7",
                                     "f8",
                                     "f9",
                                     "f10",
                                     "f11",
                                     "f12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Opposite directions held together cancel to 0.
float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// Values beyond the threshold pass unscaled, so the output jumps from 0 straight to the threshold
// instead of growing from 0.
float DeadZone(float v) { return std::fabs(v) < InputState::kStickDeadZone ? 0.0f : v; }

}  // namespace

// Ignores case and accepts a few aliases: "ESC" becomes "esc", then "escape", which is looked up
// in the table. The search starts at 1, so "none" yields no key, just like an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "enter") lower = "return";
    if (lower == "esc") lower = "escape";
    if (lower == "shift") lower = "leftshift";
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (lower == kKeyNames[i]) return static_cast<KeyCode>(i);
    return std::nullopt;
}

const char* KeyName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "?";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    static constexpr const char* kNames[] = {"a",     "b",  "x",  "y",  "lb",   "rb",   "lt",    "rt",  "select",
                                             "start", "ls", "rs", "up", "down", "left", "right", "home"};
    static_assert(std::size(kNames) == static_cast<size_t>(PadButton::Count));
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Starts at 0, unlike KeyFromName: the first entry here is a real button.
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (lower == kNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

void InputState::SetKey(KeyCode key, bool down) {
    if (key != KeyCode::None) keys_.Set(Index(key), down);
}

void InputState::SetMouseButton(int button, bool down) {
    // A negative number would become a huge index once cast to size_t.
    if (button >= 0) buttons_.Set(static_cast<size_t>(button), down);
}

// Every platform's raw values pass here, so a bad device or a bad script cannot put a NaN or an
// infinity into the view's rotation (which would then stay NaN for good): non-finite values are
// dropped, and what a frame gathers is clamped.
void InputState::AddMouseMotion(Vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    // The inner clamp bounds one report, the outer one the frame's sum. With limit L and -L
    // pending, a report of 5L brings the sum to 0; without the inner clamp it would swing to L.
    pendingMotion_ = glm::clamp(pendingMotion_ + glm::clamp(pixels, -kMaxMouseMotion, kMaxMouseMotion),
                                -kMaxMouseMotion, kMaxMouseMotion);
    if (pixels != Vec2{0}) padPointerMoved_ = false;
}
void InputState::SetMousePosition(Vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    // Repeating the same position is not a mouse move, so it leaves the pointer with the pad.
    if (pixels != screenMouse_) padPointerMoved_ = false;
    screenMouse_ = pixels;
}
void InputState::AddWheel(float lines) {
    if (std::isfinite(lines))
        pendingWheel_ = std::clamp(pendingWheel_ + std::clamp(lines, -kMaxWheel, kMaxWheel), -kMaxWheel, kMaxWheel);
}
void InputState::SetStick(Vec2 leftStick) {
    // A stick is a level, not a sum: a non-finite reading centres it, because skipping the reading
    // would leave the previous tilt in force.
    stick_ = std::isfinite(leftStick.x) && std::isfinite(leftStick.y) ? glm::clamp(leftStick, -1.0f, 1.0f) : Vec2{0};
}
void InputState::SetRightStick(Vec2 rightStick) {
    rightStick_ =
        std::isfinite(rightStick.x) && std::isfinite(rightStick.y) ? glm::clamp(rightStick, -1.0f, 1.0f) : Vec2{0};
}

void InputState::SetPadButton(PadButton button, bool down) {
    // Read before Set overwrites it, so that a change can be told from a repeated report.
    const bool was = pad_.Live(static_cast<size_t>(button));
    pad_.Set(static_cast<size_t>(button), down);
    // Only A's changes reach the mouse: a platform reports every button every frame, and an A
    // left up must not let go of the real mouse's held button.
    if (button == PadButton::A && was != down) SetMouseButton(0, down);
}

// Only the change from focused to unfocused releases everything, since the release of a held key
// may never be reported once another window has the focus. The loss is remembered separately, so
// the next BeginFrame still publishes it if focus returns before then.
void InputState::SetFocused(bool focused) {
    if (focused_ && !focused) {
        focusLostSinceFrame_ = true;
        keys_.ReleaseAll();
        buttons_.ReleaseAll();
        pad_.ReleaseAll();
        stick_ = rightStick_ = Vec2{0};
    }
    focused_ = focused;
}

// Moves the pointer with the left stick and the d-pad while the cursor is free. It must be called
// while the cursor is locked as well, because the step from locked to free is found by comparing
// with the previous call.
void InputState::StepPadPointer(float seconds, bool cursorFree) {
    const bool freed = cursorFree && !cursorWasFree_;
    cursorWasFree_ = cursorFree;
    if (!cursorFree) {
        padPointerMoved_ = false;
        return;
    }
    // While the cursor was locked the interface's pointer sat at the screen's centre (what the
    // player aimed with); a freed cursor starts there, not where the mouse was before the lock.
    if (freed) screenMouse_ = Vec2{screenWidth_, screenHeight_} * 0.5f;
    auto live = [this](PadButton b) { return pad_.Live(static_cast<size_t>(b)); };
    // Multiplying by the length keeps the direction: a tilt of (0.5, 0), if past the dead zone,
    // becomes (0.25, 0), while a full tilt stays 1.
    Vec2 push{DeadZone(stick_.x), DeadZone(stick_.y)};  // y downwards, as the screen's
    // Squared, so that a small tilt places the pointer finely and a full one crosses the screen.
    push *= glm::length(push);
    push.x += Axis(live(PadButton::DpadLeft), live(PadButton::DpadRight));
    push.y += Axis(live(PadButton::DpadUp), live(PadButton::DpadDown));
    // Returning here leaves padPointerMoved_ as it was, so an idle pad neither claims the pointer
    // nor gives it up.
    if (push == Vec2{0}) return;
    // Stick and d-pad pushed the same way could add up to 2 on an axis; together they move no
    // faster than one of them.
    push = glm::clamp(push, Vec2{-1}, Vec2{1});
    // Both axes scale with the screen height, so the speed is equal in both directions and a full
    // push covers the same share of the height at any resolution.
    screenMouse_ += push * (kPadPointerSpeed * screenHeight_ * seconds);
    // The last valid pixel is size minus one: 0 to 1919 on a screen 1920 wide.
    screenMouse_ = glm::clamp(screenMouse_, Vec2{0}, Vec2{screenWidth_ - 1, screenHeight_ - 1});
    padPointerMoved_ = true;
}

// Call once per frame, after the frame's reports and before game code reads input. A second call
// would replace the motion and wheel with zeros.
void InputState::BeginFrame() {
    anyDown_ = keys_.Cut();
    // Cut stands on the left of || so that it runs even when a key already went down; the other
    // way round, the short circuit would skip the buttons' cut in that frame.
    anyDown_ = buttons_.Cut() || anyDown_;
    // The pad's result is not added to anyDown_; of its buttons only A can count, through the
    // mouse button it drives.
    pad_.Cut();
    focusLost_ = focusLostSinceFrame_;
    focusLostSinceFrame_ = false;
    padPointerShown_ = padPointerMoved_;
    frameMotion_ = pendingMotion_;
    frameWheel_ = pendingWheel_;
    pendingMotion_ = Vec2{0};
    pendingWheel_ = 0;
    // Flips y so that it runs upwards from the bottom: on a screen 1080 high, a pointer 100 below
    // the top reads 980.
    mousePosition_ = Vec2{screenMouse_.x, screenHeight_ - screenMouse_.y};
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && buttons_.Held(static_cast<size_t>(b)); }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && buttons_.Down(static_cast<size_t>(b)); }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && buttons_.Up(static_cast<size_t>(b)); }

// Keys take precedence over the stick, but opposite keys cancel to 0 and let the stick through. An
// unknown name reads 0, the same as an axis at rest.
float InputState::GetAxisRaw(std::string_view name) const {
    auto key = [this](KeyCode k) { return keys_.Held(Index(k)); };
    if (name == "Horizontal") {
        float keys = Axis(key(KeyCode::A) || key(KeyCode::LeftArrow), key(KeyCode::D) || key(KeyCode::RightArrow));
        return keys != 0 ? keys : DeadZone(stick_.x);
    }
    if (name == "Vertical") {
        float keys = Axis(key(KeyCode::S) || key(KeyCode::DownArrow), key(KeyCode::W) || key(KeyCode::UpArrow));
        // Gamepads report the second stick axis downwards; the axis reads up as positive.
        return keys != 0 ? keys : DeadZone(-stick_.y);
    }
    // Motion is in pixels and scaled by a tenth, so 20 pixels to the right read as 2.0. These axes
    // are not limited to -1..1, and they are not multiplied by frame time.
    if (name == "Mouse X") return frameMotion_.x * 0.1f;
    if (name == "Mouse Y") return -frameMotion_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return frameWheel_ * 0.1f;
    // Pads report the right stick's y downwards too.
    if (name == "Look X") return DeadZone(rightStick_.x);
    if (name == "Look Y") return DeadZone(-rightStick_.y);
    return 0.0f;
}

}  // namespace kv
