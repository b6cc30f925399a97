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

// A frame may show app pages and the two empty documents a frame starts from ("about:blank",
// "about:srcdoc"), which inherit their parent's origin.
bool IsAllowedFrameUri(std::string_view uri);

}  // namespace karvaleescapedesktop_lib
