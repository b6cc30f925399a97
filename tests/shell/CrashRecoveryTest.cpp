// What the window shows after its web process dies: the shell's own page, which starts the game
// again by itself after a first crash and waits for the player after a crash soon after another.
#include "src/lib/CrashRecovery.h"

#include <gtest/gtest.h>

namespace karvaleescapedesktop_lib {
namespace {

using Action = CrashRecovery::Action;

TEST(CrashRecovery, ACrashSoonAfterAnotherWaitsForThePlayer) {
    struct Case {
        int64_t atUs;
        Action action;
    };
    const Case crashes[] = {
        {5'000'000, Action::ShowPageAndRestart},    // the first
        {9'000'000, Action::ShowPage},              // 4 s later: no loop of restarts
        {30'000'000, Action::ShowPage},             // 21 s after that one
        {100'000'000, Action::ShowPageAndRestart},  // a quiet minute and more
        {100'000'000 + CrashRecovery::kQuietUs, Action::ShowPageAndRestart},
    };
    CrashRecovery recovery;
    for (const Case& c : crashes) EXPECT_EQ(recovery.OnCrash(c.atUs), c.action) << c.atUs;
}

TEST(CrashRecovery, ThePageSaysWhatHappenedAndOffersAStart) {
    const std::string start = "karvale://localhost/index.html";
    for (Action action : {Action::ShowPageAndRestart, Action::ShowPage}) {
        const std::string page = CrashRecovery::PageHtml(action, start);
        EXPECT_NE(page.find("<p>The game stopped unexpectedly.</p>"), std::string::npos) << page;
        EXPECT_NE(page.find("<a id=\"start-again\" href=\"" + start + "\">Start again</a>"),
                  std::string::npos);
        EXPECT_EQ(page.find("<script"), std::string::npos) << "a plain page";
        EXPECT_EQ(page.find("http-equiv=\"refresh\"") != std::string::npos,
                  action == Action::ShowPageAndRestart);
        const std::string line = CrashRecovery::LogLine(action, "crashed");
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_NE(line.find("the web view crashed"), std::string::npos) << line;
    }
    EXPECT_NE(
        CrashRecovery::PageHtml(Action::ShowPage, "karvale://localhost/\"><b>").find("&quot;&gt;&lt;b&gt;"),
        std::string::npos);
}

}  // namespace
}  // namespace karvaleescapedesktop_lib
