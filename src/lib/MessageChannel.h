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

// What the channel's pointer commands ask of the shell (PointerCapture in the window).
//   "pointer|mode"     -> "shell" (the shell captures the pointer) or "page" (the page uses the
//                         web view's own pointer lock)
//   "pointer|capture"  -> true, or an error saying why not
//   "pointer|release"  -> null
class PointerControl {
  public:
    virtual ~PointerControl() = default;
    virtual const char* Mode() const = 0;
    virtual bool Capture(std::string* error) = 0;
    virtual void Release() = 0;
};

class MessageChannel {
  public:
    struct Reply {
        bool ok = false;
        std::string value;  // JSON text when ok, otherwise the reason
    };

    // `pointer` may be null (no window to capture in): its commands are then refused.
    MessageChannel(const WindowPermissions& permissions, Opener& opener, PointerControl* pointer = nullptr)
        : permissions(permissions), opener(opener), pointer(pointer) {}

    Reply Handle(std::string_view senderUri, std::string_view messageJson) const;

  private:
    const WindowPermissions& permissions;
    Opener& opener;
    PointerControl* pointer;
};

}  // namespace karvaleescapedesktop_lib
