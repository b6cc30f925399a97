// Opener: the link-opener extension. It hands a URL to the desktop's default handler, or shows a
// local file in the file manager, through a Launcher (GioLauncher in the shell, a recorder in
// tests). Nothing here runs a shell: URLs and paths only ever reach GIO or D-Bus as data.
//
// Safety rules, checked before the launcher sees anything:
//   - a URL must parse as an absolute URI (g_uri_parse, strict), contain no whitespace or control
//     characters, and use one of the allowed schemes (by default http, https, mailto, tel);
//     http and https also need a host;
//   - a mailto: URL may carry only the fields "to", "cc", "bcc", "subject" and "body", and nothing
//     in it, however cased or percent-encoded, may name a file ("attach", "attachment", "file"...):
//     mail clients that honour such a field send the file along;
//   - a revealed item must be one the player could have picked: an existing regular file or
//     folder inside the user's home, with no hidden part in its path (symbolic links resolved).
//     Every refused reveal gets the same answer (also one the LaunchGate refuses), so a page
//     cannot learn which host files exist;
//   - every launch, of a URL or a reveal, needs the LaunchGate's consent (the player's input
//     just before, one a second).
#pragma once

#include "src/lib/LaunchGate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvaleescapedesktop_lib {

class Opener {
  public:
    class Launcher {
      public:
        virtual ~Launcher() = default;
        virtual bool LaunchUri(const std::string& uri, std::string* error) = 0;
        // fileUri names an existing item; the file manager opens its folder with it selected.
        virtual bool ShowItem(const std::string& fileUri, std::string* error) = 0;
    };

    static std::vector<std::string> DefaultSchemes() { return {"http", "https", "mailto", "tel"}; }

    static constexpr const char* kRevealRefusal = "opener: this item cannot be shown";

    // `home`: the folder revealed items must lie in; empty for the user's own (g_get_home_dir).
    Opener(Launcher& launcher, std::vector<std::string> allowedSchemes, LaunchGate& gate,
           std::string home = {});

    bool OpenUrl(std::string_view url, std::string* error);
    bool RevealItemInDir(std::string_view path, std::string* error);

    // The URL check of OpenUrl alone (no launch, the gate is not asked).
    bool IsAllowedUrl(std::string_view url, std::string* error) const;

    // The file: URI to show for `path`, or nothing when it may not be revealed (see above).
    std::optional<std::string> RevealableUri(std::string_view path) const;

  private:
    Launcher& launcher;
    std::vector<std::string> allowedSchemes;
    LaunchGate& gate;
    std::string home;  // resolved, without a trailing "/"
};

}  // namespace karvaleescapedesktop_lib
