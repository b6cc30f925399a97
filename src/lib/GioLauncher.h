// GioLauncher: the desktop side of the opener. URLs go to the default handler of their scheme
// (g_app_info_launch_default_for_uri); a revealed item goes to the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems), or, without one, its folder to the default handler.
// ShowItem never waits for the bus or the file manager: it starts the request and returns true;
// the request finishes on the thread-default main loop, and a failure there is logged.
#pragma once

#include "src/lib/Opener.h"

namespace karvaleescapedesktop_lib {

class GioLauncher : public Opener::Launcher {
  public:
    bool LaunchUri(const std::string& uri, std::string* error) override;
    bool ShowItem(const std::string& fileUri, std::string* error) override;
};

}  // namespace karvaleescapedesktop_lib
