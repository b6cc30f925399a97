#include "src/lib/AppDescription.h"

#include "src/lib/Opener.h"

#include <stdexcept>

namespace karvaleescapedesktop_lib {

const WindowPermissions* AppDescription::PermissionsFor(std::string_view window) const {
    for (const WindowPermissions& entry : permissions) {
        if (entry.window == window) return &entry;
    }
    return nullptr;
}

AppDescription BuildDefaultDescription() {
    AppDescription description;
    description.productName = "KARVALE ESCAPE";
    description.version = "0.1.0";
    description.identifier = "com.karvaleescapedesktop.app";
    description.packageName = "karvaleescapedesktop";
    description.devUrl = "http://localhost:1420";
    description.windows.push_back({.label = "main",
                                   .title = "KARVALE ESCAPE",
                                   .startPage = "index.html",
                                   .width = 1280,
                                   .height = 720,
                                   .minWidth = 800,
                                   .minHeight = 450});

    // The built-in page services (application, event, window, web view, image, resources, menu,
    // tray, path) have no commands in this shell; their default grants are recorded so the
    // description says what the window may use. The opener's default grant adds its two
    // commands and its URL schemes; `greet` is the app's own command, and the pointer commands
    // are the shell's capture of the pointer for the game (PointerCapture).
    WindowPermissions main;
    main.window = "main";
    main.permissionIds = {"core:app:default",     "core:event:default", "core:window:default",
                          "core:webview:default", "core:image:default", "core:resources:default",
                          "core:menu:default",    "core:tray:default",  "core:path:default",
                          "opener:default"};
    main.commands = {"greet",        "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
                     "pointer|mode", "pointer|capture",        "pointer|release"};
    main.openerSchemes = Opener::DefaultSchemes();
    description.permissions.push_back(std::move(main));

    description.assets = EmbeddedAssetTable();
    if (description.assets.empty()) throw std::runtime_error("the embedded asset table is empty");
    description.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
    return description;
}

}  // namespace karvaleescapedesktop_lib
