// Opener: the link-opener extension. It hands a URL to the desktop's default handler, or shows a
// local file in the file manager, through a Launcher (GioLauncher in the shell, a recorder in
// tests). Nothing here runs a shell: URLs and paths only ever reach GIO or D-Bus as data.
//
// Safety rules, checked before the launcher sees anything:
//   - a URL must parse as an absolute URI (g_uri_parse, strict), contain no whitespace or control
//     characters, and use one of the allowed schemes (by default http, https, mailto, tel);
//     http and https also need a host;
//   - a revealed path must be absolute and name an existing file or folder.
#pragma once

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

    Opener(Launcher& launcher, std::vector<std::string> allowedSchemes)
        : launcher(launcher), allowedSchemes(std::move(allowedSchemes)) {}

    bool OpenUrl(std::string_view url, std::string* error);
    bool RevealItemInDir(std::string_view path, std::string* error);

    // The URL check of OpenUrl alone.
    bool IsAllowedUrl(std::string_view url, std::string* error) const;

  private:
    Launcher& launcher;
    std::vector<std::string> allowedSchemes;
};

}  // namespace karvaleescapedesktop_lib
