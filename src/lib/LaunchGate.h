// LaunchGate: the opener starts a desktop program (browser, mail client, file manager) only on the
// player's word. A launch needs a real input event in the window (a click, key press or touch
// that GTK delivered, which no page script can make) at most kInputWindowUs before it, uses that
// input up, and comes kMinIntervalUs at least after the previous launch. Pure logic over a clock
// in microseconds, so tests and the fuzzer drive it with their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace karvaleescapedesktop_lib {

class LaunchGate {
  public:
    static constexpr int64_t kInputWindowUs = 1'000'000;  // how long one input allows a launch
    static constexpr int64_t kMinIntervalUs = 1'000'000;  // between two launches
    static constexpr const char* kRefusal =
        "opener: refused: a link opens only right after a click or key press in the window, one a second";

    using Clock = std::function<int64_t()>;  // monotonic microseconds

    // Refusals are logged through `log`, one line a second at most (a page asking in a loop
    // cannot fill the log); each line counts the refusals since the previous one.
    using LogLine = std::function<void(const std::string&)>;

    LaunchGate(Clock clock, LogLine log) : clock(std::move(clock)), log(std::move(log)) {}

    void NoteUserInput() { lastInput = clock(); }

    // True, using the input up, when a launch may happen now; otherwise false with *error.
    bool TryLaunch(std::string* error);

  private:
    Clock clock;
    LogLine log;
    int64_t lastInput = kNever;
    int64_t lastLaunch = kNever;
    int64_t lastLog = kNever;
    int refusedSinceLog = 0;
    static constexpr int64_t kNever = INT64_MIN / 2;
};

}  // namespace karvaleescapedesktop_lib
