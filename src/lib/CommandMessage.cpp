/*
 * Parses and checks a page's JSON request, then gives handlers typed access to its arguments.
 * Parse settles the outer shape, so StringArg can rely on args being an object and checks just the
 * one value asked for.
 */
#include "src/lib/CommandMessage.h"

namespace karvaleescapedesktop_lib {

std::optional<CommandMessage> CommandMessage::Parse(std::string_view json, std::string* error) {
    auto fail = [error](std::string what) -> std::optional<CommandMessage> {
        if (error != nullptr) *error = std::move(what);
        return std::nullopt;
    };
    // Checked before parsing to bound the work; exactly 65536 bytes still pass.
    if (json.size() > kMaxBytes) return fail("message is larger than 64 KiB");
    // With exceptions off, a syntax error comes back as a discarded value instead of being thrown.
    nlohmann::json parsed =
        nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return fail("message is not JSON");
    if (!parsed.is_object()) return fail("message is not an object");
    auto command = parsed.find("cmd");
    if (command == parsed.end() || !command->is_string()) return fail("message has no string \"cmd\"");
    CommandMessage message;
    message.command = command->get<std::string>();
    // Without "args" the default empty object remains; an explicit null is refused.
    if (auto args = parsed.find("args"); args != parsed.end()) {
        if (!args->is_object()) return fail("\"args\" is not an object");
        message.args = std::move(*args);
    }
    return message;
}

std::optional<std::string> CommandMessage::StringArg(std::string_view key, std::string* error) const {
    auto value = args.find(std::string(key));
    // A missing key and a wrong type give the same message, so {"name": 5} reads like an absent
    // name.
    if (value == args.end() || !value->is_string()) {
        if (error != nullptr)
            *error = "\"" + command + "\" needs a string argument \"" + std::string(key) + "\"";
        return std::nullopt;
    }
    return value->get<std::string>();
}

}  // namespace karvaleescapedesktop_lib
