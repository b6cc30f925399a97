// libFuzzer target: the message channel's parser and dispatch. The first input byte picks the
// sender page (our own or a foreign one), the rest is the message. A foreign sender must never
// get a successful reply, nothing may reach the launcher unless it passed the opener's checks, and
// what is launched is the URL the page sent, with only its scheme lower-cased.
#include "src/lib/AppDescription.h"
#include "src/lib/MessageChannel.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <string>

using namespace karvaleescapedesktop_lib;

namespace karvaleescapedesktop_lib {
std::span<const AssetEntry> EmbeddedAssetTable() {
    static const uint8_t bytes[1] = {};
    static const AssetEntry entries[] = {{"/index.html", bytes, 0, 0}};
    return entries;
}
}  // namespace karvaleescapedesktop_lib

namespace {

class CheckingLauncher : public Opener::Launcher {
public:
    std::string expected;  // the URL of the message being handled, if it asks to open one
    bool LaunchUri(const std::string& uri, std::string*) override {
        std::string sent = expected;
        for (size_t i = 0; i < sent.size() && sent[i] != ':'; ++i)
            sent[i] = char(std::tolower(static_cast<unsigned char>(sent[i])));
        if (uri != sent) std::abort();
        const auto colon = uri.find(':');
        const std::string scheme = uri.substr(0, colon);
        if (colon == std::string::npos ||
            (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "tel")) {
            std::abort();
        }
        return true;
    }
    bool ShowItem(const std::string& fileUri, std::string*) override {
        if (fileUri.rfind("file:///", 0) != 0) std::abort();
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const AppDescription description = BuildDefaultDescription();
    static CheckingLauncher launcher;
    // The player clicked just before every message, and a second has passed since the last: the
    // launcher sees everything the checks let through.
    static int64_t now = 0;
    static LaunchGate gate([] { return now; }, nullptr);
    static Opener opener(launcher, description.PermissionsFor("main")->openerSchemes, gate);
    static const MessageChannel channel(*description.PermissionsFor("main"), opener);
    static const char* const senders[] = {"karvale://localhost/index.html",
                                          "karvale://localhost/karvaleescape/",
                                          "https://example.com/",
                                          "karvale://evil/",
                                          "about:blank",
                                          ""};
    if (size == 0) return 0;
    const bool ownPage = data[0] % 6 < 2;
    const std::string message(reinterpret_cast<const char*>(data + 1), size - 1);
    launcher.expected.clear();
    now += 2 * LaunchGate::kMinIntervalUs;
    gate.NoteUserInput();
    const nlohmann::json parsed = nlohmann::json::parse(message, nullptr, false);
    if (parsed.is_object() && parsed.contains("args") && parsed["args"].is_object() && parsed["args"].contains("url") &&
        parsed["args"]["url"].is_string())
        launcher.expected = parsed["args"]["url"].get<std::string>();
    const MessageChannel::Reply reply = channel.Handle(senders[data[0] % 6], message);
    if (!ownPage && reply.ok) std::abort();
    if (!reply.ok && reply.value.empty()) std::abort();
    return 0;
}
