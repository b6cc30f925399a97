// The engine log: four levels, any number of sinks. Without a sink, lines go to standard error.
// kvplay and tests add sinks to observe what the game writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
};

}  // namespace kv
