// AssetLookup: maps a request path of the custom scheme to an embedded file.
//
// Rules, in order: the path itself, path + ".html", path + "/index.html", then the front page
// "/index.html" (trailing slashes are dropped before a suffix is added, so "/karvaleescape/"
// finds "/karvaleescape/index.html"). A query string or fragment never takes part in the lookup. Each
// fallback is reported to the caller's FallbackLog (the shell logs it at debug level) with the requested path
// and the path it tries next. Pure C++, no GLib, so tests and the fuzzer run it without a display.
#pragma once

#include "src/lib/EmbeddedAssets.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

class AssetLookup {
  public:
    static constexpr std::string_view kFrontPage = "/index.html";

    using FallbackLog = std::function<void(std::string_view requested, std::string_view next)>;

    explicit AssetLookup(std::span<const AssetEntry> table) : table(table) {}

    // Never null while the table holds the front page; null only for a table without it.
    const AssetEntry* Resolve(std::string_view requestPath, const FallbackLog& log = {}) const;

    // The exact entry for a path, no fallbacks.
    const AssetEntry* Find(std::string_view path) const;

    // MIME type from the path's extension; anything unknown is a generic binary stream.
    static std::string_view ContentTypeFor(std::string_view path);

    // The path part of a request: everything before the first '?' or '#'.
    static std::string_view StripQuery(std::string_view requestPath);

  private:
    std::span<const AssetEntry> table;
};

}  // namespace karvaleescapedesktop_lib
