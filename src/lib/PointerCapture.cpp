#include "src/lib/PointerCapture.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/extensions/XInput2.h>

#include <cmath>
#include <cstdio>

namespace karvaleescapedesktop_lib {
namespace {

double Seconds() {
    return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC;
}

GdkSeat* Seat() {
    return gdk_display_get_default_seat(gdk_display_get_default());
}

}  // namespace

struct PointerCapture::Callbacks {
    static gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<PointerCapture*>(data)->End("focus");
        return FALSE;
    }

    static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<PointerCapture*>(data)->End("grab");
        return FALSE;
    }

    // The window moved or changed its size (full screen too): where the centre is, asked of the
    // server here rather than for every motion event.
    static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<PointerCapture*>(data)->FindCentre();
        return FALSE;
    }
    static void OnSizeAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
        static_cast<PointerCapture*>(data)->FindCentre();
    }

    // The X server's events before GDK queues them: in order and one by one (GDK merges queued
    // motion events, which would hide where a warp fell among them). While captured, the pointer's
    // motion goes to the page through the capture alone.
    static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto* self = static_cast<PointerCapture*>(data);
        if (!self->captured) return GDK_FILTER_CONTINUE;
        auto* xevent = static_cast<XEvent*>(native);
        if (xevent->type == MotionNotify) {
            self->Moved(xevent->xmotion.x_root, xevent->xmotion.y_root);
            return GDK_FILTER_REMOVE;
        }
        if (xevent->type != GenericEvent || xevent->xcookie.extension != self->xiOpcode ||
            xevent->xcookie.evtype != XI_Motion || xevent->xcookie.data == nullptr)
            return GDK_FILTER_CONTINUE;
        const auto* motion = static_cast<const XIDeviceEvent*>(xevent->xcookie.data);
        if (motion->deviceid != gdk_x11_device_get_id(gdk_seat_get_pointer(Seat())))
            return GDK_FILTER_CONTINUE;
        self->Moved(motion->root_x, motion->root_y);
        return GDK_FILTER_REMOVE;
    }

    static gboolean OnFlush(gpointer data) {
        auto* self = static_cast<PointerCapture*>(data);
        self->flushQueued = false;
        self->Flush();
        return G_SOURCE_REMOVE;
    }
};

PointerCapture::PointerCapture(GtkWidget* window, GtkWidget* view, Notify notify)
    : window(window), view(view), notify(std::move(notify)) {
    GdkDisplay* display = gdk_display_get_default();
    x11 = display != nullptr && GDK_IS_X11_DISPLAY(display);
    if (x11) {
        int event = 0, error = 0;
        if (!XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &xiOpcode, &event, &error))
            xiOpcode = -1;
        gdk_window_add_filter(nullptr, Callbacks::Filter, this);
    }
    // The window usually goes before this object does (closing it ends the main loop).
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&this->window));
    g_signal_connect(window, "focus-out-event", G_CALLBACK(Callbacks::OnFocusOut), this);
    g_signal_connect(window, "grab-broken-event", G_CALLBACK(Callbacks::OnGrabBroken), this);
    g_signal_connect(window, "configure-event", G_CALLBACK(Callbacks::OnConfigure), this);
    g_signal_connect(view, "size-allocate", G_CALLBACK(Callbacks::OnSizeAllocate), this);
}

PointerCapture::~PointerCapture() {
    if (captured) gdk_seat_ungrab(Seat());
    if (x11) gdk_window_remove_filter(nullptr, Callbacks::Filter, this);
    if (window != nullptr) {
        g_signal_handlers_disconnect_by_data(window, this);
        g_signal_handlers_disconnect_by_data(view, this);
        g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&this->window));
    }
    while (g_idle_remove_by_data(this)) {
    }
}

void PointerCapture::NotePress(const GdkEvent* event) {
    lastPress = Seconds();
    guint key = 0;
    if (gdk_event_get_event_type(event) == GDK_KEY_PRESS && gdk_event_get_keyval(event, &key) &&
        key == GDK_KEY_Escape)
        End("escape");
}

const char* PointerCapture::Mode() const {
    return x11 ? "shell" : "page";
}

void PointerCapture::FindCentre() {
    GdkWindow* top = window != nullptr ? gtk_widget_get_window(window) : nullptr;
    int left = 0, topY = 0, x = 0, y = 0;
    if (top == nullptr ||
        !gtk_widget_translate_coordinates(view, window, gtk_widget_get_allocated_width(view) / 2,
                                          gtk_widget_get_allocated_height(view) / 2, &x, &y)) {
        centre.known = false;
        return;
    }
    gdk_window_get_origin(top, &left, &topY);
    const int scale = gdk_window_get_scale_factor(top);
    centre = {
        true,
        left + x,
        topY + y,
        static_cast<double>(left + x) * scale,
        static_cast<double>(topY + y) * scale,
        std::min(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view)) * scale / 4.0};
}

bool PointerCapture::Capture(std::string* error) {
    if (window == nullptr) {
        *error = "the window is gone";
        return false;
    }
    if (!x11) {
        *error = "the shell captures the pointer on X11 only; use the page's pointer lock";
        return false;
    }
    if (captured) return true;
    if (Seconds() - lastPress > kInputSeconds) {
        *error = "refused: the pointer is captured only just after a click or key press in the window";
        return false;
    }
    GdkWindow* top = gtk_widget_get_window(window);
    if (top == nullptr || !gtk_widget_get_mapped(window)) {
        *error = "the window is not shown";
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkCursor* blank = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
    const GdkGrabStatus status =
        gdk_seat_grab(Seat(), top, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, blank, nullptr, nullptr, nullptr);
    g_object_unref(blank);
    if (status != GDK_GRAB_SUCCESS) {
        *error =
            "the pointer cannot be captured (grab status " + std::to_string(static_cast<int>(status)) + ")";
        return false;
    }
    double x = 0, y = 0;
    gdk_device_get_position_double(gdk_seat_get_pointer(Seat()), nullptr, &x, &y);
    const int scale = gdk_window_get_scale_factor(top);
    motion.Start(x * scale, y * scale);
    FindCentre();
    captured = true;
    notify("captured");
    return true;
}

void PointerCapture::End(const char* reason) {
    if (!captured) return;
    captured = false;
    gdk_seat_ungrab(Seat());
    Flush();
    notify(std::string("released ") + reason);
}

void PointerCapture::Moved(double x, double y) {
    motion.Moved(x, y, Seconds());
    // Back near the centre once the pointer strays a quarter of the view's shorter side from it,
    // so that it never reaches the screen's edge (where the server would stop it).
    if (centre.known && motion.FarFrom(centre.deviceX, centre.deviceY, centre.radius)) {
        gdk_device_warp(gdk_seat_get_pointer(Seat()), gtk_widget_get_screen(window), centre.x, centre.y);
        motion.Warped(centre.deviceX, centre.deviceY, Seconds());
    }
    if (!flushQueued) {
        flushQueued = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, Callbacks::OnFlush, this, nullptr);
    }
}

void PointerCapture::Flush() {
    const auto [dx, dy] = motion.Take();
    if (dx == 0 && dy == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "motion %.1f %.1f", dx, dy);
    notify(text);
}

}  // namespace karvaleescapedesktop_lib
