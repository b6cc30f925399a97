#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace kv {
namespace {

constexpr const char* kKeyNames[] = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "return",
    "escape", "tab", "backspace", "delete", "leftshift", "rightshift", "leftcontrol", "rightcontrol",
    "leftalt", "rightalt", "up", "down", "left", "right", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8",
    "f9", "f10", "f11", "f12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

float DeadZone(float v) { return std::fabs(v) < InputState::kStickDeadZone ? 0.0f : v; }

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    std::string lower(name);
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

void InputState::SetKey(KeyCode key, bool down) {
    size_t i = Index(key);
    if (i == 0 || i >= kKeys) return;
    if (down && !liveKeys_[i]) pressedSinceFrame_[i] = true;
    if (!down && liveKeys_[i]) releasedSinceFrame_[i] = true;
    liveKeys_[i] = down;
}

void InputState::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(kButtons)) return;
    auto i = static_cast<size_t>(button);
    if (down && !liveButtons_[i]) buttonPressedSinceFrame_[i] = true;
    if (!down && liveButtons_[i]) buttonReleasedSinceFrame_[i] = true;
    liveButtons_[i] = down;
}

// Every platform's raw values pass here, so a bad device or a bad script cannot put a NaN or an
// infinity into the view's rotation (which would then stay NaN for good): non-finite values are
// dropped, and what a frame gathers is clamped.
void InputState::AddMouseMotion(Vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    pendingMotion_ = glm::clamp(pendingMotion_ + glm::clamp(pixels, -kMaxMouseMotion, kMaxMouseMotion),
                                -kMaxMouseMotion, kMaxMouseMotion);
}
void InputState::SetMousePosition(Vec2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) screenMouse_ = pixels;
}
void InputState::AddWheel(float lines) {
    if (std::isfinite(lines)) pendingWheel_ = std::clamp(pendingWheel_ + std::clamp(lines, -kMaxWheel, kMaxWheel), -kMaxWheel, kMaxWheel);
}
void InputState::SetStick(Vec2 leftStick) {
    stick_ = std::isfinite(leftStick.x) && std::isfinite(leftStick.y) ? glm::clamp(leftStick, -1.0f, 1.0f) : Vec2{0};
}

void InputState::BeginFrame() {
    anyDown_ = false;
    for (size_t i = 0; i < kKeys; ++i) {
        down_[i] = pressedSinceFrame_[i];
        up_[i] = releasedSinceFrame_[i];
        // A key tapped and released between two frames reads as held for this one frame.
        held_[i] = liveKeys_[i] || pressedSinceFrame_[i];
        anyDown_ = anyDown_ || down_[i];
        pressedSinceFrame_[i] = releasedSinceFrame_[i] = false;
    }
    for (size_t i = 0; i < kButtons; ++i) {
        buttonDown_[i] = buttonPressedSinceFrame_[i];
        buttonUp_[i] = buttonReleasedSinceFrame_[i];
        buttonHeld_[i] = liveButtons_[i] || buttonPressedSinceFrame_[i];
        anyDown_ = anyDown_ || buttonDown_[i];
        buttonPressedSinceFrame_[i] = buttonReleasedSinceFrame_[i] = false;
    }
    frameMotion_ = pendingMotion_;
    frameWheel_ = pendingWheel_;
    pendingMotion_ = Vec2{0};
    pendingWheel_ = 0;
    mousePosition_ = Vec2{screenMouse_.x, screenHeight_ - screenMouse_.y};
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && buttonHeld_[static_cast<size_t>(b)]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonDown_[static_cast<size_t>(b)]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonUp_[static_cast<size_t>(b)]; }

float InputState::GetAxisRaw(std::string_view name) const {
    auto key = [this](KeyCode k) { return held_[Index(k)]; };
    if (name == "Horizontal") {
        float keys = Axis(key(KeyCode::A) || key(KeyCode::LeftArrow), key(KeyCode::D) || key(KeyCode::RightArrow));
        return keys != 0 ? keys : DeadZone(stick_.x);
    }
    if (name == "Vertical") {
        float keys = Axis(key(KeyCode::S) || key(KeyCode::DownArrow), key(KeyCode::W) || key(KeyCode::UpArrow));
        // Gamepads report the second stick axis downwards; the axis reads up as positive.
        return keys != 0 ? keys : DeadZone(-stick_.y);
    }
    if (name == "Mouse X") return frameMotion_.x * 0.1f;
    if (name == "Mouse Y") return -frameMotion_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return frameWheel_ * 0.1f;
    return 0.0f;
}

}  // namespace kv
