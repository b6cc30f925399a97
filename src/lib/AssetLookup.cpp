/*
 * Turns a request path into an entry of the embedded table, and a path into its MIME type. Resolve
 * strips the query, builds a fixed list of candidates and tries each with Find, so the fallback
 * order is the order of that list.
 */
#include "src/lib/AssetLookup.h"

#include <array>
#include <utility>

namespace karvaleescapedesktop_lib {

// A linear scan with an exact, case-sensitive match; the result points into the table.
const AssetEntry* AssetLookup::Find(std::string_view path) const {
    for (const AssetEntry& entry : table) {
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

const AssetEntry* AssetLookup::Resolve(std::string_view requestPath, const FallbackLog& log) const {
    const std::string path(StripQuery(requestPath));
    // A folder path ("/karvaleescape/") finds its index page like the bare name does.
    std::string_view base = path;
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    // For "/karvaleescape/?x=1" this gives "/karvaleescape/", "/karvaleescape.html",
    // "/karvaleescape/index.html" and the front page.
    const std::array<std::string, 4> candidates = {
        path, std::string(base) + ".html", std::string(base) + "/index.html", std::string(kFrontPage)};
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (const AssetEntry* entry = Find(candidates[i])) return entry;
        // The last candidate has no successor to report.
        if (log && i + 1 < candidates.size()) log(path, candidates[i + 1]);
    }
    return nullptr;
}

std::string_view AssetLookup::ContentTypeFor(std::string_view path) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},
        {".svg", "image/svg+xml"}, {".png", "image/png"},
    };
    const std::string_view bare = StripQuery(path);
    for (const auto& [extension, type] : kTypes) {
        // The size test keeps the subtraction from wrapping below zero on short paths.
        if (bare.size() >= extension.size() && bare.substr(bare.size() - extension.size()) == extension) {
            return type;
        }
    }
    return "application/octet-stream";
}

std::string_view AssetLookup::StripQuery(std::string_view requestPath) {
    return requestPath.substr(0, requestPath.find_first_of("?#"));
}

}  // namespace karvaleescapedesktop_lib
