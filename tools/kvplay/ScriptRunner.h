// Runs a kvplay script against a running game and writes the observation log.
//
// Script: one command a line; '#' starts a comment; tokens split on spaces, "double quotes" keep
// spaces together. Paths at the end of a line may be written without quotes.
//   wait SECONDS                 frames N                  time-scale VALUE
//   key down|up|press NAME       mouse move DX DY          mouse down|up|click left|right|middle
//   wheel DELTA                  click PATH                aim PATH
//   pad down|up|press BUTTON     a gamepad button: a b x y lb rb lt rt select start ls rs up down
//                                left right home (A is also the left mouse button)
//   stick left|right X Y         a gamepad stick's raw axes, -1..1, y downwards; stays until set again
//   focus lost|back              the window loses or regains the keyboard focus
//   pad-to PATH                  steers the pad's pointer with the D-pad onto PATH's centre (the
//                                cursor must be free); then `pad press a` clicks it
//   walk-to PATH [DISTANCE]      walks by input to within reach of PATH (quote a path with spaces
//                                when DISTANCE follows; default: the interaction ray's reach)
//   drag FROM TO [FRAMES]        left button pressed on FROM's centre, moved over FRAMES frames
//                                (default 30) to TO's centre, released there (quote both paths)
//   watch PATH                   dump PATH [Component.field ...]
//   expect active|inactive PATH  expect scene NAME         expect field PATH Component.field VALUE
//   debug-draw on|off|dump       the development view (DebugDraw): switch it, or list what the last
//                                frame drew
//   log-topics [TOPIC ...]       only these topics' debug and info lines from now on (the tag a
//                                line opens with, "[PadlockPuzzle] ..."; "-" for untagged lines);
//                                none: every topic again
//
// Log: one event a line, "t=SECONDS what", t on the unscaled clock since the run began:
//   scene "NAME"                 a scene finished loading
//   log LEVEL: TEXT              a line of the engine log
//   sound "CLIP" at PATH         a clip started (one-shots included)
//   active PATH / inactive PATH  a watched object, or one below it, changed
//   dump PATH Component.field = VALUE
//   debug KIND PATH: WHAT        one shape of the development view (collider, trigger, body, ray, ui)
//   walked to PATH: WHERE        a walk-to arrived
//   expect ok|FAILED ...         and "error: line N: ..." for script mistakes
#pragma once

#include "engine/core/Runtime.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kv::tools {

class ScriptRunner {
public:
    // Hooks into systems that the runner drives but does not own. Unset hooks report
    // "not available yet".
    // The steering hooks drive input and step frames through `frame` (which reports like any
    // other frame); `aim` uses `look` when it is set. `distance` < 0 asks for the default reach;
    // on success `message` says where the walk ended.
    struct Hooks {
        using FrameStep = std::function<void()>;
        std::function<bool(const std::string& path, std::string* error)> click;
        std::function<bool(const std::string& path, std::string* error)> aim;
        std::function<bool(const std::string& path, const FrameStep& frame, std::string* error)> look;
        std::function<bool(const std::string& path, double distance, const FrameStep& frame, std::string* message)>
            walkTo;
        std::function<bool(const std::string& path, const FrameStep& frame, std::string* error)> padPoint;
    };

    ScriptRunner(Runtime& runtime, std::ostream& out, Hooks hooks = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every line; returns false after the first failed expectation or script error.
    bool Run(const std::string& script);
    // Steps one frame of the fixed delta, reporting what it saw.
    void Frame();
    // Reports a clip that started (the audio system's observer calls this).
    void SoundStarted(const std::string& clip, const std::string& sourcePath);
    void Watch(const std::string& path);

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // One wait or frames command runs at most this many frames (an hour of game time).
    static constexpr int kMaxFramesPerCommand = 60 * 60 * 60;

private:
    bool RunLine(const std::string& line, int number);
    bool Hold(const std::string& how, const char* tap, const std::function<void(bool)>& set);
    bool Fail(int number, const std::string& message);
    void Emit(const std::string& event);
    void ReportActivity();
    std::string Dump(SceneObject& object, const std::string& componentField, bool* ok);

    Runtime& runtime_;
    std::ostream& out_;
    Hooks hooks_;
    int logSink_ = 0;
    int sceneListener_ = 0;
    std::vector<std::string> watched_;
    std::set<std::string> activeUnderWatch_;
    bool failed_ = false;
};

}  // namespace kv::tools
