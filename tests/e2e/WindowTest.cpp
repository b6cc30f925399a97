// Window tests: start the shell under Xvfb and judge what it shows by screenshots (pixel rules)
// and by the page console of the test build. Screenshots of every checked moment are written to
// KV_E2E_OUT_DIR for a person to look at when a rule fails.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool, Status) that gtest's own names collide with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "tests/e2e/WindowHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool IsWhite(const Rgb& p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool IsStronglyColoured(const Rgb& p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100;
}

struct Stats {
    double blackShare = 0;
    int count = 0;                                   // pixels matching the rule
    int left = 0, top = 0, right = -1, bottom = -1;  // their bounding box
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

Stats Measure(const Image& image, const std::function<bool(const Rgb&)>& rule) {
    Stats stats;
    stats.left = image.width;
    stats.top = image.height;
    int black = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.At(x, y);
            black += IsBlack(p);
            if (!rule(p)) continue;
            ++stats.count;
            stats.left = std::min(stats.left, x);
            stats.right = std::max(stats.right, x);
            stats.top = std::min(stats.top, y);
            stats.bottom = std::max(stats.bottom, y);
        }
    }
    stats.blackShare = static_cast<double>(black) / std::max(1, image.width * image.height);
    return stats;
}

bool NearCentre(const Image& image, const Stats& stats) {
    return std::abs(stats.CentreX() - image.width / 2.0) < image.width * 0.08 &&
           std::abs(stats.CentreY() - image.height / 2.0) < image.height * 0.08;
}

// The front page's text overlay: black, a small patch of white text in the middle, no colour.
bool ShowsTextOverlay(const Image& image) {
    const Stats white = Measure(image, IsWhite);
    return white.blackShare > 0.95 && white.count > 30 && NearCentre(image, white) &&
           white.right - white.left < image.width / 2 && Measure(image, IsStronglyColoured).count < 200;
}

// The game page's loading picture: a coloured picture centred on black.
bool ShowsLoadingPicture(const Image& image) {
    const Stats colour = Measure(image, IsStronglyColoured);
    return colour.count > 500 && NearCentre(image, colour);
}

class XSession {
  public:
    XSession() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreVanishedWindows); }
    ~XSession() {
        if (display != nullptr) XCloseDisplay(display);
    }
    bool Open() const { return display != nullptr; }
    // Connects again when the first try failed. Right after a test whose shell died by a signal
    // the first connection of the next test has been seen to fail once and succeed at once after.
    bool Reopen() {
        for (int attempt = 0; display == nullptr && attempt < 20; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            display = XOpenDisplay(nullptr);
            if (display == nullptr) std::fprintf(stderr, "XOpenDisplay: %s\n", std::strerror(errno));
        }
        if (display != nullptr) XSetErrorHandler(IgnoreVanishedWindows);
        return display != nullptr;
    }

    // Viewable top-level windows titled `title`.
    std::vector<Window> Windows(const std::string& title) const { return ViewableWindows(display, title); }

    std::pair<int, int> Size(Window window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return {attributes.width, attributes.height};
    }

    // The window's own picture (see CaptureFromScreen for what the screen shows).
    Image Capture(Window window) const {
        const auto [width, height] = Size(window);
        return GrabImage(display, window, 0, 0, width, height);
    }

    Image CaptureFromScreen(Window window) const { return ::CaptureFromScreen(display, window); }

    // The minimum size the window asks the window manager to keep (WM_NORMAL_HINTS).
    std::pair<int, int> MinimumSize(Window window) const {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(display, window, &hints, &supplied) || !(hints.flags & PMinSize))
            return {0, 0};
        return {hints.min_width, hints.min_height};
    }

    // The icons the window offers (_NET_WM_ICON): width and height of each, and whether any
    // pixel is visible.
    std::vector<std::pair<int, int>> IconSizes(Window window, bool* visible) const {
        std::vector<std::pair<int, int>> sizes;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        *visible = false;
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 22,
                               False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
            data == nullptr)
            return sizes;
        const auto* values = reinterpret_cast<const unsigned long*>(data);  // format 32 arrives as long
        for (unsigned long i = 0; i + 2 <= count;) {
            const auto width = static_cast<int>(values[i]), height = static_cast<int>(values[i + 1]);
            const unsigned long pixels = static_cast<unsigned long>(width) * height;
            if (width <= 0 || height <= 0 || i + 2 + pixels > count) break;
            for (unsigned long p = 0; p < pixels; ++p) *visible = *visible || (values[i + 2 + p] >> 24) > 0;
            sizes.emplace_back(width, height);
            i += 2 + pixels;
        }
        XFree(data);
        return sizes;
    }

    // What the window manager's close button sends.
    void RequestClose(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

  private:
    ::Display* display;
};

void Save(const Image& image, const std::string& name) {
    const std::string path = std::string(KV_E2E_OUT_DIR) + "/" + name + ".png";
    stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3);
}

// Polls `condition` every 100 ms until it holds or `timeout` passes.
bool WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& condition) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string OutputFile(const std::string& name) {
    return std::string(KV_E2E_OUT_DIR) + "/" + name + ".stdout";
}

constexpr const char* kTitle = "KARVALE ESCAPE";
constexpr auto kStartTimeout = 30s;  // first start of the web process on a busy machine

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display.Open() || display.Reopen()) << "no X display (run under xvfb-run)";
    }

    Window WaitForWindow() {
        Window window = 0;
        WaitFor(kStartTimeout, [&] {
            auto windows = display.Windows(kTitle);
            if (windows.size() == 1) window = windows[0];
            return window != 0;
        });
        return window;
    }

    XSession display;
};

TEST_F(WindowTest, OpensOneWindowShowingTheLoadingTextThenTheLoadingPictureAndExitsZeroWhenClosed) {
    // Without the web build the loader's alert would cover the page in the product; the test
    // build prints alerts instead and shows the same pages.
    const char* exe = KV_WEB_BUILD_PLACEHOLDER ? KV_TEST_SHELL_EXE : KV_SHELL_EXE;
    if (KV_WEB_BUILD_PLACEHOLDER)
        std::printf("no web build embedded: checking the pages with the test build\n");
    const auto started = Clock::now();
    Process shell(exe, {}, OutputFile("product"));
    ASSERT_TRUE(shell.Running());
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "no window titled \"KARVALE ESCAPE\"";
    EXPECT_EQ(display.Windows(kTitle).size(), 1u);
    EXPECT_EQ(display.Size(window), std::make_pair(1280, 720));
    EXPECT_EQ(display.MinimumSize(window), std::make_pair(800, 450));

    Image image;
    const bool textShown =
        WaitFor(kStartTimeout, [&] { return ShowsTextOverlay(image = display.Capture(window)); });
    if (!textShown) Save(image, "1-text-overlay-missing");
    ASSERT_TRUE(textShown) << "\"Loading KARVALE ESCAPE...\" never appeared white on black";
    Save(image, "1-text-overlay");
    const auto textSeen = Clock::now();

    ASSERT_TRUE(WaitFor(15s, [&] { return !ShowsTextOverlay(image = display.Capture(window)); }))
        << "the text overlay never went away";
    const auto textGone = Clock::now();
    std::printf("text overlay first seen %.2f s after start, gone %.2f s later\n",
                std::chrono::duration<double>(textSeen - started).count(),
                std::chrono::duration<double>(textGone - textSeen).count());

    if (KV_WEB_BUILD_PLACEHOLDER) {
        // No engine can start: the game page's loading picture stays.
        EXPECT_TRUE(WaitFor(5s, [&] { return ShowsLoadingPicture(image = display.Capture(window)); }))
            << "the game page's loading picture did not show after the text overlay";
        Save(image, "2-loading-picture");
    } else {
        // The engine may have started behind the text overlay already, so what follows it is the
        // loading picture or the engine's canvas.
        image = display.Capture(window);
        Save(image, "2-after-text-overlay");
        // The engine has drawn once the loading picture is gone and the canvas shows a moving
        // picture: two shots half a second apart differ in many pixels (the first scene always
        // animates), and a fair share of the window is not black.
        Image later;
        int changed = 0;
        double lit = 0;
        const bool drew = WaitFor(30s, [&] {
            image = display.CaptureFromScreen(window);
            std::this_thread::sleep_for(500ms);
            later = display.CaptureFromScreen(window);
            if (later.pixels.size() != image.pixels.size() || ShowsLoadingPicture(later)) return false;
            changed = 0;
            for (size_t i = 0; i < later.pixels.size(); ++i) {
                const Rgb& a = image.pixels[i];
                const Rgb& b = later.pixels[i];
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
            lit = 1.0 - Measure(later, IsBlack).blackShare;
            return changed > 1000 && lit > 0.02;
        });
        Save(later, drew ? "3-engine-frame" : "3-engine-frame-missing");
        EXPECT_TRUE(drew) << "the engine never drew a moving picture (" << changed << " pixels changed, "
                          << lit * 100 << "% not black)";
    }

    display.RequestClose(window);
    const auto status = shell.WaitExit(10s);
    ASSERT_TRUE(status) << "the process did not end after its window closed";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The canvas keeps 16:9: a wider window gets black bars left and right, a taller one above and
// below. The test build reports the canvas rectangle from inside the game page.
TEST_F(WindowTest, CanvasKeeps16By9WithBlackBars) {
    struct Case {
        int width, height;
        const char* expectedCanvas;
    };
    for (const Case& c : {Case{1600, 720, "[e2e] canvas 160 0 1280 720 in 1600 720"},
                          Case{1280, 900, "[e2e] canvas 0 90 1280 720 in 1280 900"}}) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string output = OutputFile("testshell-" + size);
        Process shell(KV_TEST_SHELL_EXE, {size}, output);
        const Window window = WaitForWindow();
        ASSERT_NE(window, 0u) << size;
        EXPECT_EQ(display.Size(window), std::make_pair(c.width, c.height));
        EXPECT_TRUE(WaitFor(kStartTimeout,
                            [&] { return ReadText(output).find(c.expectedCanvas) != std::string::npos; }))
            << size << ": expected \"" << c.expectedCanvas << "\"\n"
            << ReadText(output);

        // Past the front page's text overlay: the loading picture or, with an engine, its canvas.
        Image image;
        EXPECT_TRUE(WaitFor(kStartTimeout, [&] { return ShowsTextOverlay(image = display.Capture(window)); }))
            << size;
        EXPECT_TRUE(WaitFor(15s, [&] { return !ShowsTextOverlay(image = display.Capture(window)); })) << size;
        Save(image, "3-bars-" + size);
        // The bars themselves: the strips outside the 16:9 rectangle are black.
        const int barX = (c.width - 1280) / 2;
        const int barY = (c.height - 720) / 2;
        int lit = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const bool inBar = x < barX || x >= c.width - barX || y < barY || y >= c.height - barY;
                lit += inBar && !IsBlack(image.At(x, y));
            }
        }
        EXPECT_EQ(lit, 0) << size << ": lit pixels in the bars";
    }
}

// The code module must compile while it streams in; Emscripten's fallback message would mean it
// was downloaded whole first. Also shows that the build files really arrive through the app
// scheme, pass the gzip header check and inflate in the web view, and that the page's message
// channel answers `greet` from the top page only and refuses a forbidden opener request and an
// oversized message, and a frame cannot be sent off the app origin.
TEST_F(WindowTest, LoaderStreamsTheBuildFilesWithoutTheArrayBufferFallback) {
    const std::string output = OutputFile("testshell-console");
    const auto started = Clock::now();
    Process shell(KV_TEST_SHELL_EXE, {}, output);
    ASSERT_NE(WaitForWindow(), 0u);
    auto waitForLine = [&](const char* text) {
        return WaitFor(kStartTimeout, [&] { return ReadText(output).find(text) != std::string::npos; });
    };
    EXPECT_TRUE(waitForLine("[kvpc.loader] data container:")) << ReadText(output);
    EXPECT_TRUE(waitForLine("[e2e] greet reply: Hello, e2e")) << ReadText(output);
    EXPECT_TRUE(waitForLine("[e2e] opener error:")) << ReadText(output);
    EXPECT_TRUE(waitForLine("[e2e] foreign frame at about:blank")) << ReadText(output);
    EXPECT_EQ(ReadText(output).find("[e2e] opener reply:"), std::string::npos) << ReadText(output);
    // Only the top page reaches the channel: no frame but the game page ever runs, so neither a
    // sandboxed nor a same-origin srcdoc frame nor another page of the app can reach its parent.
    EXPECT_TRUE(waitForLine("[e2e] same-origin frames ran: srcdoc false other page false"))
        << ReadText(output);
    EXPECT_EQ(ReadText(output).find("[e2e] frame "), std::string::npos) << ReadText(output);
    EXPECT_EQ(ReadText(output).find("answered"), std::string::npos) << ReadText(output);
    // A 50 MB message is refused by its size, not after crossing to the shell.
    EXPECT_TRUE(waitForLine("[e2e] oversized error: message is larger than 64 KiB")) << ReadText(output);
    if (!KV_WEB_BUILD_PLACEHOLDER) {
        EXPECT_TRUE(waitForLine("[kvpc.loader] engine started")) << ReadText(output);
        std::printf("engine started %.2f s after process start\n",
                    std::chrono::duration<double>(Clock::now() - started).count());
    }
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(ReadText(output).find("falling back to ArrayBuffer instantiation"), std::string::npos)
        << ReadText(output);
    // The real start-up (GameHost, the data container, scene 0) reports every content fault as
    // an engine error line: a broken reference in the first scene shows here.
    if (!KV_WEB_BUILD_PLACEHOLDER) {
        EXPECT_EQ(ReadText(output).find("[error]"), std::string::npos) << ReadText(output);
    }
}

// Page actions for the test build, one file per test (passed with --script).
std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = std::string(KV_E2E_OUT_DIR) + "/" + name + ".js";
    std::ofstream(path) << text;
    return path;
}

// A fresh folder under the output folder (emptied first), for a run's data and cache homes.
std::string FreshFolder(const std::string& name) {
    const std::string path = std::string(KV_E2E_OUT_DIR) + "/" + name;
    nftw(
        path.c_str(), [](const char* entry, const struct stat*, int, struct FTW*) { return remove(entry); },
        16, FTW_DEPTH | FTW_PHYS);
    mkdir(path.c_str(), 0755);
    return path;
}

// Every file below `path`, for a failure message.
std::vector<std::string> FilesBelow(const std::string& path) {
    static std::vector<std::string>* found;
    std::vector<std::string> files;
    found = &files;
    nftw(
        path.c_str(),
        [](const char* entry, const struct stat*, int type, struct FTW*) {
            if (type == FTW_F) found->push_back(entry);
            return 0;
        },
        16, FTW_PHYS);
    return files;
}

// The game keeps nothing between runs: a value in local storage is gone at the next start, and
// the shell writes no web profile (storage, caches, HSTS) into the user's data or cache folders.
TEST_F(WindowTest, NothingTheWebViewStoresSurvivesToTheNextRun) {
    const std::string home = FreshFolder("profile-home");
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + home + "/data",
                                                  "XDG_CACHE_HOME=" + home + "/cache",
                                                  "XDG_CONFIG_HOME=" + home + "/config"};
    const std::string script = WriteScript("profile", R"JS(
if (window === window.top) {
    console.log(`[e2e] stored value: ${localStorage.getItem("kv-e2e-kept")}`);
    localStorage.setItem("kv-e2e-kept", "from-run-1");
    console.log("[e2e] stored value written");
}
)JS");
    for (int run = 1; run <= 2; ++run) {
        const std::string output = OutputFile("profile-run-" + std::to_string(run));
        Process shell(KV_TEST_SHELL_EXE, {"--script", script}, output, environment);
        const Window window = WaitForWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitFor(kStartTimeout, [&] {
            return ReadText(output).find("[e2e] stored value written") != std::string::npos;
        })) << ReadText(output);
        EXPECT_NE(ReadText(output).find("[e2e] stored value: null"), std::string::npos)
            << "run " << run << ":\n"
            << ReadText(output);
        std::this_thread::sleep_for(1500ms);  // time for a stored profile to reach the disk
        display.RequestClose(window);
        ASSERT_TRUE(shell.WaitExit(10s)) << "run " << run;
    }
    // System libraries keep their own caches there (shaders, the media registry); the app's
    // folders must not exist.
    for (const char* folder : {"/data/karvaleescapedesktop", "/cache/karvaleescapedesktop"}) {
        const std::vector<std::string> files = FilesBelow(home + folder);
        EXPECT_TRUE(files.empty()) << files.size() << " files stored, first " << files.front();
    }
}

// A loopback HTTP port that only counts who connects to it (nothing is answered).
class LoopbackListener {
  public:
    LoopbackListener() {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(socket, 16) != 0 ||
            getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        thread = std::thread([this] {
            while (!stop) {
                pollfd ready{socket, POLLIN, 0};
                if (poll(&ready, 1, 100) <= 0) continue;
                const int peer = accept(socket, nullptr, nullptr);
                if (peer >= 0) {
                    ++connections;
                    close(peer);
                }
            }
        });
    }
    ~LoopbackListener() {
        stop = true;
        if (thread.joinable()) thread.join();
        if (socket >= 0) close(socket);
    }
    int port = 0;
    std::atomic<int> connections{0};

  private:
    int socket = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Nothing a page asks for leaves the app origin: a no-cors fetch and a picture aimed at a
// loopback server never reach it, from the front page or the game page. The app's own responses
// carry their type, length and the content policy.
TEST_F(WindowTest, EveryLoadStaysOnTheAppOrigin) {
    LoopbackListener outside;
    ASSERT_GT(outside.port, 0);
    std::string script = R"JS(
(() => {
    const where = window === window.top ? "front" : document.getElementById("game-canvas") ? "game" : "";
    if (!where) return;
    const url = "http://127.0.0.1:PORT/" + where;
    fetch(url + "/fetch", {mode: "no-cors"}).then(
        () => console.log(`[e2e] ${where} outside fetch answered`),
        () => console.log(`[e2e] ${where} outside fetch refused`));
    const picture = new Image();
    picture.onload = () => console.log(`[e2e] ${where} outside picture answered`);
    picture.onerror = () => console.log(`[e2e] ${where} outside picture refused`);
    picture.src = url + "/picture.png";
    if (where === "front") {
        fetch("/index.html").then((r) => console.log(`[e2e] own headers ${r.headers.get("content-type")} ` +
            `${r.headers.get("content-length")} ${r.headers.get("content-security-policy") ? "policy" : "none"}`));
    }
})();
)JS";
    script.replace(script.find("PORT"), 4, std::to_string(outside.port));
    const std::string output = OutputFile("testshell-outside");
    Process shell(KV_TEST_SHELL_EXE, {"--script", WriteScript("outside", script)}, output);
    ASSERT_NE(WaitForWindow(), 0u);
    for (const char* line : {"[e2e] front outside fetch refused", "[e2e] front outside picture refused",
                             "[e2e] game outside fetch refused", "[e2e] game outside picture refused"}) {
        EXPECT_TRUE(WaitFor(kStartTimeout, [&] { return ReadText(output).find(line) != std::string::npos; }))
            << line << "\n"
            << ReadText(output);
    }
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(outside.connections, 0) << "connections reached the loopback server";
    const std::string text = ReadText(output);
    const size_t headers = text.find("[e2e] own headers ");
    ASSERT_NE(headers, std::string::npos) << text;
    const std::string line = text.substr(headers, text.find('\n', headers) - headers);
    int length = 0;
    char type[64] = {}, policy[16] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "[e2e] own headers %63s %d %15s", type, &length, policy), 3) << line;
    EXPECT_STREQ(type, "text/html");
    EXPECT_GT(length, 0);
    EXPECT_STREQ(policy, "policy");
}

// The game's clips are Ogg Vorbis, decoded by the view's own decoder (GStreamer) once the first
// frames are out: all of them decode, none fails (a missing decoder would fail every one here,
// where the headless tests, which only need lengths, cannot see it). The audio context runs at the
// clips' own rate (the generated clips are all 22050 Hz), so a decoded clip is no bigger than it.
TEST_F(WindowTest, TheViewDecodesTheGamesClips) {
    if (KV_WEB_BUILD_PLACEHOLDER) GTEST_SKIP() << "the placeholder build has no engine";
    const std::string script = R"JS(
(() => {
    if (!document.getElementById("game-canvas")) return;
    const timer = setInterval(() => {
        const audio = globalThis.kvAudio;
        if (!audio || !audio.queue || audio.decoding.size) return;
        clearInterval(timer);
        const rates = new Set([...audio.buffers.values()].map((clip) => clip.buffer.sampleRate));
        const rate = rates.size === 1 ? [...rates][0] : -rates.size;  // negative: buffers at several rates
        console.log(`[e2e] clips decoded ${audio.buffers.size} context ${audio.ctx.sampleRate} buffers ${rate}`);
    }, 200);
})();
)JS";
    const std::string output = OutputFile("testshell-clips");
    Process shell(KV_TEST_SHELL_EXE, {"--script", WriteScript("clips", script)}, output);
    ASSERT_NE(WaitForWindow(), 0u);
    ASSERT_TRUE(WaitFor(kStartTimeout, [&] {
        return ReadText(output).find("[e2e] clips decoded ") != std::string::npos;
    })) << ReadText(output);
    const std::string text = ReadText(output);
    int decoded = 0;
    ASSERT_EQ(
        std::sscanf(text.c_str() + text.find("[e2e] clips decoded "), "[e2e] clips decoded %d", &decoded), 1);
    EXPECT_GE(decoded, 40) << "the game has some fifty clips";
    int contextRate = 0, bufferRate = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("[e2e] clips decoded "),
                          "[e2e] clips decoded %*d context %d buffers %d", &contextRate, &bufferRate),
              2)
        << text;
    EXPECT_EQ(contextRate, 22050);
    EXPECT_EQ(bufferRate, 22050) << "every decoded clip at the context's rate";
    EXPECT_EQ(text.find("could not be decoded"), std::string::npos) << text;
}

// The window is black from its first frame until the front page's text shows (no light flash),
// and it carries the game's icon.
TEST_F(WindowTest, BlackFromTheFirstFrameAndCarriesTheIcon) {
    Process shell(KV_TEST_SHELL_EXE, {}, OutputFile("testshell-first-frames"));
    ASSERT_NE(WaitForWindow(), 0u);
    const Window window = display.Windows(kTitle)[0];
    // Until the first page shows anything (its text, or already the game page's picture), every
    // capture must be black.
    Image image;
    int frames = 0;
    double leastBlack = 1;
    const bool painted = WaitFor(kStartTimeout, [&] {
        image = display.Capture(window);
        if (ShowsTextOverlay(image) || ShowsLoadingPicture(image)) return true;
        ++frames;
        const double black = Measure(image, IsBlack).blackShare;
        if (black < leastBlack) {
            leastBlack = black;
            Save(image, "first-frames-least-black");
        }
        return false;
    });
    EXPECT_TRUE(painted);
    EXPECT_GT(leastBlack, 0.95) << "of " << frames << " captures before the first page, one was only "
                                << leastBlack * 100 << "% black (first-frames-least-black.png)";
    bool visible = false;
    const auto sizes = display.IconSizes(window, &visible);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(32, 32)), sizes.end())
        << sizes.size() << " icons";
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(128, 128)), sizes.end());
    EXPECT_TRUE(visible) << "every icon pixel is transparent";
}

// The web processes below `root` (WebKit may start them through a sandbox helper).
std::vector<pid_t> WebProcessesOf(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
    std::vector<pid_t> web;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadText(entry.path() / "stat");
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const pid_t parent = std::atoi(stat.c_str() + close + 4);  // ") S <ppid>"
        parents.emplace_back(pid, parent);
        if (stat.compare(open + 1, 15, "WebKitWebProces") == 0) web.push_back(pid);
    }
    auto below = [&](pid_t pid) {
        for (int depth = 0; depth < 8 && pid > 1; ++depth) {
            auto it = std::find_if(parents.begin(), parents.end(), [&](auto& p) { return p.first == pid; });
            if (it == parents.end()) return false;
            pid = it->second;
            if (pid == root) return true;
        }
        return false;
    };
    std::erase_if(web, [&](pid_t pid) { return !below(pid); });
    return web;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A crashed web process leaves the window up with the shell's own page and one line on standard
// error: after a first crash the page starts the game again by itself; a second crash soon after
// keeps the page until the player presses its button (a real click), and the shell never stops.
TEST_F(WindowTest, AWebProcessCrashShowsARestartPageAndNeverEndsTheShell) {
    const std::string script = WriteScript("crash", R"JS(
(() => {
    if (window !== window.top) return;
    const button = document.getElementById("start-again");
    if (!button) return console.log("[e2e] front page loaded");
    const r = button.getBoundingClientRect();
    console.log(`[e2e] restart page ${document.body.textContent.includes("The game stopped unexpectedly.") ? "says so" : "is silent"}` +
                ` button ${Math.round(r.left + r.width / 2)} ${Math.round(r.top + r.height / 2)} refresh ${document.querySelector("meta[http-equiv]") ? "yes" : "no"}`);
})();
)JS");
    const std::string output = OutputFile("testshell-crash");
    Process shell(KV_TEST_SHELL_EXE, {"--script", script}, output);
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    auto loads = [&] { return Count(ReadText(output), "[e2e] front page loaded"); };
    ASSERT_TRUE(WaitFor(kStartTimeout, [&] { return loads() == 1; })) << ReadText(output);
    auto crash = [&] {
        const std::vector<pid_t> web = WebProcessesOf(shell.Pid());
        for (pid_t pid : web) kill(pid, SIGKILL);
        return !web.empty();
    };

    ASSERT_TRUE(crash()) << "no web process found";
    EXPECT_TRUE(WaitFor(10s, [&] { return Count(ReadText(output), "[e2e] restart page says so") == 1; }))
        << ReadText(output);
    EXPECT_EQ(Count(ReadText(output), "the web view crashed; showing the restart page"), 1u)
        << ReadText(output);
    EXPECT_NE(ReadText(output).find("refresh yes"), std::string::npos) << ReadText(output);
    Save(display.Capture(window), "crash-first");
    EXPECT_TRUE(WaitFor(kStartTimeout, [&] { return loads() == 2; })) << "no restart by itself\n"
                                                                      << ReadText(output);

    ASSERT_TRUE(crash()) << "no web process found after the restart";
    ASSERT_TRUE(WaitFor(10s, [&] { return Count(ReadText(output), "[e2e] restart page says so") == 2; }))
        << ReadText(output);
    EXPECT_EQ(Count(ReadText(output), "crashed again within a minute"), 1u) << ReadText(output);
    std::this_thread::sleep_for(5s);
    EXPECT_FALSE(shell.WaitExit(0ms)) << "the shell ended\n" << ReadText(output);
    EXPECT_EQ(loads(), 2u) << "restarted by itself after a second crash";
    EXPECT_EQ(display.Windows(kTitle).size(), 1u);
    const Image page = display.Capture(window);
    Save(page, "crash-second");
    EXPECT_LT(Measure(page, IsBlack).blackShare, 1.0) << "the page shows nothing";

    const std::string text = ReadText(output);
    const size_t at = text.rfind("[e2e] restart page says so button ");
    int x = 0, y = 0;
    char refresh[8] = {};
    ASSERT_EQ(std::sscanf(text.c_str() + at, "[e2e] restart page says so button %d %d refresh %7s", &x, &y,
                          refresh),
              3);
    EXPECT_STREQ(refresh, "no");
    const std::string click = "xdotool mousemove --window " + std::to_string(window) + " " +
                              std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
    EXPECT_TRUE(WaitFor(kStartTimeout, [&] { return loads() == 3; })) << "the button did not start again\n"
                                                                      << ReadText(output);
    EXPECT_EQ(ReadText(output).find("[error]"), std::string::npos);
}

// What a page may not do on its own: permission requests are denied, window.open opens nothing,
// and a scripted jump to an outside URL goes nowhere; an outside link the player clicks goes to
// the desktop's handler, exactly as written. Also: the front page's text overlay stays at least
// 2000 ms (timed inside the page, from when the probe first sees it, so never longer than it was).
TEST_F(WindowTest, PagePowersAreRefusedAndAClickedOutsideLinkGoesToTheDesktop) {
    const std::string home = FreshFolder("opener-home");
    const std::string opened = home + "/opened.txt";
    const std::string handler = home + "/handler.sh";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    chmod(handler.c_str(), 0755);
    mkdir((home + "/data").c_str(), 0755);
    mkdir((home + "/data/applications").c_str(), 0755);
    mkdir((home + "/config").c_str(), 0755);
    std::ofstream(home + "/data/applications/kv-e2e-handler.desktop")
        << "[Desktop Entry]\nType=Application\nName=e2e handler\nExec=" << handler
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(home + "/config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=kv-e2e-handler.desktop\n"
           "x-scheme-handler/https=kv-e2e-handler.desktop\n";
    const std::string script = WriteScript("powers", R"JS(
(() => {
    if (window !== window.top) return;
    const log = (text) => console.log(`[e2e] ${text}`);
    const overlayText = "Loading KARVALE ESCAPE...";
    const hasOverlay = () => document.body !== null && document.body.textContent.includes(overlayText);
    let shownAt = hasOverlay() ? performance.now() : null;
    const watcher = new MutationObserver(() => {
        if (shownAt === null && hasOverlay()) shownAt = performance.now();
        else if (shownAt !== null && !hasOverlay()) {
            log(`overlay shown for ${Math.round(performance.now() - shownAt)} ms`);
            watcher.disconnect();
        }
    });
    watcher.observe(document.documentElement, {childList: true, subtree: true, characterData: true});

    navigator.geolocation.getCurrentPosition(() => log("geolocation granted"), (e) => log(`geolocation denied ${e.code}`));
    if (window.Notification) Notification.requestPermission().then((p) => log(`notification ${p}`));
    else log("notification denied (no interface)");
    if (navigator.mediaDevices) navigator.mediaDevices.getUserMedia({audio: true}).then(
        () => log("microphone granted"), (e) => log(`microphone denied ${e.name}`));
    else log("microphone denied (no interface)");
    const windows = [window.open("karvale://localhost/index.html"), window.open("https://example.com/popup"),
                     window.open("")].filter((w) => w);
    log(`window.open gave ${windows.length} windows`);
    setTimeout(() => { location.href = "https://example.com/no-gesture"; }, 200);
    const link = document.createElement("a");
    link.href = "https://example.com/opened?q=a%26b";
    link.textContent = "outside";
    link.style.cssText = "position:fixed;inset:0;z-index:99999;display:block";
    document.body.appendChild(link);
    setTimeout(() => log(`link ready at ${location.href}`), 600);
})();
)JS");
    const std::string output = OutputFile("testshell-powers");
    Process shell(KV_TEST_SHELL_EXE, {"--script", script}, output,
                  {"XDG_DATA_HOME=" + home + "/data", "XDG_CONFIG_HOME=" + home + "/config",
                   "XDG_CACHE_HOME=" + home + "/cache"});
    const Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    auto waitForLine = [&](const std::string& text) {
        return WaitFor(kStartTimeout, [&] { return ReadText(output).find(text) != std::string::npos; });
    };
    ASSERT_TRUE(waitForLine("[e2e] link ready at karvale://localhost/index.html")) << ReadText(output);
    const std::string click =
        "xdotool mousemove --window " + std::to_string(window) + " 640 360 click 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
    EXPECT_TRUE(WaitFor(10s, [&] { return !ReadText(opened).empty(); })) << "the desktop handler got nothing";
    EXPECT_TRUE(waitForLine("[e2e] overlay shown for ")) << ReadText(output);
    std::this_thread::sleep_for(1s);

    EXPECT_EQ(ReadText(opened), "https://example.com/opened?q=a%26b\n");
    const std::string text = ReadText(output);
    for (const char* line : {"[e2e] geolocation denied", "[e2e] notification denied",
                             "[e2e] microphone denied", "[e2e] window.open gave 0 windows"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("granted"), std::string::npos) << text;
    EXPECT_EQ(display.Windows(kTitle).size(), 1u);
    int overlayMs = 0;
    const size_t overlay = text.find("[e2e] overlay shown for ");
    if (overlay != std::string::npos) overlayMs = std::atoi(text.c_str() + overlay + 24);
    std::printf("front page text overlay shown for at least %d ms\n", overlayMs);
    EXPECT_GE(overlayMs, 1900) << "the text overlay went too early";
}

}  // namespace
