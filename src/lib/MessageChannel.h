// MessageChannel: answers command messages from pages (see CommandMessage.h for the format).
//
// The shell delivers messages of the window's top-level page only: the front page calls
// window.kvShell.invoke(cmd, args), and the bridge behind it exists in the top frame alone. The
// only other document that can exist is the game page, the front page's one sub-frame: every
// navigation (IsAllowedFrameUri) and the content policy's frame-src refuse a frame anything else,
// so a srcdoc or sandboxed frame, another page of the app or a foreign one never loads (a refused
// frame keeps its empty first document, which runs only what the front page puts there). The game
// page is of the same origin and could reach its parent; it never calls the channel itself but
// posts window messages to the front page, which decides what to pass on. A message is answered
// only when that page is on the app origin and its window's permissions grant the command;
// everything else gets an error reply. Replies carry a JSON value on success and a one-line
// reason on failure. Pure logic: the WebKit side (Shell) only moves text in and out, so tests and
// the fuzzer drive this class directly.
#pragma once

#include "src/lib/AppDescription.h"
#include "src/lib/Opener.h"

#include <string>
#include <string_view>

namespace karvaleescapedesktop_lib {

class MessageChannel {
  public:
    struct Reply {
        bool ok = false;
        std::string value;  // JSON text when ok, otherwise the reason
    };

    MessageChannel(const WindowPermissions& permissions, Opener& opener)
        : permissions(permissions), opener(opener) {}

    Reply Handle(std::string_view senderUri, std::string_view messageJson) const;

  private:
    const WindowPermissions& permissions;
    Opener& opener;
};

}  // namespace karvaleescapedesktop_lib
