// CommandMessage: one request from a page over the message channel, as JSON:
//   {"cmd": "greet", "args": {"name": "Mirel"}}
// "args" may be left out. Anything else (not JSON, not an object, a missing or non-string "cmd",
// non-object "args", or more than kMaxBytes) is refused with a reason for the error reply.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

struct CommandMessage {
    static constexpr size_t kMaxBytes = 64 * 1024;

    std::string command;
    nlohmann::json args = nlohmann::json::object();

    static std::optional<CommandMessage> Parse(std::string_view json, std::string* error);

    // The string argument `key`, or nullopt (with *error) when absent or not a string.
    std::optional<std::string> StringArg(std::string_view key, std::string* error) const;
};

}  // namespace karvaleescapedesktop_lib
