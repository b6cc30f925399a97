// The engine log: four levels, any number of sinks. Without a sink, lines go to standard error.
// kvplay and tests add sinks to observe what the game writes.
//
// Topics: a line's topic is the tag it opens with, "[PadlockPuzzle] ..." -> "PadlockPuzzle" (the
// game tags its lines with the class that writes them); a line without a tag has the topic "".
// ShowOnlyTopics narrows the log to some topics while chasing one thing (kvplay's `log-topics`);
// warnings and errors always pass.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink. While any sink is installed, standard error stays quiet.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines below this level are dropped before reaching any sink (default: Debug).
    static void SetMinimumLevel(LogLevel level);

    static std::string_view Topic(std::string_view line);
    // Debug and info lines of other topics are dropped before any sink; empty: every topic.
    static void ShowOnlyTopics(std::vector<std::string> topics);
};

}  // namespace kv
