// The browser platform: the WebGL2 context on the page's canvas, the frame loop on animation
// frames, keyboard, mouse, wheel, gamepad (both sticks, the standard mapping's buttons) and the
// window's focus into the runtime's InputState, the cursor (pointer lock and the CSS cursor), and
// full screen (the top document's).
//
//   kv::WebPlatform platform;
//   if (!platform.Init("#game-canvas", &error)) ...;   // context current from here on
//   kv::Runtime runtime(&platform);
//   platform.Attach(runtime);                           // input goes to this runtime
//   platform.Run([&](double dt) { runtime.Tick(dt); }); // returns at once; frames follow
//
// The canvas's drawing buffer follows its CSS size times the device pixel ratio, checked every
// frame; ScreenSize() is that buffer. Mouse positions are in buffer pixels.
//
// While the game wants the cursor locked, the pointer is captured: by the desktop shell where it
// offers that (it holds the pointer and sends the motion, through the framing page), otherwise by
// the browser's pointer lock (movementX/Y). Only captured motion turns the view. A capture that
// ends without the game asking (Escape, the window losing the focus) is asked for again by the next
// click on the canvas, and that click does nothing else.
//
// Development read-out: F3 (or "#frametimes" in the game page's address) shows frame rate, mean
// and worst frame interval and the engine's own time per frame, twice a second. Off by default.
#pragma once

#include "engine/core/Platform.h"

#include <functional>
#include <string>

namespace kv {

class Runtime;

class WebPlatform : public Platform {
public:
    bool Init(const std::string& canvasSelector, std::string* error);
    void Attach(Runtime& runtime) { runtime_ = &runtime; }
    // Starts the animation-frame loop; `frame` gets the seconds since the previous frame.
    void Run(std::function<void(double)> frame);

    Vec2 ScreenSize() const override { return size_; }
    void ApplyCursor(CursorLockMode mode, bool visible) override;
    double Now() const override;
    bool ToggleFullscreen() override;

    // Called by the html5 callbacks; public only for them.
    void OnKey(const char* code, bool down);
    void OnMouseButton(int button, bool down, double targetX, double targetY);
    void OnMouseMove(double targetX, double targetY, double movementX, double movementY);
    void OnWheel(double deltaY, int deltaMode);
    void OnPointerLockChange(bool locked);
    bool PointerLocked() const { return pointerLocked_; }
    bool PointerCaptured() const { return captured_; }
    Runtime* AttachedRuntime() const { return runtime_; }
    // A second line for the F3 read-out (the renderer's last frame), asked every half second.
    std::function<std::string()> readoutDetail;

private:
    void SyncCanvasSize();
    void PollPointer();
    void PollGamepad();
    // `deferred`: the browser's lock waits for the next user gesture (outside an input handler).
    void RequestCapture(bool deferred);
    void ReleaseCapture();
    void ShowCursor();
    Vec2 ToBuffer(double cssX, double cssY) const;
    void AddMotion(double cssX, double cssY);
    void SetPointerPosition(double cssX, double cssY);
    void Frame();
    static void FrameThunk(void* self);
    // `interval`: seconds since the previous frame; `tick`: seconds spent in the engine's frame.
    void UpdateReadout(double interval, double tick);

    struct FrameReadout {
        bool shown = false;
        double since = 0;  // start of the current half-second, platform seconds
        int frames = 0;
        double intervals = 0, ticks = 0, worst = 0;
    };
    FrameReadout readout_;

    std::string canvas_;
    Runtime* runtime_ = nullptr;
    Vec2 size_{1280, 720};
    Vec2 cssSize_{1280, 720};
    std::function<void(double)> frame_;
    double lastFrame_ = 0;
    bool firstFrame_ = true;
    bool wantLock_ = false;
    bool cursorVisible_ = true;
    bool pointerLocked_ = false;                      // the browser's pointer lock
    enum class CaptureMode { Unknown, Page, Shell };  // who captures: not known yet, the page's lock, the shell
    CaptureMode captureMode_ = CaptureMode::Unknown;
    bool captured_ = false;     // either way, the pointer is held now
    int swallowedButtons_ = 0;  // buttons whose press took the capture back: their release is dropped
};

}  // namespace kv
