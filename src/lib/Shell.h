// Shell: the window "main" with its web view, on GTK and WebKitGTK. It serves the embedded table
// through the app scheme (with a content policy that keeps every load on the app origin), answers
// the top page's message channel, keeps every frame on the app origin, stores nothing between
// runs (ephemeral web context), captures the pointer for the game where the web view's own lock
// would cost the picture (PointerCapture), and shows a page of its own when the web process
// crashes.
// All of it runs on the GTK main thread.
#pragma once

#include "src/lib/AppDescription.h"
#include "src/lib/AssetLookup.h"
#include "src/lib/CrashRecovery.h"
#include "src/lib/GioLauncher.h"
#include "src/lib/MessageChannel.h"
#include "src/lib/Opener.h"
#include "src/lib/PointerCapture.h"

#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace karvaleescapedesktop_lib {

// Knobs for the window tests' own build of the shell (tests/e2e); the product passes none.
struct ShellOptions {
    bool consoleToStdout = false;  // page console lines on standard output
    int width = 0;                 // inner size instead of the window's own, when non-zero
    int height = 0;
    bool dialogsToStdout = false;  // page alerts printed instead of shown, so screenshots stay clean
    std::string userScript;        // run at the end of every frame's document, when not empty
    std::string userStartScript;   // run at the start of every frame's document, when not empty
};

class Shell {
  public:
    Shell(const AppDescription& description, const ShellOptions& options);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Creates the window and its web view and starts loading the start page. GTK must be
    // initialised. False (with *error) when the description has no window "main".
    bool Open(std::string* error);

    // Runs the GTK main loop until the window is closed.
    void Run();

    // Signal handlers; public only so the C callbacks in Shell.cpp can reach them.
    struct Callbacks;

  private:
    const AppDescription& description;
    ShellOptions options;
    AssetLookup lookup;
    GioLauncher launcher;
    std::unique_ptr<LaunchGate> gate;
    std::unique_ptr<Opener> opener;
    std::unique_ptr<PointerCapture> pointer;
    std::unique_ptr<MessageChannel> channel;
    GtkWidget* window = nullptr;
    WebKitWebView* webView = nullptr;
    std::string startUrl;
    CrashRecovery crashes;
};

}  // namespace karvaleescapedesktop_lib
