// PointerCapture: the shell holds the pointer for the game page while the player walks and looks.
//
// On X11 the web view's own pointer lock turns the view's window native, and with the web
// process's shared-memory frames nothing new reaches the screen after that; with the composited
// frames it works but costs about twice the web process's time per frame. So on X11 the shell
// captures the pointer itself: a GDK seat grab on the top-level window with a blank cursor (never
// the view's own window), the pointer warped back near the view's centre, and the motion read
// from the X server's events in order (PointerMotion) and handed to the page at most once a main
// loop turn. Elsewhere (Wayland) Mode() is "page": the page uses the web view's pointer lock, which
// is safe there.
//
// A capture is granted only while the window has seen a press (button or key) within
// kInputSeconds, as a browser grants pointer lock only after the user's activation. It ends when
// the page asks, on Esc, when the window loses the focus or the grab breaks, and when the object
// goes; the page is told each time. Messages to the page, through `notify`:
//   "captured"            the capture began
//   "motion DX DY"        the player's motion since the last message, in device pixels
//   "released REASON"     it ended: "page", "escape", "focus", "grab"
#pragma once

#include "src/lib/MessageChannel.h"
#include "src/lib/PointerMotion.h"

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace karvaleescapedesktop_lib {

class PointerCapture : public PointerControl {
  public:
    static constexpr double kInputSeconds = 5.0;

    using Notify = std::function<void(const std::string& message)>;

    // `window`: the top-level window; `view`: the widget whose centre the pointer is kept at.
    PointerCapture(GtkWidget* window, GtkWidget* view, Notify notify);
    ~PointerCapture() override;
    PointerCapture(const PointerCapture&) = delete;
    PointerCapture& operator=(const PointerCapture&) = delete;

    // A press (button, key or touch) the window delivered to the view: it allows a capture for
    // kInputSeconds, and Esc ends one (the key still reaches the page).
    void NotePress(const GdkEvent* event);

    const char* Mode() const override;
    bool Capture(std::string* error) override;
    void Release() override { End("page"); }

    // Signal and filter handlers; public only so the C callbacks can reach them.
    struct Callbacks;

  private:
    void End(const char* reason);
    void Moved(double x, double y);
    void Flush();
    // Finds the view's centre on the screen (once a capture begins and when the window moves or
    // changes size).
    void FindCentre();

    GtkWidget* window;
    GtkWidget* view;
    Notify notify;
    bool x11 = false;
    int xiOpcode = -1;
    bool captured = false;
    bool flushQueued = false;
    double lastPress = -1e9;  // monotonic seconds of the last press seen in the window
    struct Centre {
        bool known = false;
        int x = 0, y = 0;                 // root-window logical pixels, to warp to
        double deviceX = 0, deviceY = 0;  // the same in device pixels, as the server reports motion
        double radius = 0;                // device pixels the pointer may stray from it
    } centre;
    PointerMotion motion;
};

}  // namespace karvaleescapedesktop_lib
