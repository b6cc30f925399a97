/*
 * Drops a line below the minimum level or off the chosen topics and passes the rest to each sink,
 * or to standard error while there are none. All settings sit in one function-local state, built
 * on first use, so logging works even from another file's static initializers.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace kv {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel minimum = LogLevel::Debug;
    std::vector<std::string> topics;  // empty: all
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.minimum) return;
    // An untagged line has the topic "", so it passes a topic list only if "" is listed too.
    if (!s.topics.empty() && level < LogLevel::Warning &&
        std::find(s.topics.begin(), s.topics.end(), Topic(message)) == s.topics.end())
        return;
    if (s.sinks.empty()) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
        return;
    }
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids count up and are not handed out again, so removing the same id twice does nothing.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

std::string_view Log::Topic(std::string_view line) {
    // "[Door] open" has its bracket at 5, and substr(1, 4) gives "Door". An unclosed tag counts as
    // none. The result points into the caller's line and lives no longer than that text.
    if (line.empty() || line[0] != '[') return {};
    size_t end = line.find(']');
    return end == std::string_view::npos ? std::string_view{} : line.substr(1, end - 1);
}

void Log::ShowOnlyTopics(std::vector<std::string> topics) { State().topics = std::move(topics); }

}  // namespace kv
