// CrashRecovery: what the window shows when its web process dies. The window stays; the player
// gets a plain page of the shell's own ("The game stopped unexpectedly." and a button that starts
// the game again). After a first crash the page starts the game again by itself after a few
// seconds; a crash within kQuietUs of the previous one leaves the page up until the player asks,
// so a game that keeps crashing never loops. Pure logic over a clock in microseconds; Shell shows
// the page and writes the one line to standard error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

class CrashRecovery {
  public:
    static constexpr int64_t kQuietUs = 60'000'000;  // a crash sooner after the previous: no restart
    static constexpr int kRestartSeconds = 3;        // the page's own restart after a first crash
    static constexpr const char* kMessage = "The game stopped unexpectedly.";
    static constexpr const char* kButton = "Start again";

    enum class Action {
        ShowPageAndRestart,  // the page, then the start page again after kRestartSeconds
        ShowPage,            // the page only: the player starts again with its button
    };

    Action OnCrash(int64_t nowUs);

    // The page for `action`; its button (and its timed restart) go to `startUrl`.
    static std::string PageHtml(Action action, std::string_view startUrl);

    // The standard-error line for a crash (`why`: "crashed", "exceeded its memory limit").
    static std::string LogLine(Action action, std::string_view why);

  private:
    int64_t lastCrash = INT64_MIN / 2;
};

}  // namespace karvaleescapedesktop_lib
