#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"  // Runtime.h needs it complete
#include "engine/core/Runtime.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

// clang-format off
EM_JS(void, kv_web_block_context_menu, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (canvas) canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
});

// An empty cursor style hands the choice back to the stylesheet.
EM_JS(void, kv_web_set_cursor_visible, (const char* selector, int visible), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (canvas) canvas.style.cursor = visible ? "" : "none";
});

// The development frame-time read-out: a small text box at the top left of the page, or none
// (null text). Only exists while shown, so it costs nothing when off.
EM_JS(void, kv_web_show_readout, (const char* text), {
    var box = document.getElementById("kv-frame-times");
    if (!text) { if (box) box.remove(); return; }
    if (!box) {
        box = document.createElement("div");
        box.id = "kv-frame-times";
        // pointer-events:none lets clicks through to the canvas, and white-space:pre keeps the
        // padded number columns aligned.
        box.style.cssText = "position:fixed;left:6px;top:6px;z-index:20;padding:2px 6px;font:12px monospace;" +
                            "color:#8f8;background:rgba(0,0,0,0.7);pointer-events:none;white-space:pre";
        document.body.appendChild(box);
    }
    box.textContent = UTF8ToString(text);
});

// Looks in both the fragment and the query, so #frametimes and ?frametimes both turn it on.
EM_JS(int, kv_web_readout_requested, (), {
    return (location.hash + location.search).indexOf("frametimes") >= 0 ? 1 : 0;
});

// The canvas takes the keys; the focus ring a focus given without a click would draw stays off.
EM_JS(void, kv_web_focus, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    canvas.style.outline = "none";
    if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
});

// The shell's pointer capture, reached through the front page (the page that frames this one):
// requests go up as window messages, the capture's changes and the player's motion come back
// (see the front page's script). Without a framing page of this origin the mode stays "page":
// the browser's own pointer lock.
EM_JS(void, kv_web_pointer_init, (), {
    var framed = window.parent !== window;
    var state = Module["kvPointer"] = {mode: framed ? 0 : 1, captured: false, dx: 0, dy: 0};
    if (!framed) return;
    window.addEventListener("message", function(event) {
        if (event.source !== window.parent || event.origin !== location.origin) return;
        var text = event.data && event.data.kvPointer;
        if (typeof text !== "string") return;
        var words = text.split(" ");
        if (words[0] === "mode") state.mode = words[1] === "shell" ? 2 : 1;
        else if (words[0] === "captured") state.captured = true;
        else if (words[0] === "released" || words[0] === "refused") state.captured = false;
        else if (words[0] === "motion" && state.captured) {
            var dx = Number(words[1]), dy = Number(words[2]), ratio = window.devicePixelRatio || 1;
            if (isFinite(dx) && isFinite(dy)) { state.dx += dx / ratio; state.dy += dy / ratio; }
        }
    });
    window.parent.postMessage({kvPointerRequest: "mode"}, location.origin);
});

EM_JS(void, kv_web_pointer_request, (const char* what), {
    if (window.parent !== window) window.parent.postMessage({kvPointerRequest: UTF8ToString(what)}, location.origin);
});

// Bits 0-1: who captures the pointer, 0 not known yet (the framing page has not answered), 1 the
// page's pointer lock, 2 the shell; bit 2: the shell holds it now. The motion since the last call,
// in CSS pixels, goes to motion[0..1].
EM_JS(int, kv_web_pointer_poll, (double* motion), {
    var state = Module["kvPointer"];
    if (!state) return 0;
    HEAPF64[motion >> 3] = state.dx;
    HEAPF64[(motion >> 3) + 1] = state.dy;
    state.dx = state.dy = 0;
    return state.mode | (state.captured ? 4 : 0);
});
// The top document (the front page that frames the game page, same origin) goes full screen, or
// back: the whole window, as F11 would have it.
EM_JS(int, kv_web_toggle_fullscreen, (), {
    var doc = window.top.document;
    if (doc.fullscreenElement) { doc.exitFullscreen(); return 1; }
    var root = doc.documentElement;
    if (!root.requestFullscreen) return 0;
    root.requestFullscreen().catch(function() {});
    return 1;
});
// clang-format on

namespace kv {

namespace {

// KeyboardEvent.code (the physical key, whatever the layout) to our key codes.
KeyCode KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        return KeyCode::None;
    }
    struct Named {
        std::string_view code;
        KeyCode key;
    };
    static constexpr Named kNamed[] = {
        {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},
        {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
    };
    for (const Named& n : kNamed)
        if (n.code == code) return n.key;
    return KeyCode::None;
}

// Keys whose browser default (focus moves, page scrolls) would fight the game.
bool SwallowDefault(KeyCode key) {
    switch (key) {
        case KeyCode::Tab:
        case KeyCode::Space:
        case KeyCode::Backspace:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow: return true;
        default: return false;
    }
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    // F11 and Alt+Enter switch full screen in every scene, as in other PC games; inside the key's
    // own handler, since the page may go full screen only on the player's input. The game never
    // sees them.
    const std::string_view code = e->code;
    if (code == "F11" || (e->altKey && (code == "Enter" || code == "NumpadEnter"))) {
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat) self->ToggleFullscreen();
        return EM_TRUE;
    }
    self->OnKey(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return SwallowDefault(KeyFromCode(e->code)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP:
            self->OnMouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, static_cast<double>(e->targetX),
                                static_cast<double>(e->targetY));
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            self->OnMouseMove(static_cast<double>(e->targetX), static_cast<double>(e->targetY),
                              static_cast<double>(e->movementX), static_cast<double>(e->movementY));
            break;
        default: break;
    }
    return EM_FALSE;
}

EM_BOOL OnWheelEvent(int, const EmscriptenWheelEvent* e, void* user) {
    static_cast<WebPlatform*>(user)->OnWheel(e->deltaY, static_cast<int>(e->deltaMode));
    return EM_TRUE;  // the page must not scroll
}

// The page's window losing or regaining the focus (another window activated, alt-tab).
EM_BOOL OnFocusEvent(int type, const EmscriptenFocusEvent*, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    if (Runtime* runtime = self->AttachedRuntime()) runtime->GetInput().SetFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void* user) {
    static_cast<WebPlatform*>(user)->OnPointerLockChange(e->isActive);
    return EM_FALSE;
}

}  // namespace

bool WebPlatform::Init(const std::string& canvasSelector, std::string* error) {
    canvas_ = canvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // One opaque canvas with nothing the compositor or the rasterizer must do per pixel beyond
    // the picture itself: no alpha, no multisampling, and no depth buffer (the renderer draws
    // the 3D scene into its own target and only copies the result and the 2D overlay here).
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // The page's loader makes the context with these attributes while the build files are still
    // coming (so that its cost overlaps their transfer); asking again returns that context as it
    // is, whatever is asked, so what it has is checked.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context <= 0) {
        if (error) *error = "WebGL2 is not available on " + canvas_ + " (error " + std::to_string(context) + ")";
        return false;
    }
    EmscriptenWebGLContextAttributes made;
    if (emscripten_webgl_get_context_attributes(context, &made) == EMSCRIPTEN_RESULT_SUCCESS &&
        (made.alpha != attributes.alpha || made.depth != attributes.depth || made.stencil != attributes.stencil ||
         made.antialias != attributes.antialias || made.premultipliedAlpha != attributes.premultipliedAlpha ||
         made.preserveDrawingBuffer != attributes.preserveDrawingBuffer))
        Log::Warning(
            "[Engine] the page made the graphics context with other attributes than the engine's; "
            "the frame may cost more");
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "the WebGL2 context cannot be made current";
        return false;
    }
    SyncCanvasSize();

    const char* c = canvas_.c_str();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouseEvent);
    // Releases outside the canvas still count.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_wheel_callback(c, this, EM_TRUE, OnWheelEvent);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnPointerLock);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocusEvent);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocusEvent);
    // The right button belongs to the game, not to a context menu.
    kv_web_block_context_menu(c);
    kv_web_pointer_init();
    // Keys reach the game from the start.
    kv_web_focus(c);
    readout_.shown = kv_web_readout_requested() != 0;
    return true;
}

double WebPlatform::Now() const { return emscripten_get_now() / 1000.0; }

bool WebPlatform::ToggleFullscreen() { return kv_web_toggle_fullscreen() != 0; }

void WebPlatform::SyncCanvasSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 ||
        cssH < 1)
        return;
    double ratio = emscripten_get_device_pixel_ratio();
    int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
    cssSize_ = Vec2{static_cast<float>(cssW), static_cast<float>(cssH)};
    // Compare with the element itself: a fresh canvas has a 300 x 150 buffer whatever its CSS says.
    int bufferW = 0, bufferH = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &bufferW, &bufferH);
    if (w != bufferW || h != bufferH) emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
    size_ = Vec2{static_cast<float>(w), static_cast<float>(h)};
}

void WebPlatform::ApplyCursor(CursorLockMode mode, bool visible) {
    const bool want = mode == CursorLockMode::Locked;
    cursorVisible_ = visible;
    // Asked for on the change only: a capture the player ended (Esc) waits for a click.
    if (want && !wantLock_ && !captured_) RequestCapture(true);
    if (!want && (captured_ || pointerLocked_)) ReleaseCapture();
    wantLock_ = want;
    ShowCursor();
}

void WebPlatform::RequestCapture(bool deferred) {
    if (captureMode_ == CaptureMode::Shell) kv_web_pointer_request("capture");
    else if (captureMode_ == CaptureMode::Page)
        emscripten_request_pointerlock(canvas_.c_str(),
                                       deferred ? EM_TRUE : EM_FALSE);  // deferred: to the next gesture
}

void WebPlatform::ReleaseCapture() {
    if (captureMode_ == CaptureMode::Shell) kv_web_pointer_request("release");
    if (pointerLocked_) emscripten_exit_pointerlock();
    captured_ = false;
    ShowCursor();
}

// Hidden while the pointer is captured, or when the game hides it without wanting a capture; shown
// while the game wants a capture it does not have, so the click that takes it back aims somewhere.
void WebPlatform::ShowCursor() {
    const bool hidden = !cursorVisible_ && (captured_ || !wantLock_);
    kv_web_set_cursor_visible(canvas_.c_str(), hidden ? 0 : 1);
}

void WebPlatform::PollPointer() {
    double motion[2] = {0, 0};
    const int state = kv_web_pointer_poll(motion);
    captureMode_ = static_cast<CaptureMode>(state & 3);
    const bool captured = captureMode_ == CaptureMode::Shell ? (state & 4) != 0 : pointerLocked_;
    if (captured != captured_) {
        captured_ = captured;
        ShowCursor();
    }
    // A capture granted after the game stopped wanting it (the answer was on its way).
    if (captured_ && !wantLock_) ReleaseCapture();
    if (runtime_ && captured_ && (motion[0] != 0 || motion[1] != 0)) AddMotion(motion[0], motion[1]);
}

// CSS pixels (what the page's events give) to the canvas buffer's pixels (what the engine uses).
Vec2 WebPlatform::ToBuffer(double cssX, double cssY) const {
    const float sx = cssSize_.x > 0 ? size_.x / cssSize_.x : 1, sy = cssSize_.y > 0 ? size_.y / cssSize_.y : 1;
    return Vec2{static_cast<float>(cssX) * sx, static_cast<float>(cssY) * sy};
}

void WebPlatform::AddMotion(double cssX, double cssY) { runtime_->GetInput().AddMouseMotion(ToBuffer(cssX, cssY)); }

void WebPlatform::OnKey(const char* code, bool down) {
    // Handled before the runtime check, so the toggle works without a runtime; the key still goes
    // on to the game.
    if (down && std::strcmp(code, "F3") == 0) {
        readout_.shown = !readout_.shown;
        // Hiding takes effect at once, while showing waits for UpdateReadout to fill its first
        // half second.
        if (!readout_.shown) kv_web_show_readout(nullptr);
    }
    if (!runtime_) return;
    KeyCode key = KeyFromCode(code);
    if (key != KeyCode::None) runtime_->GetInput().SetKey(key, down);
}

void WebPlatform::OnMouseButton(int button, bool down, double targetX, double targetY) {
    if (button < 0 || button > 2) return;
    const int bit = 1 << button;
    if (down) {
        kv_web_focus(canvas_.c_str());
        // The click that takes the capture back only does that: it must not also act in the world.
        if (wantLock_ && !captured_) {
            RequestCapture(false);
            swallowedButtons_ |= bit;
            return;
        }
    } else if ((swallowedButtons_ & bit) != 0) {
        swallowedButtons_ &= ~bit;
        return;
    }
    if (!runtime_) return;
    if (!captured_) SetPointerPosition(targetX, targetY);
    runtime_->GetInput().SetMouseButton(button, down);
}

// Motion turns the view only while the pointer is captured; a free pointer only points.
void WebPlatform::OnMouseMove(double targetX, double targetY, double movementX, double movementY) {
    if (!runtime_) return;
    if (!captured_) SetPointerPosition(targetX, targetY);
    else if (captureMode_ != CaptureMode::Shell) AddMotion(movementX, movementY);
}

void WebPlatform::SetPointerPosition(double cssX, double cssY) {
    runtime_->GetInput().SetMousePosition(ToBuffer(cssX, cssY));
}

void WebPlatform::OnWheel(double deltaY, int deltaMode) {
    if (!runtime_) return;
    // One notch is about 100 pixels or 3 lines in browsers; report notches, away from the user positive.
    double notches = deltaMode == DOM_DELTA_PIXEL  ? deltaY / 100.0
                     : deltaMode == DOM_DELTA_LINE ? deltaY / 3.0
                                                   : deltaY;
    runtime_->GetInput().AddWheel(static_cast<float>(-notches));
}

void WebPlatform::OnPointerLockChange(bool locked) { pointerLocked_ = locked; }

// The first connected pad: both sticks and, in the standard mapping's order, its buttons.
void WebPlatform::PollGamepad() {
    if (!runtime_ || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected || pad.numAxes < 2)
            continue;
        InputState& input = runtime_->GetInput();
        input.SetStick(Vec2{static_cast<float>(pad.axis[0]), static_cast<float>(pad.axis[1])});
        if (pad.numAxes >= 4)
            input.SetRightStick(Vec2{static_cast<float>(pad.axis[2]), static_cast<float>(pad.axis[3])});
        int buttons = std::min(pad.numButtons, static_cast<int>(PadButton::Count));
        for (int b = 0; b < buttons; ++b) input.SetPadButton(static_cast<PadButton>(b), pad.digitalButton[b] != 0);
        return;
    }
}

// A rate of 0 follows requestAnimationFrame, and EM_FALSE makes the call return at once. The
// caller must therefore keep this object alive after Run returns.
void WebPlatform::Run(std::function<void(double)> frame) {
    frame_ = std::move(frame);
    lastFrame_ = Now();
    emscripten_set_main_loop_arg(&WebPlatform::FrameThunk, this, 0, EM_FALSE);
}

void WebPlatform::FrameThunk(void* self) { static_cast<WebPlatform*>(self)->Frame(); }

void WebPlatform::Frame() {
    double now = Now();
    // A long stall (hidden tab, debugger) must not turn into one giant step.
    double interval = now - lastFrame_;
    double dt = std::min(interval, 0.25);
    lastFrame_ = now;
    SyncCanvasSize();
    PollPointer();
    PollGamepad();
    double tickStart = Now();
    if (frame_) frame_(firstFrame_ ? 1.0 / 60 : dt);
    if (!firstFrame_) UpdateReadout(interval, Now() - tickStart);
    firstFrame_ = false;
}

void WebPlatform::UpdateReadout(double interval, double tick) {
    if (!readout_.shown) return;
    FrameReadout& r = readout_;
    ++r.frames;
    r.intervals += interval;
    r.ticks += tick;
    r.worst = std::max(r.worst, interval);
    double now = Now();
    if (r.since == 0) r.since = now;
    if (now - r.since < 0.5) return;
    char text[160];
    std::snprintf(text, sizeof text, "%5.1f fps  frame %5.1f ms (worst %5.1f)  engine %4.1f ms  %dx%d",
                  r.frames / r.intervals, 1000 * r.intervals / r.frames, 1000 * r.worst, 1000 * r.ticks / r.frames,
                  static_cast<int>(size_.x), static_cast<int>(size_.y));
    kv_web_show_readout(readoutDetail ? (text + ("\n" + readoutDetail())).c_str() : text);
    r = FrameReadout{.shown = true, .since = now};
}

}  // namespace kv
