/*
 * Plays a text script against the runtime, one line at a time, and writes what happens as
 * time-stamped event lines. Each line is split into words and becomes input, frames to run, a call
 * to a hook, or a check of the game's state. Time moves on through one frame function, which ticks
 * the runtime and then reports watched objects that changed; hooks that need several frames get
 * the same function. Log messages and scene loads arrive through listeners and are written between
 * the script's own events. The first line that fails ends the run.
 */
#include "tools/kvplay/ScriptRunner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasLayout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kv::tools {
namespace {

// Splits on spaces and tabs outside double quotes; the quotes themselves are dropped. A quoted
// part may sit inside a word, so a"b c"d gives the one word ab cd. `any` records that a word has
// begun even if it has no characters, which is how "" yields an empty word. An unclosed quote
// takes in the rest of the line.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

// The words from `from` on, joined back with single spaces: an unquoted trailing path.
std::string Rest(const std::vector<std::string>& tokens, size_t from) {
    std::string s;
    for (size_t i = from; i < tokens.size(); ++i) s += (i > from ? " " : "") + tokens[i];
    return s;
}

// Accepts a string only if all of it is one finite number: "2b", "inf" and "1e999" are refused.
// `out` may be overwritten even when the result is false, so callers must not count on its old
// value then.
bool ParseNumber(const std::string& s, double& out) {
    // Without this check an empty string would pass as 0, since strtod stops at once on the
    // terminator.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

int ButtonIndex(const std::string& name) {
    if (name == "left") return 0;
    if (name == "right") return 1;
    if (name == "middle") return 2;
    return -1;
}

// Callers look paths up again whenever they need them instead of keeping pointers, so a watched
// path carries on working across a scene change.
SceneObject* FindAny(Runtime& rt, const std::string& path) {
    if (rt.ActiveScene())
        if (SceneObject* o = rt.ActiveScene()->FindPath(path)) return o;
    return rt.Survivors().FindPath(path);
}

// Stops at an inactive object, because nothing below it can be active in the hierarchy. Objects
// that share a path count as one entry in the set.
void CollectActive(SceneObject& o, std::set<std::string>& out) {
    if (!o.ActiveInHierarchy()) return;
    out.insert(o.Path());
    for (auto& c : o.Children()) CollectActive(*c, out);
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, std::ostream& out, Hooks hooks)
    : runtime_(runtime), out_(out), hooks_(std::move(hooks)) {
    // Both callbacks capture `this`, so the runner must stay at one address, and the destructor
    // has to unregister them before the object goes away.
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        Emit(std::string("log ") + LogLevelName(level) + ": " + std::string(text));
    });
    sceneListener_ = runtime_.AddSceneLoadedListener([this](Scene& s) { Emit("scene \"" + s.Name() + "\""); });
}

ScriptRunner::~ScriptRunner() {
    Log::RemoveSink(logSink_);
    runtime_.RemoveSceneLoadedListener(sceneListener_);
}

void ScriptRunner::Emit(const std::string& event) {
    char t[32];
    // Unscaled time keeps the stamps independent of the script's time-scale command.
    std::snprintf(t, sizeof t, "t=%.3f ", runtime_.UnscaledTime());
    out_ << t << event << '\n';
}

void ScriptRunner::SoundStarted(const std::string& clip, const std::string& sourcePath) {
    Emit("sound \"" + clip + "\" at " + sourcePath);
}

// Whatever is active now becomes the baseline, so only later changes are reported. A path that
// matches nothing yet is kept, and its objects are reported as active once they appear.
void ScriptRunner::Watch(const std::string& path) {
    watched_.push_back(path);
    if (SceneObject* o = FindAny(runtime_, path)) CollectActive(*o, activeUnderWatch_);
}

// Compares the active paths of this frame with those of the last one. If the old set is {A, A/B}
// and the new one {A, A/C}, it writes "active A/C" and then "inactive A/B".
void ScriptRunner::ReportActivity() {
    if (watched_.empty()) return;
    std::set<std::string> now;
    for (auto& path : watched_)
        if (SceneObject* o = FindAny(runtime_, path)) CollectActive(*o, now);
    for (auto& p : now)
        if (!activeUnderWatch_.count(p)) Emit("active " + p);
    // An object that was destroyed or whose scene was unloaded also ends up here, since its path
    // is simply absent from the new set.
    for (auto& p : activeUnderWatch_)
        if (!now.count(p)) Emit("inactive " + p);
    activeUnderWatch_ = std::move(now);
}

// The comparison comes after the tick, so it sees the state the frame ended with, and log or scene
// lines raised during the tick stand before the activity lines.
void ScriptRunner::Frame() {
    runtime_.Tick(kFrameSeconds);
    ReportActivity();
}

// Returns false so that a command can report and leave in one statement. The failed state is never
// cleared.
bool ScriptRunner::Fail(int number, const std::string& message) {
    Emit("error: line " + std::to_string(number) + ": " + message);
    failed_ = true;
    return false;
}

// Returns the value as text with `ok` true, or the reason it could not be read with `ok` false;
// callers put that reason into their error message. The name is split at its first dot, and
// without a dot the field is empty.
std::string ScriptRunner::Dump(SceneObject& object, const std::string& componentField, bool* ok) {
    size_t dot = componentField.find('.');
    std::string type = componentField.substr(0, dot);
    std::string field = dot == std::string::npos ? "" : componentField.substr(dot + 1);
    *ok = false;
    // These properties belong to the object itself and not to a registered component, so they are
    // matched by hand here.
    if (type == "SceneObject") {
        *ok = true;
        if (field == "activeSelf") return object.ActiveSelf() ? "true" : "false";
        if (field == "activeInHierarchy") return object.ActiveInHierarchy() ? "true" : "false";
        if (field == "position") return FieldCodec<Vec3>::Dump(object.GetTransform().Position());
        if (field == "localPosition") return FieldCodec<Vec3>::Dump(object.GetTransform().LocalPosition());
        if (field == "rotation") return FieldCodec<Quat>::Dump(object.GetTransform().Rotation());
        if (field == "localScale") return FieldCodec<Vec3>::Dump(object.GetTransform().LocalScale());
        if (field == "tag") return object.Tag();
        if (field == "layer") return std::to_string(object.Layer());
        *ok = false;
        return "no such property";
    }
    for (auto& c : object.Components()) {
        const ComponentType* t = c->Type();
        // The first component of the named type decides the result; the search does not go on to a
        // second one if the field is unknown.
        if (!t || t->name != type) continue;
        std::string value;
        if (t->DumpField(*c, field, value)) {
            *ok = true;
            return value;
        }
        return "no field \"" + field + "\" on " + type;
    }
    return "no " + type + " on this object";
}

// "down", "up", or `tap` (down for one frame, then up) on one button-like input; false for another word.
bool ScriptRunner::Hold(const std::string& how, const char* tap, const std::function<void(bool)>& set) {
    if (how == "down" || how == "up") {
        set(how == "down");
        return true;
    }
    if (how != tap) return false;
    set(true);
    // The frame between press and release lets the game see the button down; without it both would
    // fall between two ticks. No frame follows the release, so the game meets it at the next tick
    // some later command runs.
    Frame();
    set(false);
    return true;
}

bool ScriptRunner::RunLine(const std::string& raw, int n) {
    // Everything from the first # is cut before quotes are looked at, so a quoted word cannot
    // contain one. Blank and comment-only lines then have no words and succeed.
    std::string line = raw.substr(0, raw.find('#'));
    auto tok = Tokens(line);
    if (tok.empty()) return true;
    const std::string& cmd = tok[0];
    // The count includes the command word: need(2) means a command and one argument.
    auto need = [&](size_t count) { return tok.size() >= count; };

    if (cmd == "wait" || cmd == "frames") {
        double v;
        if (!need(2) || !ParseNumber(tok[1], v) || v < 0) return Fail(n, cmd + " needs a number that is not negative");
        // Seconds are rounded up to whole frames. The small subtraction absorbs division error: a
        // quotient of 30.0000000000001 gives 30 frames, where plain rounding up would give 31.
        const double count = cmd == "frames" ? v : std::ceil(v / kFrameSeconds - 1e-9);
        if (cmd == "frames" && count != std::floor(count)) return Fail(n, "frames needs a whole number");
        // Checked while the count is still a double, because converting a value too large for int
        // is undefined.
        if (count > kMaxFramesPerCommand)
            return Fail(n, cmd + " " + tok[1] + " is more than " + std::to_string(kMaxFramesPerCommand) + " frames (" +
                               std::to_string(static_cast<int>(kMaxFramesPerCommand * kFrameSeconds)) +
                               " s) in one command");
        const int frames = static_cast<int>(count);
        for (int i = 0; i < frames; ++i) Frame();
        return true;
    }
    if (cmd == "time-scale") {
        double v;
        if (!need(2) || !ParseNumber(tok[1], v) || v < 0) return Fail(n, "time-scale needs a number of 0 or more");
        runtime_.SetTimeScale(static_cast<float>(v));
        return true;
    }
    if (cmd == "key") {
        if (!need(3)) return Fail(n, "usage: key down|up|press NAME");
        auto key = KeyFromName(tok[2]);
        if (!key) return Fail(n, "unknown key \"" + tok[2] + "\"");
        if (!Hold(tok[1], "press", [&](bool down) { runtime_.GetInput().SetKey(*key, down); }))
            return Fail(n, "usage: key down|up|press NAME");
        return true;
    }
    if (cmd == "mouse") {
        if (need(4) && tok[1] == "move") {
            double dx, dy;
            if (!ParseNumber(tok[2], dx) || !ParseNumber(tok[3], dy)) return Fail(n, "mouse move needs DX DY");
            runtime_.GetInput().AddMouseMotion({static_cast<float>(dx), static_cast<float>(dy)});
            return true;
        }
        if (!need(3)) return Fail(n, "usage: mouse move DX DY | mouse down|up|click left|right|middle");
        int button = ButtonIndex(tok[2]);
        if (button < 0) return Fail(n, "unknown mouse button \"" + tok[2] + "\"");
        if (!Hold(tok[1], "click", [&](bool down) { runtime_.GetInput().SetMouseButton(button, down); }))
            return Fail(n, "usage: mouse down|up|click left|right|middle");
        return true;
    }
    if (cmd == "pad") {
        if (!need(3)) return Fail(n, "usage: pad down|up|press BUTTON");
        auto button = PadButtonFromName(tok[2]);
        if (!button) return Fail(n, "unknown pad button \"" + tok[2] + "\"");
        if (!Hold(tok[1], "press", [&](bool down) { runtime_.GetInput().SetPadButton(*button, down); }))
            return Fail(n, "usage: pad down|up|press BUTTON");
        return true;
    }
    if (cmd == "stick") {
        double x, y;
        if (!need(4) || (tok[1] != "left" && tok[1] != "right") || !ParseNumber(tok[2], x) || !ParseNumber(tok[3], y))
            return Fail(n, "usage: stick left|right X Y (raw axes -1..1, y down)");
        // The stick keeps this position as far as the runner is concerned; a script centres it
        // again with a line giving 0 0.
        Vec2 v{static_cast<float>(x), static_cast<float>(y)};
        if (tok[1] == "left") runtime_.GetInput().SetStick(v);
        else runtime_.GetInput().SetRightStick(v);
        return true;
    }
    if (cmd == "focus") {
        if (!need(2) || (tok[1] != "lost" && tok[1] != "back")) return Fail(n, "usage: focus lost|back");
        runtime_.GetInput().SetFocused(tok[1] == "back");
        return true;
    }
    if (cmd == "pad-to") {
        if (!need(2)) return Fail(n, "pad-to needs a path");
        // Hooks are optional, and calling an empty std::function would throw, so each one is
        // tested before use.
        if (!hooks_.padPoint) return Fail(n, "pad-to is not available yet");
        std::string error;
        if (!hooks_.padPoint(
                Rest(tok, 1), [this] { Frame(); }, &error))
            return Fail(n, "pad-to " + Rest(tok, 1) + ": " + error);
        return true;
    }
    if (cmd == "wheel") {
        double v;
        if (!need(2) || !ParseNumber(tok[1], v)) return Fail(n, "wheel needs a number");
        runtime_.GetInput().AddWheel(static_cast<float>(v));
        return true;
    }
    // This must stand before the shared click and aim branch below. With a look hook, aim turns
    // over several frames; without one, the line falls through to that branch and the plain aim
    // hook.
    if (cmd == "aim" && hooks_.look) {
        if (!need(2)) return Fail(n, "aim needs a path");
        std::string error;
        if (!hooks_.look(
                Rest(tok, 1), [this] { Frame(); }, &error))
            return Fail(n, "aim " + Rest(tok, 1) + ": " + error);
        return true;
    }
    if (cmd == "walk-to") {
        if (!need(2)) return Fail(n, "usage: walk-to PATH [DISTANCE] (quote a path with spaces)");
        if (!hooks_.walkTo) return Fail(n, "walk-to is not available yet");
        // Exactly a path and a number: the number is the distance. Otherwise all words are the path.
        double distance = -1;
        std::string path = Rest(tok, 1);
        // "walk-to Door 2" walks to Door with distance 2, while "walk-to Big Door 2" has four
        // words and takes them all as the path. An object really named "Door 2" therefore needs
        // quotes.
        if (tok.size() == 3 && ParseNumber(tok[2], distance)) {
            if (distance < 0) return Fail(n, "walk-to: DISTANCE must not be negative");
            path = tok[1];
        } else {
            // The failed parse may have left a number behind, as "2b" leaves 2, so the mark for
            // "no distance given" is set again.
            distance = -1;
        }
        std::string message;
        if (!hooks_.walkTo(
                path, distance, [this] { Frame(); }, &message))
            return Fail(n, "walk-to " + path + ": " + message);
        Emit("walked to " + path + ": " + message);
        return true;
    }
    if (cmd == "click" || cmd == "aim") {
        if (!need(2)) return Fail(n, cmd + " needs a path");
        auto& hook = cmd == "click" ? hooks_.click : hooks_.aim;
        if (!hook) return Fail(n, cmd + " is not available yet");
        std::string error;
        if (!hook(Rest(tok, 1), &error)) return Fail(n, cmd + " " + Rest(tok, 1) + ": " + error);
        return true;
    }
    if (cmd == "drag") {
        // Through real input: the pointer rests on FROM's centre, presses, moves in a straight line
        // to TO's centre over FRAMES frames (default 30) and releases there.
        if (!need(3)) return Fail(n, "usage: drag FROM TO [FRAMES] (quote paths with spaces)");
        double steps = 30;
        if (tok.size() >= 4 && (!ParseNumber(tok[3], steps) || steps < 1))
            return Fail(n, "drag: FRAMES must be a number of 1 or more");
        if (runtime_.CursorLock() == CursorLockMode::Locked)
            return Fail(n, "drag: the cursor is locked, so the pointer cannot reach \"" + tok[1] + "\"");
        // Both ends are fixed before the button goes down, so the path stays straight even if the
        // dragged element moves its own layout along the way.
        Vec2 ends[2];
        for (int i = 0; i < 2; ++i) {
            SceneObject* o = FindAny(runtime_, tok[1 + i]);
            RectLayout layout;
            if (!o || !o->ActiveInHierarchy()) return Fail(n, "drag: no active object at \"" + tok[1 + i] + "\"");
            if (!ComputeLayout(*o, layout)) return Fail(n, "drag: \"" + tok[1 + i] + "\" is not under a canvas");
            ends[i] = layout.ToScreen(layout.Center());
        }
        InputState& input = runtime_.GetInput();
        float height = CurrentScreenSize().y;
        // Layout positions count from the bottom, so y is flipped: on a screen 1080 high, 300
        // becomes 780.
        auto moveTo = [&](Vec2 p) { input.SetMousePosition({p.x, height - p.y}); };  // input counts from the top
        moveTo(ends[0]);
        // The pointer gets a frame at rest before the press, and the press gets its own frame
        // before any movement, so the game sees hover, press and drag as separate steps. With the
        // default 30 moves and the release, a drag takes 33 frames.
        Frame();
        input.SetMouseButton(0, true);
        Frame();
        // A fraction is cut off, so 2.5 gives 2 moves. The check for 1 or more above keeps the
        // divisor below from being zero.
        int frames = static_cast<int>(steps);
        for (int i = 1; i <= frames; ++i) {
            // Starting at 1 skips the point where the pointer already rests, and the last fraction
            // is exactly 1, which puts it on the target before the release.
            moveTo(ends[0] + (ends[1] - ends[0]) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frame();
        }
        input.SetMouseButton(0, false);
        Frame();
        return true;
    }
    if (cmd == "watch") {
        if (!need(2)) return Fail(n, "watch needs a path");
        Watch(Rest(tok, 1));
        return true;
    }
    if (cmd == "debug-draw") {
        if (need(2) && (tok[1] == "on" || tok[1] == "off")) {
            // This switch is static, so it stays as the script left it after the runner is gone.
            DebugDraw::enabled = tok[1] == "on";
            return true;
        }
        if (!need(2) || tok[1] != "dump") return Fail(n, "usage: debug-draw on|off|dump");
        if (!DebugDraw::enabled) return Fail(n, "debug-draw dump: the development view is off (debug-draw on first)");
        for (const DebugShape& s : DebugDraw::LastFrame()) Emit("debug " + s.kind + " " + s.object + ": " + s.summary);
        return true;
    }
    if (cmd == "log-topics") {
        std::vector<std::string> topics(tok.begin() + 1, tok.end());
        // A lone "-" stands for the empty topic name.
        for (auto& t : topics)
            if (t == "-") t.clear();
        Log::ShowOnlyTopics(std::move(topics));
        return true;
    }
    if (cmd == "dump") {
        if (!need(2)) return Fail(n, "dump needs a path");
        SceneObject* o = FindAny(runtime_, tok[1]);
        if (!o) return Fail(n, "no object at \"" + tok[1] + "\"");
        std::vector<std::string> fields(tok.begin() + 2, tok.end());
        // With no fields named, the list is filled with the object's own active flag and every
        // registered field of its components. The path is a single word here, because the words
        // after it are fields, so one with spaces needs quotes.
        if (fields.empty()) {
            fields.push_back("SceneObject.activeSelf");
            for (auto& c : o->Components())
                if (const ComponentType* t = c->Type())
                    for (auto& f : t->fields) fields.push_back(t->name + "." + f.name);
        }
        for (auto& f : fields) {
            bool ok;
            std::string v = Dump(*o, f, &ok);
            // Stops at the first unreadable field; lines for the fields before it have already
            // been written.
            if (!ok) return Fail(n, "dump " + tok[1] + " " + f + ": " + v);
            Emit("dump " + o->Path() + " " + f + " = " + v);
        }
        return true;
    }
    if (cmd == "expect") {
        if (need(3) && (tok[1] == "active" || tok[1] == "inactive")) {
            std::string path = Rest(tok, 2);
            SceneObject* o = FindAny(runtime_, path);
            // A missing object counts as not active, so "expect inactive" also passes when nothing
            // is at the path. Only the failure message tells the two apart.
            bool active = o && o->ActiveInHierarchy();
            bool want = tok[1] == "active";
            if (active != want)
                return Fail(n, "expect FAILED: " + path + " is " + (o ? (active ? "active" : "inactive") : "missing"));
            Emit("expect ok: " + path + " " + tok[1]);
            return true;
        }
        if (need(3) && tok[1] == "scene") {
            std::string want = Rest(tok, 2);
            // With no active scene the name is empty, so the check fails for any real scene name.
            std::string have = runtime_.ActiveScene() ? runtime_.ActiveScene()->Name() : "";
            if (have != want) return Fail(n, "expect FAILED: scene is \"" + have + "\", not \"" + want + "\"");
            Emit("expect ok: scene \"" + want + "\"");
            return true;
        }
        if (need(5) && tok[1] == "field") {
            SceneObject* o = FindAny(runtime_, tok[2]);
            if (!o) return Fail(n, "expect FAILED: no object at \"" + tok[2] + "\"");
            bool ok;
            std::string have = Dump(*o, tok[3], &ok);
            if (!ok) return Fail(n, "expect field " + tok[3] + ": " + have);
            std::string want = Rest(tok, 4);
            // The comparison is between texts, not numbers: the expected value must be written
            // exactly as dump prints it, so 1.0 does not match 1.
            if (have != want)
                return Fail(n, "expect FAILED: " + tok[2] + " " + tok[3] + " is " + have + ", not " + want);
            Emit("expect ok: " + tok[2] + " " + tok[3] + " = " + want);
            return true;
        }
        return Fail(n, "usage: expect active|inactive PATH | expect scene NAME | expect field PATH Type.field VALUE");
    }
    return Fail(n, "unknown command \"" + cmd + "\"");
}

// Line numbers start at 1 and count blank lines, so they match the script's text. No frame is run
// at the end, so input set on the last line has no effect until something ticks the runtime. A
// runner that failed once returns false for later scripts too.
bool ScriptRunner::Run(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!RunLine(line, number)) return false;
    }
    return !failed_;
}

}  // namespace kv::tools
