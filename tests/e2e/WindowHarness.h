// What the window tests share: a started program with its output in a file, a screen picture, and
// an X error handler for windows that vanish while being listed. Each window test is one program,
// so everything here is inline in an anonymous namespace of its includer.
#pragma once

// After gtest in the includer: Xlib defines macros (None, Bool, Status) that gtest's own names
// collide with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One started program; ended (SIGTERM, then SIGKILL) when the object goes.
class Process {
  public:
    // `command`: the program (looked up on PATH unless it holds a "/") and its arguments.
    // `environment`: NAME=VALUE pairs added to (or replacing in) this process's own environment.
    Process(const std::vector<std::string>& command, const std::string& outputFile,
            const std::vector<std::string>& environment = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The page console arrives on standard error (from the web process), the test hooks' own
        // lines on standard output: both go to one file.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<std::string> all = command;
        std::vector<char*> argv;
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string current = *entry;
            const std::string name = current.substr(0, current.find('='));
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; }))
                env.push_back(current);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (all.empty() || posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Process(const std::string& exe, const std::vector<std::string>& args, const std::string& outputFile,
            const std::vector<std::string>& environment = {})
        : Process(WithProgram(exe, args), outputFile, environment) {}
    ~Process() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        if (!WaitExit(5s)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    // The wait status, once the process has ended within `timeout`.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (pid > 0 && Clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

  private:
    static std::vector<std::string> WithProgram(const std::string& exe,
                                                const std::vector<std::string>& args) {
        std::vector<std::string> all = {exe};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    pid_t pid = -1;
};

struct Rgb {
    uint8_t r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Empty() const { return pixels.empty(); }
};

bool IsBlack(const Rgb& p) {
    return p.r < 24 && p.g < 24 && p.b < 24;
}

// Windows come and go while we list them (GTK's short-lived helper windows): a request about one
// that has just vanished fails with BadWindow, which the default handler turns into an exit.
int IgnoreVanishedWindows(Display*, XErrorEvent*) {
    return 0;
}

// A rectangle of `drawable` in 8-bit RGB; empty when the server cannot give it.
Image GrabImage(Display* display, Drawable drawable, int left, int top, int width, int height) {
    Image image;
    XImage* shot = XGetImage(display, drawable, left, top, width, height, AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.pixels[static_cast<size_t>(y) * width + x] = {
                static_cast<uint8_t>((pixel & shot->red_mask) >> 16),
                static_cast<uint8_t>((pixel & shot->green_mask) >> 8),
                static_cast<uint8_t>(pixel & shot->blue_mask)};
        }
    }
    XDestroyImage(shot);
    return image;
}

// The window's area as the screen shows it. The web view draws WebGL into surfaces of its own,
// which reading the window itself misses; the screen has the composed picture.
Image CaptureFromScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    return GrabImage(display, DefaultRootWindow(display), left, top, attributes.width, attributes.height);
}

// Viewable windows titled `title` below `parent`, down to `depth` levels (1: its children only;
// under a window manager a program's window sits inside the manager's frame, one level further).
// A window with the title is not searched further.
void FindViewableWindows(Display* display, Window parent, const std::string& title, int depth,
                         std::vector<Window>& found) {
    Window root = 0, itsParent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &itsParent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            if (XFetchName(display, children[i], &name) && name != nullptr && title == name)
                found.push_back(children[i]);
            else if (depth > 1)
                FindViewableWindows(display, children[i], title, depth - 1, found);
        }
        if (name != nullptr) XFree(name);
    }
    if (children != nullptr) XFree(children);
}
std::vector<Window> ViewableWindows(Display* display, const std::string& title, int depth = 1) {
    std::vector<Window> found;
    FindViewableWindows(display, DefaultRootWindow(display), title, depth, found);
    return found;
}

}  // namespace
