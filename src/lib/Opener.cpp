#include "src/lib/Opener.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace karvaleescapedesktop_lib {
namespace {

// Escapes stay as written ("%26" is data, not an "&"), and a "%" that starts no escape ("?q=50%")
// is accepted as browsers accept it: the URL is checked, and launched, exactly as the page sent it.
constexpr GUriFlags kParseFlags = GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED);

bool Refuse(std::string* error, std::string what) {
    if (error != nullptr) *error = "opener: " + std::move(what);
    return false;
}

int HexValue(char c) {
    return g_ascii_isxdigit(c) ? g_ascii_xdigit_value(c) : -1;
}

// One round of percent-decoding; a "%" that starts no escape stays.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Decoded until nothing changes (a field name may be encoded twice over), lower case.
std::string FullyDecodedLower(std::string_view text) {
    std::string current(text);
    for (int round = 0; round < 8; ++round) {
        std::string next = PercentDecoded(current);
        if (next == current) break;
        current = std::move(next);
    }
    for (char& c : current) c = g_ascii_tolower(c);
    return current;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

bool NamesAFile(std::string_view field) {
    return field.find("attach") != std::string_view::npos || field.find("file") != std::string_view::npos ||
           field == "path";
}

// `rest`: the mailto: URL after its scheme and colon. Refused: a header field outside the five a
// message needs, and, anywhere in the URL once decoded (a field can hide in an encoded address or
// value for a client that decodes before it splits), a field that names a file.
bool CheckMailto(std::string_view rest, std::string* error) {
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        std::string_view query = rest.substr(question + 1);
        while (true) {
            const size_t amp = query.find('&');
            const std::string_view piece = query.substr(0, amp);
            const std::string name = FullyDecodedLower(piece.substr(0, piece.find('=')));
            const std::string_view field = Trimmed(name);
            if (!piece.empty() && field != "to" && field != "cc" && field != "bcc" && field != "subject" &&
                field != "body") {
                return Refuse(error, "mailto: field \"" + std::string(field) + "\" is not allowed");
            }
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    const std::string decoded = FullyDecodedLower(rest);
    size_t start = 0;
    while (start <= decoded.size()) {
        const size_t end = decoded.find_first_of("?&;", start);
        const std::string_view piece = std::string_view(decoded).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = piece.find('=');
        if (start > 0 && equals != std::string_view::npos && NamesAFile(Trimmed(piece.substr(0, equals)))) {
            return Refuse(error, "mailto: a field naming a file is not allowed");
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

// True when a part of `relative` (a path below some folder, "/"-separated) starts with a dot.
bool HasHiddenPart(std::string_view relative) {
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (end > start && relative[start] == '.') return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Opener::Opener(Launcher& launcher, std::vector<std::string> allowedSchemes, LaunchGate& gate,
               std::string home)
    : launcher(launcher), allowedSchemes(std::move(allowedSchemes)), gate(gate) {
    const std::string folder = home.empty() ? std::string(g_get_home_dir()) : home;
    this->home = Resolved(folder).value_or("");
    if (this->home == "/") this->home.clear();  // a home of "/" would let everything through
}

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
    if (scheme == "mailto" && !CheckMailto(url.substr(url.find(':') + 1), error)) return false;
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
    if (!gate.TryLaunch(error)) return false;
    return launcher.LaunchUri(launched, error);
}

std::optional<std::string> Opener::RevealableUri(std::string_view path) const {
    if (home.empty() || path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string text(path);
    // The path as written, and as resolved: neither may step into a hidden folder or out of home.
    const std::optional<std::string> real = Resolved(text);
    if (!real || real->size() <= home.size() + 1 || real->compare(0, home.size(), home) != 0 ||
        (*real)[home.size()] != '/' || HasHiddenPart(std::string_view(*real).substr(home.size() + 1)) ||
        HasHiddenPart(path.substr(1))) {
        return std::nullopt;
    }
    struct stat info {};
    if (stat(real->c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return std::nullopt;
    char* uri = g_filename_to_uri(real->c_str(), nullptr, nullptr);
    if (uri == nullptr) return std::nullopt;
    std::string result = uri;
    g_free(uri);
    return result;
}

bool Opener::RevealItemInDir(std::string_view path, std::string* error) {
    // The gate is asked first and its refusal reads like any other: otherwise a page with no
    // player input could tell a revealable path (refused by the gate) from any other.
    const bool allowed = gate.TryLaunch(nullptr);
    const std::optional<std::string> uri = allowed ? RevealableUri(path) : std::nullopt;
    if (!uri) {
        if (error != nullptr) *error = kRevealRefusal;
        return false;
    }
    return launcher.ShowItem(*uri, error);
}

}  // namespace karvaleescapedesktop_lib
