// What the tools refuse, by running them over small content folders written here: each broken
// piece of content is a named error ("file: object path: Type.field: reason") and a non-zero exit,
// long lists are cut short with a count, and kvplay's arguments and script numbers have bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// A content folder of the given files (path below the folder -> text), removed afterwards.
class Content {
public:
    explicit Content(const std::map<std::string, std::string>& files) {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a string literal. The result is copied into root, which outlives
        // this buffer.
        char pattern[] = "/tmp/kv-content-XXXXXX";
        root = mkdtemp(pattern);
        for (const auto& [path, text] : files) {
            // An ofstream creates a file but not its folder, so "Scenes/S.json" needs Scenes made
            // first. Making a folder that already exists is no error, which lets several files
            // share one.
            fs::create_directories(fs::path(root + "/" + path).parent_path());
            // Binary mode writes the bytes unchanged, including the NULs of the binary maze. The
            // stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before a tool opens it.
            std::ofstream(root + "/" + path, std::ios::binary) << text;
        }
    }
    // The folder lasts only as long as the object, so a Content must stay in scope through each
    // Tool call that names its root.
    ~Content() { fs::remove_all(root); }
    std::string root;
};

// A status of -1 means that the command could not be started or did not exit normally. The tests
// expect 0, 1 or 2, so it cannot pass for a real result.
struct ToolRun {
    int status = -1;
    std::string output;  // standard output and error
};

ToolRun Tool(const std::string& command) {
    ToolRun run;
    // popen hands the line to a shell, which is why callers can pass "< /dev/null" or a quoted
    // empty argument. It also means that paths go in unquoted and must hold no spaces. The
    // trailing 2>&1 merges the error stream, where messages may appear, into the captured text.
    FILE* pipe = popen((std::string(KV_TOOLS_DIR) + "/" + command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // fread returns 0 at the end of the output, and n bounds the append because the buffer is not
    // NUL-terminated. Reading to the end before pclose keeps the tool from writing into a closed
    // pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so it has to be unpacked before a
    // test can compare it with 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Both arguments are pasted in without escaping. The objects are the inside of the array,
// separated by commas: an empty string gives "objects": [], a valid scene with nothing in it.
std::string Scene(const std::string& name, const std::string& objects) {
    return R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

// One scene in the list makes 0 the only valid build index, which the --scene cases further down
// rely on.
const std::string kBuildList = R"(["S"])";

TEST(ContentLimits, BrokenContentIsANamedErrorAndFailsTheCheck) {
    std::string wideMaze;
    for (int row = 0; row < 300; ++row) wideMaze += std::string(300, '#') + "\n";
    const std::string maze = R"({"name": "Maze", "components": [{"type": "MazeBuilder", "layout": "maze"}]})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* message;
    };
    // Each message is matched as a substring, so some stop before the printed number. The
    // character case spans two lines and so also fixes their order: height comes before radius
    // although the JSON gives radius first. In the binary maze the literal is split after \x7F
    // because E and F are hex digits and would join the escape, and the length 8 keeps the two
    // trailing NULs that a C string would lose.
    const Case cases[] = {
        {"an empty component type",
         {{"Scenes/S.json", Scene("S", R"({"name": "Box", "components": [{"type": ""}]})")}},
         "scenes/S.json: Box: a component's \"type\" is empty"},
        {"two scene files of one name",
         {{"Scenes/S.json", Scene("S", "")}, {"Scenes/S copy.json", Scene("S", "")}},
         "scenes/S copy.json: name: the scene name \"S\" is also the name of scenes/S.json"},
        {"a negative box size",
         {{"Scenes/S.json",
           Scene("S", R"({"name": "Wall", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})")}},
         "scenes/S.json: Wall: BoxCollider.size: must not be negative, found"},
        {"a negative character radius and height",
         {{"Scenes/S.json",
           Scene(
               "S",
               R"({"name": "Player", "components": [{"type": "CharacterController", "radius": -0.3, "height": -2}]})")}},
         "scenes/S.json: Player: CharacterController.height: must not be negative, found -2\n"
         "scenes/S.json: Player: CharacterController.radius: must not be negative, found -0.3"},
        {"a negative capsule height",
         {{"Scenes/S.json",
           Scene("S", R"({"name": "Pillar", "components": [{"type": "CapsuleCollider", "height": -1}]})")}},
         "scenes/S.json: Pillar: CapsuleCollider.height: must not be negative"},
        {"a missing prefab",
         {{"Scenes/S.json", Scene("S", R"({"prefab": "Nowhere"})")}},
         "no prefab named \"Nowhere\""},
        {"an empty maze",
         {{"Scenes/S.json", Scene("S", maze)}, {"Art/maze.txt", ""}},
         "scenes/S.json: Maze: MazeBuilder.layout: maze \"maze\": no rows"},
        {"a binary maze",
         {{"Scenes/S.json", Scene("S", maze)},
          {"Art/maze.txt", std::string("\x7F"
                                       "ELF\x02\x01\0\0",
                                       8)}},
         "MazeBuilder.layout: maze \"maze\": line 1: unknown cell character 0x7F"},
        {"an oversized maze",
         {{"Scenes/S.json", Scene("S", maze)}, {"Art/maze.txt", wideMaze}},
         "MazeBuilder.layout: maze \"maze\": line 1: 300 cells in a row, more than the 64 a maze may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = c.files;
        files["Scenes/BuildList.json"] = kBuildList;
        Content content(files);
        // The art path points nowhere, yet the maze cases still get their text, from the Art
        // folder below the assets folder.
        const ToolRun check = Tool("scenecheck --assets " + content.root + " --art /nonexistent");
        EXPECT_EQ(check.status, 1) << check.output;
        EXPECT_THAT(check.output, HasSubstr(c.message));
        // kvplay runs the same content and fails with it too.
        const ToolRun play = Tool("kvplay --assets " + content.root + " --art /nonexistent - < /dev/null");
        // The script on standard input is empty, so no command can be the cause of this failure;
        // it has to come from the content.
        EXPECT_EQ(play.status, 1) << play.output;
    }
    // The counterpart that must pass: a size of 0 on one axis is allowed where -2 was refused, so
    // the limit lies below zero. It also shows that the tools do not fail on every folder.
    Content good({{"Scenes/BuildList.json", kBuildList},
                  {"Scenes/S.json",
                   Scene("S", R"({"name": "Box", "components": [{"type": "BoxCollider", "size": [1, 0, 2]}]})")}});
    EXPECT_EQ(Tool("scenecheck --assets " + good.root + " --art /nonexistent").status, 0);
    EXPECT_EQ(Tool("kvplay --assets " + good.root + " --art /nonexistent - < /dev/null").status, 0);
}

// A scene far past the object limit, every object broken and all of one name: the check lists
// the first problems and warnings and counts the rest instead of printing a line for each.
TEST(ContentLimits, AHugeBrokenSceneListsABoundedNumberOfLines) {
    // 120000 children exceed the limit of 100000 objects. The comma goes in front of each child
    // but the first, which leaves no trailing comma to make the JSON itself invalid.
    std::string children;
    for (int i = 0; i < 120000; ++i)
        children += std::string(i ? "," : "") + R"({"name": "C", "components": [{"type": "Nope"}]})";
    Content content({{"Scenes/BuildList.json", kBuildList},
                     {"Scenes/S.json", Scene("S", R"({"name": "Root", "children": [)" + children + "]}")}});
    const ToolRun check = Tool("scenecheck --assets " + content.root + " --art /nonexistent");
    EXPECT_EQ(check.status, 1);
    // With a line for each broken child there would be at least 120000 lines. A failure prints
    // just the first 2000 characters, so that the test's own report stays short.
    EXPECT_LT(std::count(check.output.begin(), check.output.end(), '\n'), 500) << check.output.substr(0, 2000);
    EXPECT_THAT(check.output, HasSubstr("more than 100000 objects in one scene"));
    // The dots are escaped once for C++ and once for the regular expression. The count is left
    // open because it depends on how many problems are listed before the cut.
    EXPECT_THAT(check.output, ::testing::ContainsRegex("\\.\\.\\. and [0-9]+ more problems"));
    EXPECT_THAT(check.output, ::testing::ContainsRegex("warning: \\.\\.\\. and [0-9]+ more warnings"));
}

TEST(ContentLimits, KvplayRefusesArgumentsAndNumbersOutOfRange) {
    // All cases share this folder. The emitter gives the huge time scale something to simulate.
    Content content(
        {{"Scenes/BuildList.json", kBuildList},
         {"Scenes/S.json",
          Scene("S", R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "rateOverTime": 50}]})")}});
    const std::string base = "kvplay --assets " + content.root + " --art /nonexistent";
    struct Case {
        std::string arguments;
        std::string script;
        int status;
        const char* message;
    };
    // Status 2 marks an argument that is unusable in itself, 1 a request that cannot be met. The
    // 20-digit index is larger than a 64-bit integer can hold, so it must be reported as typed and
    // not wrap round to some valid index. The frame limit is 3600 s at 60 frames a second, 216000.
    // An empty message matches any output, so those cases check the status alone.
    const Case cases[] = {
        {"--scene ''", "", 2, "--scene needs a scene name or build index"},
        {"--scene 99999999999999999999", "", 1,
         "--scene 99999999999999999999: no scene at that build index (the build list has 1, 0 to 0)"},
        {"--scene 1", "", 1, "--scene 1: no scene at that build index"},
        {"--scene Elsewhere", "", 1, "--scene Elsewhere: no scene of that name"},
        {"", "wait 1e12\n", 1, "error: line 1: wait 1e12 is more than 216000 frames (3600 s) in one command"},
        {"", "frames 1e12\n", 1, "error: line 1: frames 1e12 is more than 216000 frames"},
        {"", "frames 2.5\n", 1, "error: line 1: frames needs a whole number"},
        // A huge time scale once hung the particle step; a non-finite mouse move is dropped.
        {"--scene 0", "time-scale 1e30\nwait 1\nmouse move 1e300 1e300\nframes 2\n", 0, ""},
        {"--scene S", "frames 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " / " + c.script);
        // Opening the stream truncates the file, so nothing of the previous case's script remains.
        std::ofstream(content.root + "/script.kvplay") << c.script;
        const ToolRun run = Tool(base + " " + c.arguments + " " + content.root + "/script.kvplay");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message));
    }
}

}  // namespace
