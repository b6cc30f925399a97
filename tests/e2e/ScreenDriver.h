// The screen of a window test and the player's hands: pictures of the game window as the screen
// shows it, and real input through xdotool (XTest: the server moves the pointer, presses buttons
// and keys, as a mouse and a keyboard would). Included once per window test program, after
// WindowHarness.h; the includer defines KV_E2E_OUT_DIR and STB_IMAGE_WRITE_IMPLEMENTATION.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stb_image_write.h>

#include "tests/e2e/WindowHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// KV_E2E_OUT in the environment moves the output elsewhere (several runs side by side).
std::string OutPath(const std::string& name) {
    const char* dir = std::getenv("KV_E2E_OUT");
    return std::string(dir && *dir ? dir : KV_E2E_OUT_DIR) + "/" + name;
}

// Share of the pixels in the rectangle [x0, x1) x [y0, y1) that `rule` accepts.
double Share(const Image& image, const std::function<bool(const Rgb&)>& rule, int x0 = 0, int y0 = 0,
             int x1 = -1, int y1 = -1) {
    if (image.Empty()) return 0;
    if (x1 < 0) x1 = image.width;
    if (y1 < 0) y1 = image.height;
    int hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) hits += rule(image.At(x, y));
    return static_cast<double>(hits) / std::max(1, (x1 - x0) * (y1 - y0));
}

double LitShare(const Image& image) {
    return 1.0 - Share(image, IsBlack);
}

// Share of the pixels whose colour differs clearly between two pictures of one size.
double ChangedShare(const Image& a, const Image& b) {
    if (a.pixels.size() != b.pixels.size() || a.Empty()) return 1;
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Rgb &p = a.pixels[i], &q = b.pixels[i];
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
    }
    return static_cast<double>(changed) / a.pixels.size();
}

void Save(const Image& image, const std::string& name) {
    if (image.Empty()) return;
    stbi_write_png(OutPath(name + ".png").c_str(), image.width, image.height, 3, image.pixels.data(),
                   image.width * 3);
}

// The X display the test runs on: finds the game window, reads the screen, and sends real input
// through xdotool (XTest: the server moves the pointer and presses the button, as a mouse would).
class Screen {
  public:
    Screen() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreVanishedWindows); }
    ~Screen() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool Open() const { return display_ != nullptr; }

    // The one viewable top-level window titled `title`, once it exists within `timeout`. Under a
    // window manager the game's window sits inside the manager's frame, one level down.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (const std::vector<Window> found = ViewableWindows(display_, title, 2); !found.empty())
                return window_ = found.front();
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }
    Window GameWindow() const { return window_; }
    ::Display* XDisplay() const { return display_; }

    // The window's size now.
    std::pair<int, int> Size() const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        return {attributes.width, attributes.height};
    }

    // The window's area as the screen shows it (see CaptureFromScreen).
    Image Capture() const { return CaptureFromScreen(display_, window_); }

    // Moves the pointer to (x, y) of the window (window pixels), through the X server.
    bool MoveTo(int x, int y) const {
        return Xdotool(
            {"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
    }
    // Moves there, lets the game see the pointer arrive, then presses and releases the left button.
    // The button stays down a while: the game reads the button's state once a frame, and frames
    // under software GL are far apart, so a quick click could fall between two of them.
    bool ClickAt(int x, int y) const {
        if (!MoveTo(x, y)) return false;
        std::this_thread::sleep_for(300ms);
        if (!Xdotool({"mousedown", "1"})) return false;
        std::this_thread::sleep_for(250ms);
        return Xdotool({"mouseup", "1"});
    }

    // Presses and releases the left button where the pointer is.
    bool Click() const {
        if (!Xdotool({"mousedown", "1"})) return false;
        std::this_thread::sleep_for(250ms);
        return Xdotool({"mouseup", "1"});
    }
    // Moves the pointer by (dx, dy) in `steps` equal moves `pause` apart, as a mouse reports motion.
    bool MoveBy(int dx, int dy, int steps, std::chrono::milliseconds pause = 16ms) const {
        for (int i = 0; i < steps; ++i) {
            const int x = dx * (i + 1) / steps - dx * i / steps, y = dy * (i + 1) / steps - dy * i / steps;
            if (!Xdotool({"mousemove_relative", "--", std::to_string(x), std::to_string(y)})) return false;
            std::this_thread::sleep_for(pause);
        }
        return true;
    }
    // Holds `key` (an X key name: "w", "Tab", "Escape", "F3") for `held`, then lets it go.
    bool Key(const std::string& key, std::chrono::milliseconds held = 200ms) const {
        if (!Xdotool({"keydown", key})) return false;
        std::this_thread::sleep_for(held);
        return Xdotool({"keyup", key});
    }

    // Gives the input focus to `window` through the window manager, as a click on it would.
    bool Activate(Window window) const {
        return Xdotool({"windowactivate", "--sync", std::to_string(window)});
    }

  private:
    static bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Process tool(args, OutPath("xdotool.out"));
        const auto status = tool.WaitExit(5s);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

    ::Display* display_;
    Window window_ = 0;
};

// Polls the screen every `period` until `condition` holds for a capture or `timeout` passes;
// returns the last capture and whether it held.
struct Seen {
    bool held = false;
    Image image;
    double seconds = 0;  // from the start of the poll
};
Seen PollScreen(const Screen& screen, std::chrono::milliseconds timeout,
                const std::function<bool(const Image&)>& condition,
                std::chrono::milliseconds period = 150ms) {
    Seen seen;
    const auto start = Clock::now();
    do {
        seen.image = screen.Capture();
        if (condition(seen.image)) {
            seen.held = true;
            break;
        }
        std::this_thread::sleep_for(period);
    } while (Clock::now() - start < timeout);
    seen.seconds = Since(start);
    return seen;
}

// Waits for a line holding `text` in the file `path` (a shell's output: the page console).
bool WaitForLine(const std::string& path, const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    do {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    } while (Clock::now() < end);
    return false;
}

// The last `count` lines of the file `path`, for a failure's message; a line repeated at once counts once.
std::string Tail(const std::string& path, size_t count = 40) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (lines.empty() || line != lines.back()) lines.push_back(std::move(line));
    std::string text;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

}  // namespace
