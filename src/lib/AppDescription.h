// AppDescription: everything the shell knows before its event loop starts. Built once at start-up
// (on its own thread, see Run.h) and read-only afterwards.
#pragma once

#include "src/lib/EmbeddedAssets.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace karvaleescapedesktop_lib {

struct WindowConfig {
    std::string label;
    std::string title;
    std::string startPage;  // served path below the app origin, without the leading "/"
    int width = 0;          // inner size, logical pixels
    int height = 0;
    int minWidth = 0;
    int minHeight = 0;
};

// What the pages of one window may call over the message channel, resolved from its
// capability's permission identifiers.
struct WindowPermissions {
    std::string window;
    std::vector<std::string> permissionIds;  // as granted, for diagnostics
    std::vector<std::string> commands;       // callable command names
    std::vector<std::string> openerSchemes;  // URL schemes the opener may hand on
};

struct AppDescription {
    std::string productName;
    std::string version;
    std::string identifier;
    std::string packageName;
    std::string devUrl;  // front end of development builds only; release builds serve the table
    std::vector<WindowConfig> windows;
    std::vector<WindowPermissions> permissions;
    std::span<const AssetEntry> assets;
    std::vector<std::string> icons;

    const WindowPermissions* PermissionsFor(std::string_view window) const;
};

// Builds a description; reports failure by throwing (caught by the start-up thread).
using DescriptionBuilder = std::function<AppDescription()>;

AppDescription BuildDefaultDescription();

}  // namespace karvaleescapedesktop_lib
