// kvplay: runs the real game headless from a scene, feeds it a script of timed input and prints
// what happened. Usage:
//   kvplay [--scene NAME|INDEX] [--seed N] [--assets DIR] [--art DIR] [--watch PATH]... SCRIPT|-
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"
#include "game/host/Hooks.h"
#include "tools/kvplay/GameHooks.h"
#include "tools/kvplay/ScriptRunner.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Turns the command line into one scripted game session and reduces its outcome to an exit code.
// Options are parsed first, then the script is read whole into memory, so a usage mistake ends the
// process before any game object exists. After that the order matters: seed, load content, resolve
// the scene to a name, start it, register watches, run the script. Sounds reach the runner through
// a callback, while logged errors reach main through a counter that the final result takes into
// account.
constexpr const char* kUsage =
    "usage: kvplay [--scene NAME|INDEX] [--seed N] [--assets DIR] [--art DIR] [--watch PATH]... SCRIPT|-\n"
    "Runs the game headless from a scene (default: build index 0), feeds it the script's timed input\n"
    "(a file, or - for standard input) and prints what happened, one event a line. Exits 1 if an\n"
    "expectation fails, the script has a mistake or the content has errors.\n"
    "  --scene NAME|INDEX  the scene to start from\n"
    "  --seed N            the random seed (default 1)\n"
    "  --assets DIR        the scene, prefab and build-list folder\n"
    "  --art DIR           the generated art folder\n"
    "  --watch PATH        report objects at or below PATH becoming active or inactive\n"
    "  --help              this text\n"
    "Script commands (see tools/kvplay/ScriptRunner.h):\n"
    "  wait SECONDS | frames N | time-scale VALUE | key down|up|press NAME | mouse move DX DY\n"
    "  mouse down|up|click left|right|middle | wheel DELTA | click PATH | aim PATH | watch PATH\n"
    "  walk-to PATH [DISTANCE]\n"
    "  dump PATH [Component.field ...] | expect active|inactive PATH | expect scene NAME\n"
    "  expect field PATH Component.field VALUE\n";

// Returns 2, which main passes on as the exit code, so callers can tell a bad command line or
// unreadable script from a failed run, which gives 1.
int Usage(const char* message) {
    std::cerr << "kvplay: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "0", script, assets = KV_SOURCE_ASSETS_DIR, art = KV_ART_DIR_DEFAULT;
    std::vector<std::string> watches;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it again as an
        // option. At the end of the list it gives null and leaves i alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // When the value is missing, v stays null and the condition is false, so the argument
        // falls through to the "--" test below and is reported as incomplete.
        if (arg == "--scene" && (v = value())) {
            scene = v;
            if (scene.empty()) return Usage("--scene needs a scene name or build index");
        } else if (arg == "--seed" && (v = value())) seed = std::strtoull(v, nullptr, 10);
        else if (arg == "--assets" && (v = value())) assets = v;
        else if (arg == "--art" && (v = value())) art = v;
        else if (arg == "--watch" && (v = value())) watches.push_back(v);
        else if (arg.rfind("--", 0) == 0) return Usage(("unknown or incomplete option " + arg).c_str());
        else if (script.empty()) script = arg;
        else return Usage("only one script");
    }
    if (script.empty()) return Usage("no script");
    std::stringstream text;
    if (script == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(script);
        if (!in) return Usage(("cannot read " + script).c_str());
        text << in.rdbuf();
    }

    kv::HeadlessPlatform platform;
    kv::game::GameHost host(&platform);
    kv::Random::Seed(seed);
    kv::tools::ScriptRunner runner(host.GetRuntime(), std::cout, kv::tools::GameHooks(host));
    kv::game::ObserveSounds(
        host, [&](const std::string& clip, const std::string& source) { runner.SoundStarted(clip, source); });
    auto report = host.LoadDirectories(assets, art);
    // This must come before the index check, whose message prints size() - 1: on an empty list
    // that unsigned value would wrap.
    if (host.GetRuntime().BuildList().empty()) {
        std::cerr << "kvplay: no build list in " << assets << "/Scenes/BuildList.json\n";
        return 1;
    }
    // A scene by its build index (digits only) or by its name.
    const auto& buildList = host.GetRuntime().BuildList();
    std::string name = scene;
    // A name made only of digits is therefore always taken as an index. No minus sign can get
    // through, so only the upper bound needs a test.
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        int index = -1;
        // With three scenes "2" picks the last and "3" is refused; a number too large for int sets
        // failure instead of wrapping.
        const auto [end, failure] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        if (failure != std::errc() || end != scene.data() + scene.size() ||
            index >= static_cast<int>(buildList.size())) {
            std::cerr << "kvplay: --scene " << scene << ": no scene at that build index (the build list has "
                      << buildList.size() << ", 0 to " << buildList.size() - 1 << ")\n";
            return 1;
        }
        name = buildList[static_cast<size_t>(index)];
    } else if (!host.Provider().HasScene(scene)) {
        std::cerr << "kvplay: --scene " << scene << ": no scene of that name\n";
        return 1;
    }
    // Content errors logged while the game runs (a missing prefab, a broken reference) fail the
    // run, as errors found while loading the folders do.
    int errors = 0;
    // Added after loading, whose errors are in report, and before StartScene, so errors logged
    // while the scene starts count too.
    kv::Log::AddSink([&](kv::LogLevel level, std::string_view) {
        if (level >= kv::LogLevel::Error) ++errors;
    });
    if (!host.StartScene(name)) return 1;
    for (auto& w : watches) runner.Watch(w);
    bool ok = runner.Run(text.str());
    // Puts the runner's events out before the error summary goes to the other stream.
    std::cout.flush();
    if (errors > 0) std::cerr << "kvplay: the content logged " << errors << " errors\n";
    return ok && report.errors.empty() && errors == 0 ? 0 : 1;
}
