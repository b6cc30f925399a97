#include "src/lib/AppOrigin.h"

#include <glib.h>

namespace karvaleescapedesktop_lib {

std::string AppUrl(std::string_view path) {
    return std::string(kAppScheme) + "://" + std::string(kAppHost) + std::string(path);
}

bool IsAppOrigin(std::string_view uri) {
    // g_uri_parse needs a terminated string, and an embedded zero would hide the rest of the URI.
    if (uri.find('\0') != std::string_view::npos) return false;
    const std::string text(uri);
    // Escapes are not decoded: "/100%", "%00" or "%FF" in a path or fragment are the page's business.
    GUri* parsed =
        g_uri_parse(text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED), nullptr);
    if (parsed == nullptr) return false;
    const char* scheme = g_uri_get_scheme(parsed);
    const char* host = g_uri_get_host(parsed);
    const bool ours = scheme != nullptr && std::string_view(scheme) == kAppScheme && host != nullptr &&
                      std::string_view(host) == kAppHost && g_uri_get_userinfo(parsed) == nullptr &&
                      g_uri_get_port(parsed) == -1;
    g_uri_unref(parsed);
    return ours;
}

bool IsAllowedFrameUri(std::string_view uri) {
    if (!IsAppOrigin(uri)) return false;
    // Past "karvale://localhost" (IsAppOrigin holds: no user info, no port), up to a query or
    // fragment. The path is compared as written: an escape ("/index%2Ehtml") is not these pages.
    std::string_view path = uri.substr(kAppScheme.size() + 3 + kAppHost.size());
    path = path.substr(0, path.find_first_of("?#"));
    return path == kFrontPagePath || path == kGamePagePath;
}

}  // namespace karvaleescapedesktop_lib
