// libFuzzer target: the message channel's parser and dispatch. The first input byte picks the
// sender page (our own or a foreign one), the rest is the message. A foreign sender must never
// get a successful reply, and nothing may reach the launcher unless it passed the opener's checks.
#include "src/lib/AppDescription.h"
#include "src/lib/MessageChannel.h"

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
    bool LaunchUri(const std::string& uri, std::string*) override {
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
    static Opener opener(launcher, description.PermissionsFor("main")->openerSchemes);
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
    const MessageChannel::Reply reply = channel.Handle(senders[data[0] % 6], message);
    if (!ownPage && reply.ok) std::abort();
    if (!reply.ok && reply.value.empty()) std::abort();
    return 0;
}
