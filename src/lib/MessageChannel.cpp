#include "src/lib/MessageChannel.h"

#include "src/lib/AppOrigin.h"
#include "src/lib/CommandMessage.h"
#include "src/lib/Greeting.h"

#include <algorithm>

namespace karvaleescapedesktop_lib {
namespace {

MessageChannel::Reply Error(std::string reason) {
    return {false, std::move(reason)};
}

}  // namespace

MessageChannel::Reply MessageChannel::Handle(std::string_view senderUri, std::string_view messageJson) const {
    if (!IsAppOrigin(senderUri)) return Error("refused: the sender is not a page of this app");
    std::string error;
    auto message = CommandMessage::Parse(messageJson, &error);
    if (!message) return Error(error);
    const auto& granted = permissions.commands;
    if (std::find(granted.begin(), granted.end(), message->command) == granted.end()) {
        return Error("command \"" + message->command + "\" is not allowed");
    }

    if (message->command == "greet") {
        auto name = message->StringArg("name", &error);
        if (!name) return Error(error);
        return {true,
                nlohmann::json(Greet(*name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    }
    if (message->command == "plugin:opener|open_url") {
        auto url = message->StringArg("url", &error);
        if (!url) return Error(error);
        if (!opener.OpenUrl(*url, &error)) return Error(error);
        return {true, "null"};
    }
    if (message->command == "plugin:opener|reveal_item_in_dir") {
        auto path = message->StringArg("path", &error);
        if (!path) return Error(error);
        if (!opener.RevealItemInDir(*path, &error)) return Error(error);
        return {true, "null"};
    }
    if (message->command.rfind("pointer|", 0) == 0 && pointer != nullptr) {
        if (message->command == "pointer|mode") return {true, nlohmann::json(pointer->Mode()).dump()};
        if (message->command == "pointer|capture") {
            if (!pointer->Capture(&error)) return Error(error);
            return {true, "true"};
        }
        if (message->command == "pointer|release") {
            pointer->Release();
            return {true, "null"};
        }
    }
    return Error("command \"" + message->command + "\" has no handler");
}

}  // namespace karvaleescapedesktop_lib
