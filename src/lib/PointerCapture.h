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

    const char* Mode() const override;
    bool Capture(std::string* error) override;
    void Release() override { End("page"); }
    bool Captured() const { return captured; }

    // Signal and filter handlers; public only so the C callbacks can reach them.
    struct Callbacks;

  private:
    void End(const char* reason);
    void Moved(double x, double y);
    void Flush();
    // The view's centre in root-window device pixels, and the logical one to warp to.
    bool Centre(int* logicalX, int* logicalY, double* deviceX, double* deviceY) const;

    GtkWidget* window;
    GtkWidget* view;
    Notify notify;
    bool x11 = false;
    int xiOpcode = -1;
    bool captured = false;
    bool flushQueued = false;
    double lastPress = -1e9;  // monotonic seconds of the last press seen in the window
    PointerMotion motion;
};

}  // namespace karvaleescapedesktop_lib
