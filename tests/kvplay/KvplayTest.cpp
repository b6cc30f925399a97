/*
 * Plays scripts in this process against the fixture content, and runs the built tools as child
 * processes to check their exit status and printed text. For a script, Play loads the fixtures, a
 * ScriptRunner drives the host's runtime and writes to Play's log, and the test searches that log.
 * The scene has to be started before the script runs. The component registry is shared by the
 * whole process, so the Blinker type that Play registers stays there for later tests, and the
 * comparison with the tool's component list has to leave it out.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"
#include "tools/kvplay/ScriptRunner.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

using ::testing::HasSubstr;

namespace kv {
namespace {

// Shows `target`, hides it `interval` seconds later and counts the blink, forever.
class Blinker : public Component {
public:
    ObjectRef target;
    float interval = 1;
    int blinks = 0;  // run-time state: the script expects it

    // Field declares what a scene can set, State what changes at run time; the component list
    // reports the two apart.
    static void Describe(Fields<Blinker>& f) {
        f.Field("target", &Blinker::target);
        f.Field("interval", &Blinker::interval);
        f.State("blinks", &Blinker::blinks);
    }
    void Start() override { StartRoutine(Blink()); }

private:
    // One round shows the target, waits the interval, then hides it and counts. An unset target
    // skips the show and hide, but the round is still counted and logged.
    Routine Blink() {
        while (true) {
            if (target) target->SetActive(true);
            co_await Seconds(interval);
            if (target) target->SetActive(false);
            ++blinks;
            Log::Warning("[Blinker] 깜빡임 " + std::to_string(blinks));
            // Without this frame's pause the loop would show the target again right after hiding
            // it, and the hidden state would never last to the end of a frame.
            co_await NextFrame();
        }
    }
};

// A file that cannot be opened gives an empty string and no error. The path is relative, so the
// tests must run from the folder that holds tests/.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Play {
    Play() {
        // Registered before loading because the fixture's Lamp carries a Blinker. This runs once
        // for each Play, so the registry has to accept the same name repeatedly within one
        // process.
        ComponentRegistry::Register<Blinker>("Blinker");
        auto report = host.LoadDirectories("tests/kvplay/fixtures", "/nonexistent");
        // EXPECT and not ASSERT: the fatal form returns from the function, which GoogleTest does
        // not allow in a constructor.
        EXPECT_TRUE(report.errors.empty());
    }
    // Declared before host, which takes its address: members are built in this order and destroyed
    // in reverse, so the platform outlives the host.
    HeadlessPlatform platform;
    game::GameHost host{&platform};
    std::ostringstream log;
};

TEST(Kvplay, TimedSequenceShowsUpInTheObservationLog) {
    Play p;
    tools::ScriptRunner runner(p.host.GetRuntime(), p.log);
    ASSERT_TRUE(p.host.StartScene(0));
    bool ok = runner.Run(ReadText("tests/kvplay/fixtures/blink.kvplay"));
    EXPECT_TRUE(ok) << p.log.str();
    const std::string log = p.log.str();
    // The watch sees the bulb come on in the first frame and go off 0.5 s later; the pause holds
    // the second blink back by the 2 s it lasted (its wait began at game time 0.517).
    EXPECT_THAT(log, HasSubstr("t=0.017 active Lamp/Bulb\n"));
    // The bulb comes on after one frame of 1/60 s, 0.017, and the fixture's interval of 0.5 s puts
    // the hide at 0.517.
    EXPECT_THAT(log, HasSubstr("t=0.517 inactive Lamp/Bulb\n"));
    // The newline closes the match, so that blink 1 cannot be satisfied by a line for blink 10.
    EXPECT_THAT(log, HasSubstr("t=0.517 log warning: [Blinker] 깜빡임 1\n"));
    EXPECT_THAT(log, HasSubstr("t=3.017 log warning: [Blinker] 깜빡임 2\n"));
    // The component's own default is 1, so 0.5 shows that the value came from the scene.
    EXPECT_THAT(log, HasSubstr("dump Lamp Blinker.interval = 0.5\n"));
}

TEST(Kvplay, FailedExpectationsAndScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nexpect inactive Lamp/Bulb\n", "error: line 2: expect FAILED: Lamp/Bulb is active"},
        {"expect scene Elsewhere\n", "error: line 1: expect FAILED: scene is \"Fixture\""},
        {"\n# comment\njump 3\n", "error: line 3: unknown command \"jump\""},
        {"wait soon\n", "error: line 1: wait needs a number"},
        {"key press hyperspace\n", "error: line 1: unknown key \"hyperspace\""},
        {"expect field Lamp Blinker.colour red\n", "error: line 1: expect field Blinker.colour: no field \"colour\""},
        {"click Canvas/Start\n", "error: line 1: click is not available yet"},
        {"dump Nowhere\n", "error: line 1: no object at \"Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new Play for each case starts with an empty log, so an earlier case's message cannot
        // satisfy this one's check.
        Play p;
        tools::ScriptRunner runner(p.host.GetRuntime(), p.log);
        ASSERT_TRUE(p.host.StartScene(0));
        EXPECT_FALSE(runner.Run(c.script));
        EXPECT_THAT(p.log.str(), HasSubstr(c.message));
    }
}

// Runs a built tool; returns its exit status, with its standard output in `out`.
int RunTool(const std::string& arguments, std::string& out) {
    // The error stream is dropped so that the captured text is standard output alone, which the
    // component list test parses as JSON.
    FILE* pipe = popen((std::string(KV_TOOLS_DIR) + "/" + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // Callers reuse one string for several runs; without this the new output would be added to the
    // old.
    out.clear();
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tools, HelpPrintsTheUsageAndSucceeds) {
    for (const char* tool : {"kvplay", "scenecheck"}) {
        SCOPED_TRACE(tool);
        std::string out;
        EXPECT_EQ(RunTool(std::string(tool) + " --help", out), 0);
        EXPECT_THAT(out, HasSubstr(std::string("usage: ") + tool));
        // An unknown option must give 2, which keeps a mistyped call apart from a check that ran
        // and found problems, status 1.
        EXPECT_EQ(RunTool(std::string(tool) + " --frobnicate", out), 2);
    }
}

// A component that needs another beside it (hover and click sounds need their sound source): the
// object without one is named, the one with it passes, and the check fails.
TEST(Tools, SceneCheckNamesAnObjectLackingAComponentItsComponentNeeds) {
    std::string out;
    EXPECT_EQ(RunTool("scenecheck --assets tests/kvplay/fixtures/needs-sibling --art /nonexistent", out), 1);
    EXPECT_THAT(out, HasSubstr("Buttons.json: Canvas/Silent: ButtonHoverSound: needs AudioSource on the same object"));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Canvas/Heard")));
    EXPECT_THAT(out, HasSubstr("1 problems"));
}

// The reference comes from Describe: every registered type, fields in declaration order with
// their defaults, state apart, operations with their argument kind.
TEST(Tools, ComponentListCoversEveryRegisteredType) {
    std::string out;
    ASSERT_EQ(RunTool("scenecheck --components", out), 0);
    // With exceptions turned off, bad input gives a discarded value that fails the is_array check
    // below. The ordered type keeps keys as printed, where plain json would sort them and the
    // order checks would mean nothing.
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(out, nullptr, false);
    ASSERT_TRUE(list.is_array()) << out.substr(0, 200);

    HeadlessPlatform platform;
    // Nothing else in this test registers the game's types, so the host has to be built before the
    // registry is read.
    game::GameHost host(&platform);
    std::set<std::string> registered, listed;
    // Blinker is present only if a Play was made earlier in this process, and the tool does not
    // know it. Skipping it makes the result independent of which tests ran before.
    for (const ComponentType* t : ComponentRegistry::All())
        if (t->name != "Blinker") registered.insert(t->name);
    for (const auto& entry : list) {
        listed.insert(entry.at("type").get<std::string>());
        std::vector<std::string> keys;
        for (auto& [key, value] : entry.items()) keys.push_back(key);
        EXPECT_THAT(keys, ::testing::ElementsAre("type", "fields", "state", "operations", "requires"));
    }
    // Equality of the sets fails both for a registered type the tool leaves out and for a listed
    // one the registry lacks.
    EXPECT_EQ(listed, registered);

    // Returns a copy of the entry, or a null value if the type is not listed.
    auto find = [&](const std::string& type) {
        for (const auto& entry : list)
            if (entry["type"] == type) return entry;
        return nlohmann::ordered_json();
    };
    auto fpc = find("SimpleFirstPersonController");
    ASSERT_FALSE(fpc.is_null());
    const ComponentType* type = ComponentRegistry::Find("SimpleFirstPersonController");
    std::vector<std::string> declared, fields, state;
    for (const FieldInfo& f : type->fields)
        if (!f.state) declared.push_back(f.name);
    for (const auto& f : fpc["fields"]) fields.push_back(f["name"]);
    for (const auto& f : fpc["state"]) state.push_back(f["name"]);
    // Comparing vectors checks the order as well as the names, with state fields filtered out of
    // the declared side.
    EXPECT_EQ(fields, declared);
    EXPECT_THAT(state, ::testing::Contains("cameraPitch"));
    // JSON numbers compare by value, so a default printed as 5.0 would equal this 5 too.
    EXPECT_EQ(fpc["fields"][0],
              nlohmann::ordered_json::parse(R"({"name": "moveSpeed", "type": "float", "default": 5})"));

    auto raycaster = find("InteractRaycaster");
    // dump() writes compact text with the keys in their kept order, so the expected fragments must
    // have no spaces between tokens.
    EXPECT_THAT(raycaster["fields"].dump(),
                HasSubstr(R"({"name":"crosshairController","type":"Ref<CrosshairController>","default":null})"));
    auto prompt = find("LookAtText");
    EXPECT_THAT(prompt["operations"].dump(), HasSubstr(R"({"name":"ShowPrompt","argument":null})"));
    // The whole array is compared, so a second requirement would fail here too.
    EXPECT_EQ(find("ButtonHoverSound")["requires"], nlohmann::ordered_json::parse(R"(["AudioSource"])"));
    auto button = find("Button");
    EXPECT_THAT(button["fields"].dump(), HasSubstr(R"("type":"event","default":[])"));
}

}  // namespace
}  // namespace kv
