// The app's own origin: the custom scheme that serves the embedded table, on host "localhost".
// Everything the web view shows must come from here; the message channel answers nobody else.
#pragma once

#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

inline constexpr std::string_view kAppScheme = "karvale";
inline constexpr std::string_view kAppHost = "localhost";

// "karvale://localhost" + path (path starts with "/").
std::string AppUrl(std::string_view path);

// True for a well-formed URI on the app's scheme and host, with no user info or port.
bool IsAppOrigin(std::string_view uri);

// The two pages of the game: the front page, the window's top frame, and the game page, its one
// sub-frame. A frame may show only these (with any query or fragment); a same-origin document of
// any other kind ("about:srcdoc", "about:blank", another path) could reach the top page's
// message channel through its parent, so no frame may show one.
inline constexpr std::string_view kFrontPagePath = "/index.html";
inline constexpr std::string_view kGamePagePath = "/karvaleescape/index.html";
bool IsAllowedFrameUri(std::string_view uri);

}  // namespace karvaleescapedesktop_lib
