#include "src/lib/Opener.h"

#include <gio/gio.h>

#include <algorithm>

namespace karvaleescapedesktop_lib {
namespace {

// Escapes stay as written ("%26" is data, not an "&"), and a "%" that starts no escape ("?q=50%")
// is accepted as browsers accept it: the URL is checked, and launched, exactly as the page sent it.
constexpr GUriFlags kParseFlags = GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED);

bool Refuse(std::string* error, std::string what) {
    if (error != nullptr) *error = "opener: " + std::move(what);
    return false;
}

}  // namespace

bool Opener::IsAllowedUrl(std::string_view url, std::string* error) const {
    if (url.empty()) return Refuse(error, "empty URL");
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; })) {
        return Refuse(error, "URL contains whitespace or control characters");
    }
    const std::string text(url);
    GError* parseError = nullptr;
    GUri* parsed = g_uri_parse(text.c_str(), kParseFlags, &parseError);
    if (parsed == nullptr) {
        std::string reason = parseError != nullptr ? parseError->message : "unknown";
        g_clear_error(&parseError);
        return Refuse(error, "not an absolute URL (" + reason + ")");
    }
    const std::string scheme = g_uri_get_scheme(parsed);  // GLib lower-cases the scheme
    const char* host = g_uri_get_host(parsed);
    const bool hasHost = host != nullptr && *host != '\0';
    g_uri_unref(parsed);
    if (std::find(allowedSchemes.begin(), allowedSchemes.end(), scheme) == allowedSchemes.end()) {
        return Refuse(error, "scheme \"" + scheme + "\" is not allowed");
    }
    if ((scheme == "http" || scheme == "https") && !hasHost) return Refuse(error, "URL has no host");
    return true;
}

bool Opener::OpenUrl(std::string_view url, std::string* error) {
    if (!IsAllowedUrl(url, error)) return false;
    // Only the scheme is normalised ("htTps:" -> "https:", as the check read it); everything after
    // it goes to the desktop handler byte for byte as it was checked.
    std::string launched(url);
    const size_t colon = launched.find(':');
    if (colon == std::string::npos) return Refuse(error, "not an absolute URL");
    for (size_t i = 0; i < colon; ++i) launched[i] = g_ascii_tolower(launched[i]);
    return launcher.LaunchUri(launched, error);
}

bool Opener::RevealItemInDir(std::string_view path, std::string* error) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
        return Refuse(error, "reveal needs an absolute local path");
    }
    const std::string text(path);
    GFile* file = g_file_new_for_path(text.c_str());
    const bool exists = g_file_query_exists(file, nullptr);
    char* uri = g_file_get_uri(file);
    const std::string fileUri = uri;
    g_free(uri);
    g_object_unref(file);
    if (!exists) return Refuse(error, "\"" + text + "\" does not exist");
    return launcher.ShowItem(fileUri, error);
}

}  // namespace karvaleescapedesktop_lib
