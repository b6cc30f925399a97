// The application description and the start-up thread, including the exit path when the
// description cannot be built.
#include "src/lib/InfoOptions.h"
#include "src/lib/Run.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>
#include <vector>

namespace karvaleescapedesktop_lib {
namespace {

TEST(AppDescription, DescribesOneWindowAndItsPermissions) {
    const AppDescription description = BuildDefaultDescription();
    EXPECT_EQ(description.productName, "KARVALE ESCAPE");
    EXPECT_EQ(description.version, "0.1.0");
    EXPECT_EQ(description.identifier, "com.karvaleescapedesktop.app");
    EXPECT_EQ(description.packageName, "karvaleescapedesktop");
    ASSERT_EQ(description.windows.size(), 1u);
    const WindowConfig& window = description.windows[0];
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.title, "KARVALE ESCAPE");
    EXPECT_EQ(window.startPage, "index.html");
    EXPECT_EQ(std::make_pair(window.width, window.height), std::make_pair(1280, 720));
    EXPECT_EQ(std::make_pair(window.minWidth, window.minHeight), std::make_pair(800, 450));
    const WindowPermissions* permissions = description.PermissionsFor("main");
    ASSERT_NE(permissions, nullptr);
    EXPECT_EQ(permissions->openerSchemes, (std::vector<std::string>{"http", "https", "mailto", "tel"}));
    // A label without an entry yields null, not an empty permission set, so callers have to test
    // the pointer before they read the schemes.
    EXPECT_EQ(description.PermissionsFor("other"), nullptr);
    EXPECT_EQ(description.assets.size(), 12u);
    EXPECT_EQ(description.icons.size(), 5u);
}

TEST(Startup, BuildsTheDescriptionOnAThreadWithAn8MiBStack) {
    // The lambda fills stackSize and builderThread by reference from the other thread. The checks
    // after the call therefore rely on BuildDescriptionOnStartupThread returning only once the
    // builder has finished.
    size_t stackSize = 0;
    pthread_t builderThread{};
    std::string panic;
    auto description = BuildDescriptionOnStartupThread(
        [&] {
            // pthread_getattr_np initialises the attributes from the running thread, so the size
            // read is the one this thread really got. The attribute object has to be destroyed
            // afterwards, as it may hold memory.
            pthread_attr_t attributes;
            pthread_getattr_np(pthread_self(), &attributes);
            pthread_attr_getstacksize(&attributes, &stackSize);
            pthread_attr_destroy(&attributes);
            builderThread = pthread_self();
            return BuildDefaultDescription();
        },
        &panic);
    ASSERT_TRUE(description) << panic;
    EXPECT_GE(stackSize, 8u * 1024 * 1024);
    // The calling thread is still alive here, so its id cannot have been reused for the builder
    // and unequal ids do mean two threads.
    EXPECT_FALSE(pthread_equal(builderThread, pthread_self()));
}

TEST(StartupDeathTest, AFailingDescriptionExitsWith101AndSaysWhy) {
    // The threadsafe style starts the test binary afresh for the child instead of carrying on in a
    // plain fork, which matters for code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DescriptionBuilder failing = []() -> AppDescription { throw std::runtime_error("no window list"); };
    // RunWith ends the process, so it runs in a child. Both the exit code and the text on stderr
    // have to match.
    EXPECT_EXIT(RunWith(failing, ShellOptions{}), ::testing::ExitedWithCode(101),
                "application context panicked during creation: no window list");
}

// Only the exact words --help and --version answer; anything else starts the game as before.
TEST(InfoOptions, FindsTheFirstHelpOrVersionAndNothingElse) {
    struct Case {
        std::vector<const char*> args;
        std::optional<InfoOption> expected;
    };
    // Argument order decides: in the fourth case level.json is passed over and --version wins
    // because it stands before --help. The last case holds near misses that must not match.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--help"}, InfoOption::Help},
        {{"--version"}, InfoOption::Version},
        {{"level.json", "--version", "--help"}, InfoOption::Version},
        {{"-h", "--HELP", "--help=all", "-version", "help"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInfoOption(c.args), c.expected) << c.args.size() << " arguments";
}

TEST(InfoOptions, TextsNameTheGameItsVersionAndThatThereAreNoOptions) {
    const AppDescription description = BuildDefaultDescription();
    EXPECT_EQ(InfoOptionText(InfoOption::Version, description), "KARVALE ESCAPE 0.1.0\n");
    const std::string help = InfoOptionText(InfoOption::Help, description);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(help.rfind("KARVALE ESCAPE 0.1.0\n", 0), 0u);
    EXPECT_NE(help.find("Usage: karvaleescapedesktop [--help | --version]"), std::string::npos);
    EXPECT_NE(help.find("every other argument is ignored"), std::string::npos);
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
