// The main scene played in the real window by real input: the click that captures the pointer, the
// mouse turning the view, W walking, a paper's panel taking real clicks, the pause menu, Esc, and a
// key before any click. Each test judges what the player sees (a clear share of the window's pixels
// changes, against the change between two still pictures taken the same way) and, where the
// picture alone cannot tell, where the player is and looks: the game page's player probe
// ("[player] X Y Z yaw YAW pitch PITCH" on its console, see src/web/main.cpp).
//
// One test per ctest entry, each under an X server of its own, so they run side by side; the first
// one also runs with the web view's composited frames forced, so both ways the web view presents
// its frames stay covered whatever machine runs the tests. Pictures land in KV_E2E_OUT_DIR as
// "pointer-*.png".
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "tests/e2e/ScreenDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kTitle = "KARVALE ESCAPE";
constexpr int kWidth = 1280, kHeight = 720;
// Canvas units (the interface's 1920 x 1080) to window pixels.
constexpr int U(double units) {
    return static_cast<int>(units * kHeight / 1080.0);
}
// Degrees of view per pixel of mouse motion at the default sensitivity (0.1 per pixel on the
// axis, times the controller's 0.5).
constexpr double kDegreesPerPixel = 0.05;

struct Place {
    double x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
};

// The signed difference b - a of two angles in degrees, in (-180, 180].
double AngleBetween(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

size_t CountLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
    return count;
}

std::optional<Place> LastPlace(const std::string& path) {
    std::ifstream in(path);
    std::optional<Place> last;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("[player] ");
        Place p;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "[player] %lf %lf %lf yaw %lf pitch %lf", &p.x, &p.y, &p.z, &p.yaw,
                        &p.pitch) == 5)
            last = p;
    }
    return last;
}

// Where the shell's pointer messages and the player's place are shown on the console: the top page
// logs the shell's messages but the motion, the game page what comes back to it but the motion.
constexpr const char* kPointerLogScript = R"JS(
if (window === window.top) {
    document.addEventListener("kvshell-pointer", (e) => {
        if (!String(e.detail).startsWith("motion")) console.log(`[e2e] pointer ${e.detail}`);
    });
} else if (document.getElementById("game-canvas")) {
    window.kvStartScene = "03 Main Scene";
    window.kvPlayerProbe = true;
    window.addEventListener("message", (e) => {
        const text = e.data && e.data.kvPointer;
        if (typeof text === "string" && !text.startsWith("motion")) console.log(`[e2e] game pointer ${text}`);
    });
}
)JS";

class PointerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (KV_WEB_BUILD_PLACEHOLDER) GTEST_SKIP() << "no web build embedded";
        ASSERT_TRUE(screen.Open()) << "no X display (run under xvfb-run)";
    }

    // The test shell in the main scene with the player at `at` ("x,y,z,yaw"); `pageScript` runs in
    // the game page too. Returns once the scene draws and the player probe reports.
    void Start(const std::string& name, const std::string& at, const std::string& pageScript = "") {
        this->name = name;
        log = OutPath("pointer-" + name + ".stdout");
        const std::string script = OutPath("pointer-" + name + ".js");
        std::ofstream(script) << kPointerLogScript << "if (document.getElementById(\"game-canvas\")) {"
                              << " window.kvStartAt = \"" << at << "\";\n"
                              << pageScript << "\n}\n";
        shell = std::make_unique<Process>(
            std::vector<std::string>{KV_TEST_SHELL_EXE,
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight), "--script",
                                     script},
            log);
        ASSERT_TRUE(shell->Running());
        ASSERT_NE(screen.WaitForWindow(kTitle, 30s), 0u) << "no window titled " << kTitle;
        ASSERT_TRUE(WaitForLine(log, "[player] ", 90s)) << "the main scene never ran; the page said:\n"
                                                        << Tail(log);
        const Seen drawn = PollScreen(screen, 30s, [](const Image& i) { return LitShare(i) > 0.3; });
        ASSERT_TRUE(drawn.held) << "the main scene is not drawn; see pointer-" << name << "-start.png";
        std::this_thread::sleep_for(1500ms);  // the scene's first seconds (fade-in, pop-ins) pass
    }

    // The change between two pictures of the scene 700 ms apart with no input: flickering lamps,
    // dust, the interface's own motion. A change caused by input must be clearly larger.
    double StillChange() {
        const Image a = screen.Capture();
        std::this_thread::sleep_for(700ms);
        const Image b = screen.Capture();
        Save(b, "pointer-" + name + "-still");
        return ChangedShare(a, b);
    }

    // The player's place reported after this call (the probe reports twice a second).
    Place FreshPlace() {
        const size_t seen = CountLines(log, "[player] ");
        const auto end = Clock::now() + 10s;
        while (CountLines(log, "[player] ") < seen + 2 && Clock::now() < end)
            std::this_thread::sleep_for(50ms);
        const std::optional<Place> place = LastPlace(log);
        EXPECT_TRUE(place.has_value()) << "no player probe line in " << log;
        return place.value_or(Place{});
    }

    // Marks the console, then waits for a further `text` (a pointer message) after the mark.
    size_t Mark(const std::string& text) const { return CountLines(log, text); }
    bool WaitAfter(size_t mark, const std::string& text, std::chrono::milliseconds timeout = 10s) const {
        const auto end = Clock::now() + timeout;
        do {
            if (CountLines(log, text) > mark) return true;
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < end);
        return false;
    }

    // A click at the window's centre that must capture the pointer.
    void CaptureByClick() {
        const size_t mark = Mark("[e2e] game pointer captured");
        ASSERT_TRUE(screen.ClickAt(kWidth / 2, kHeight / 2));
        ASSERT_TRUE(WaitAfter(mark, "[e2e] game pointer captured"))
            << "the click did not capture; see " << log;
    }

    Image Settled(const std::string& shot) {
        std::this_thread::sleep_for(900ms);
        Image image = screen.Capture();
        Save(image, "pointer-" + name + "-" + shot);
        return image;
    }

    Screen screen;
    std::string name, log;
    std::unique_ptr<Process> shell;
};

// The first click captures the pointer and does nothing else; small real moves turn the view; W
// walks. Run once as the machine presents frames and once with the composited frames forced.
TEST_F(PointerWindowTest, ClickCapturesThenRealMotionTurnsTheViewAndWWalks) {
    const char* forced = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    Start(forced != nullptr && std::string(forced) == "0" ? "composited" : "default", "6,6,-13,0");
    const double still = StillChange();
    const Image before = Settled("1-before");
    const Place start = FreshPlace();

    CaptureByClick();
    ASSERT_TRUE(screen.MoveBy(300, 0, 20));
    const Image turned = Settled("2-turned");
    const Place afterTurn = FreshPlace();
    const double turnChange = ChangedShare(before, turned);
    std::printf("still %.3f, turned %.3f of the pixels; yaw %.1f -> %.1f\n", still, turnChange, start.yaw,
                afterTurn.yaw);
    EXPECT_GT(turnChange, std::max(0.1, 3 * still))
        << "the view did not turn on screen; see pointer-" << name << "-2-turned.png";
    EXPECT_NEAR(AngleBetween(start.yaw, afterTurn.yaw), 300 * kDegreesPerPixel, 2.0);

    ASSERT_TRUE(screen.Key("w", 1500ms));
    const Image walked = Settled("3-walked");
    const Place afterWalk = FreshPlace();
    const double walkChange = ChangedShare(turned, walked);
    const double distance = std::hypot(afterWalk.x - afterTurn.x, afterWalk.z - afterTurn.z);
    std::printf("walked %.2f m, %.3f of the pixels changed\n", distance, walkChange);
    EXPECT_GT(walkChange, std::max(0.1, 3 * still))
        << "walking did not show; see pointer-" << name << "-3-walked.png";
    EXPECT_GT(distance, 1.0);
}

// The same total motion turns the view by the same angle whether it comes in 10 moves or 100, with
// the page slowed to a few frames a second (each animation frame of the game page holds it 60 ms).
TEST_F(PointerWindowTest, MotionAddsUpTheSameInTenMovesOrAHundredOnASlowPage) {
    Start("steps", "6,6,-13,0", R"JS(
        const hold = () => { const until = performance.now() + 60; while (performance.now() < until) {} requestAnimationFrame(hold); };
        requestAnimationFrame(hold);)JS");
    CaptureByClick();
    const Place start = FreshPlace();
    ASSERT_TRUE(screen.MoveBy(400, 0, 10, 30ms));
    std::this_thread::sleep_for(800ms);
    const Place tenMoves = FreshPlace();
    ASSERT_TRUE(screen.MoveBy(400, 0, 100, 2ms));
    std::this_thread::sleep_for(800ms);
    const Place hundredMoves = FreshPlace();
    const double first = AngleBetween(start.yaw, tenMoves.yaw),
                 second = AngleBetween(tenMoves.yaw, hundredMoves.yaw);
    std::printf("400 px in 10 moves: %.2f deg, in 100 moves: %.2f deg\n", first, second);
    EXPECT_NEAR(first, 400 * kDegreesPerPixel, 400 * kDegreesPerPixel * 0.02);
    EXPECT_NEAR(second, first, std::abs(first) * 0.02);
}

// The first click, aimed at the first paper, only captures the pointer: the paper stays on its
// table. Turned away and back by real motion, a click opens it: the pointer is free for the panel,
// whose "Back To Room" takes a real click and gives the capture back.
TEST_F(PointerWindowTest, APaperTakesRealClicksAndTheClickThatCapturesDoesNothingElse) {
    Start("paper", "5.6,6.03,-13,257.3,22.9");  // before the table, looking down at the paper
    const double still = StillChange();
    const Image aimed = Settled("1-aimed");
    size_t released = Mark("[e2e] pointer released page");
    CaptureByClick();
    const Image captured = Settled("2-captured");
    EXPECT_EQ(CountLines(log, "[e2e] pointer released page"), released)
        << "the capturing click opened the paper";
    EXPECT_LT(ChangedShare(aimed, captured), std::max(0.15, 3 * still))
        << "the capturing click acted in the world; see pointer-paper-2-captured.png";

    const int awayX = static_cast<int>(20 / kDegreesPerPixel),
              awayY = static_cast<int>(15 / kDegreesPerPixel);
    ASSERT_TRUE(screen.MoveBy(-awayX, -awayY, 15));
    const Image away = Settled("3-away");
    EXPECT_GT(ChangedShare(captured, away), std::max(0.1, 3 * still)) << "turning away did not show";
    ASSERT_TRUE(screen.MoveBy(awayX, awayY, 15));
    const Image back = Settled("4-aimed-again");
    const Place place = FreshPlace();
    EXPECT_NEAR(AngleBetween(257.3, place.yaw), 0, 1.0);
    EXPECT_NEAR(place.pitch, 22.9, 1.0);

    released = Mark("[e2e] pointer released page");
    ASSERT_TRUE(screen.Click());
    EXPECT_TRUE(WaitAfter(released, "[e2e] pointer released page")) << "the panel did not free the pointer";
    const Image panel = Settled("5-panel");
    EXPECT_GT(ChangedShare(back, panel), std::max(0.3, 3 * still))
        << "no paper panel; see pointer-paper-5-panel.png";

    const size_t recaptured = Mark("[e2e] game pointer captured");
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, U(1005)));  // "Back To Room", 465 units below the centre
    EXPECT_TRUE(WaitAfter(recaptured, "[e2e] game pointer captured"))
        << "closing the panel did not capture again";
    const Image closed = Settled("6-closed");
    EXPECT_LT(ChangedShare(back, closed), 0.15) << "the panel did not close; see pointer-paper-6-closed.png";
}

// Tab opens the pause menu, which frees the pointer; "Resume Game" by a real click goes on with the
// pointer captured. Esc does the same as Tab and lets the pointer go at once: the mouse then turns
// nothing until the game is resumed.
TEST_F(PointerWindowTest, TabAndEscPauseVisiblyAndAClickResumes) {
    Start("pause", "6,6,-13,0");
    const double still = StillChange();
    CaptureByClick();
    const Image walking = Settled("1-walking");
    const int resumeY = U(330);  // "Resume Game", 210 units above the centre

    for (const char* key : {"Tab", "Escape"}) {
        SCOPED_TRACE(key);
        const size_t released =
            Mark(std::string(key) == "Tab" ? "[e2e] pointer released page" : "[e2e] pointer released escape");
        ASSERT_TRUE(screen.Key(key));
        EXPECT_TRUE(WaitAfter(released, std::string(key) == "Tab" ? "[e2e] pointer released page"
                                                                  : "[e2e] pointer released escape"))
            << "the pause did not free the pointer";
        const Place paused = FreshPlace();
        ASSERT_TRUE(screen.MoveBy(300, 0, 10));
        const Image menu = Settled(std::string("2-paused-") + key);
        EXPECT_GT(ChangedShare(walking, menu), std::max(0.1, 3 * still)) << "no pause menu";
        EXPECT_NEAR(AngleBetween(paused.yaw, FreshPlace().yaw), 0, 0.01) << "a free pointer turned the view";

        const size_t captured = Mark("[e2e] game pointer captured");
        ASSERT_TRUE(screen.ClickAt(kWidth / 2, resumeY));
        EXPECT_TRUE(WaitAfter(captured, "[e2e] game pointer captured"))
            << "resuming did not capture the pointer";
        const Image resumed = Settled(std::string("3-resumed-") + key);
        EXPECT_LT(ChangedShare(walking, resumed), std::max(0.15, 3 * still)) << "the menu is still up";
        const Place playing = FreshPlace();
        ASSERT_TRUE(screen.MoveBy(200, 0, 10));
        std::this_thread::sleep_for(600ms);
        EXPECT_NEAR(AngleBetween(playing.yaw, FreshPlace().yaw), 200 * kDegreesPerPixel, 2.0);
        ASSERT_TRUE(screen.MoveBy(-200, 0, 10));
        std::this_thread::sleep_for(600ms);
    }
}

// Under a window manager (openbox, started here): F11 and Alt+Enter fill the screen and give the
// window its size back; another window taking the focus pauses the game and lets the pointer go,
// and the focus coming back does not resume it.
TEST_F(PointerWindowTest, UnderAWindowManagerFullScreenKeysWorkAndLosingTheFocusPauses) {
    Process manager(std::vector<std::string>{"openbox"}, OutPath("pointer-wm-openbox.out"));
    ASSERT_TRUE(manager.Running());
    std::this_thread::sleep_for(1s);  // the manager takes the screen before the window maps
    Start("wm", "6,6,-13,0");
    const double still = StillChange();
    const std::pair<int, int> windowed = screen.Size();
    ::Display* x = screen.XDisplay();
    const std::pair<int, int> full{DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
    auto waitSize = [&](std::pair<int, int> wanted) {
        const auto end = Clock::now() + 10s;
        while (screen.Size() != wanted && Clock::now() < end) std::this_thread::sleep_for(100ms);
        return screen.Size() == wanted;
    };
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(screen.Key(key));
        EXPECT_TRUE(waitSize(full)) << "not full screen: " << screen.Size().first << "x"
                                    << screen.Size().second;
        const Image filled = Settled(std::string("full-screen-") + (key[0] == 'F' ? "f11" : "alt-enter"));
        EXPECT_GT(LitShare(filled), 0.3) << "full screen shows no game";
        ASSERT_TRUE(screen.Key(key));
        EXPECT_TRUE(waitSize(windowed)) << "the window's size did not come back";
    }

    CaptureByClick();
    const Image playing = Settled("playing");
    const Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 100, 100, 320, 200, 0, 0, 0xffffff);
    XStoreName(x, other, "another window");
    XMapWindow(x, other);
    XFlush(x);
    const size_t released = Mark("[e2e] pointer released focus");
    ASSERT_TRUE(screen.Activate(other));
    EXPECT_TRUE(WaitAfter(released, "[e2e] pointer released focus")) << "losing the focus kept the pointer";
    const Image paused = Settled("other-window");
    EXPECT_GT(ChangedShare(playing, paused), std::max(0.1, 3 * still)) << "losing the focus did not pause";

    ASSERT_TRUE(screen.Activate(screen.GameWindow()));
    const Image back = Settled("focus-back");
    EXPECT_GT(ChangedShare(playing, back), std::max(0.1, 3 * still)) << "the game resumed by itself";
    const size_t captured = Mark("[e2e] game pointer captured");
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, U(330)));  // "Resume Game"
    EXPECT_TRUE(WaitAfter(captured, "[e2e] game pointer captured")) << "resuming did not capture the pointer";
    XDestroyWindow(x, other);
    XFlush(x);
}

// A key pressed before any click reaches the game: F3 shows the frame-time read-out at the top left.
// The page's log switch holds in this run: only untagged lines and warnings reach the console.
TEST_F(PointerWindowTest, AKeyBeforeAnyClickReachesTheGame) {
    Start("key", "6,6,-13,0", "window.kvLogTopics = \"-\";");
    auto readout = [](const Image& i) {
        return Share(
            i, [](const Rgb& p) { return p.g > 200 && p.r > 100 && p.r < 180 && p.b > 100 && p.b < 180; }, 0,
            0, 420, 30);
    };
    const Image before = screen.Capture();
    ASSERT_TRUE(screen.MoveTo(kWidth / 2, kHeight / 2));  // over the window, as a player's pointer is
    ASSERT_TRUE(screen.Key("F3"));
    const Seen seen =
        PollScreen(screen, 5s, [&](const Image& i) { return readout(i) > readout(before) + 0.01; });
    Save(seen.image, "pointer-key-readout");
    EXPECT_TRUE(seen.held) << "F3 before any click showed no read-out; see pointer-key-readout.png";
    EXPECT_TRUE(WaitForLine(log, "[warning] [AutoSetter]", 1s))
        << "a warning was held back by the log's topics";
    EXPECT_FALSE(WaitForLine(log, "[info] [UI]", 1s)) << "the interface's lines passed the log's topics";
}

}  // namespace
