// The game's front road and its effects in the real window under Xvfb, driven by real input: the
// pointer moves and clicks through xdotool (XTest), as a player's mouse would. Every screen of the
// road is saved to KV_E2E_OUT_DIR as "front-*.png" and the effects as "effects-*.png"; the checks
// only ask for real pictures (not black, each screen unlike the one before) and for the effects'
// motion, because the art may change.
//
// Software GL runs the game slower than real time (a 4 s fade takes about 9 s), so the test polls
// the screen for each screen's mark instead of sleeping the scene's own times.
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool, Status) that gtest's own names collide with.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "tests/e2e/ScreenDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The game's accent: bright green with little red and blue (bars, prompt, words, frames, letters).
bool IsAccentGreen(const Rgb& p) {
    return p.g > 150 && p.r < p.g * 0.75 && p.b < p.g * 0.75;
}
// The glitch bars' pure green, also where a bar's edge blends with the black behind it.
bool IsBarGreen(const Rgb& p) {
    return p.g > 90 && p.r < 70 && p.b < 70;
}
bool IsWhite(const Rgb& p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
int Luma(const Rgb& p) {
    return (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
}

// Mean brightness (0..255) of a rectangle.
double MeanLuma(const Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += Luma(image.At(x, y));
    return sum / std::max(1, (x1 - x0) * (y1 - y0));
}

// Rows that hold a glitch bar: an unbroken horizontal run of bar green at least `minRun`
// pixels long (the words' strokes are far shorter; the bars are 200 to 1000 canvas units long).
std::vector<int> BarRowList(const Image& image, int minRun) {
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < image.width; ++x) {
            run = IsBarGreen(image.At(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= minRun) rows.push_back(y);
    }
    return rows;
}

// Vertical centre of the accent-green pixels in a band of columns; -1 without any.
double GreenCentreY(const Image& image, int x0, int x1, int y0, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsAccentGreen(image.At(x, y))) sum += y, ++count;
    return count < 50 ? -1 : sum / count;
}

constexpr const char* kTitle = "KARVALE ESCAPE";
// The window's size and the canvas units behind it: the interface is laid out on 1920 x 1080.
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kUnit = kHeight / 1080.0;
// Canvas units to window pixels.
constexpr int U(double units) {
    return static_cast<int>(units * kUnit);
}

// The title, by its white logo across the top.
bool ShowsTitle(const Image& image) {
    return Share(image, IsWhite, U(375), U(143), U(1545), U(308)) > 0.15;
}

// A screen counts as a real picture when a fair share of it is lit.
void ExpectRealPicture(const Image& image, const std::string& name, double minLit) {
    EXPECT_GT(LitShare(image), minLit) << name << " is (nearly) black; see " << OutPath(name + ".png");
}

class FrontScenesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(screen.Open()) << "no X display (run under xvfb-run)"; }

    // Starts the test build of the shell (page console on its output) in a 1280 x 720 window.
    std::unique_ptr<Process> StartShell(const std::vector<std::string>& extraArgs,
                                        const std::string& outputName) {
        std::vector<std::string> command = {KV_TEST_SHELL_EXE,
                                            std::to_string(kWidth) + "x" + std::to_string(kHeight)};
        command.insert(command.end(), extraArgs.begin(), extraArgs.end());
        return std::make_unique<Process>(command, OutPath(outputName));
    }

    // Waits for `line` in the shell's output file `outputName` (the page console).
    static bool WaitForConsole(const std::string& outputName, const std::string& line,
                               std::chrono::milliseconds timeout) {
        if (WaitForLine(OutPath(outputName), line, timeout)) return true;
        ADD_FAILURE() << "no \"" << line << "\" in " << OutPath(outputName);
        return false;
    }

    Screen screen;
};

TEST_F(FrontScenesWindowTest, RealInputTakesTheIntroThroughTitleAndSelectionToTheLoadingScreen) {
    if (KV_WEB_BUILD_PLACEHOLDER) {
        GTEST_SKIP() << "no web build embedded";
    }
    const auto started = Clock::now();
    auto shell = StartShell({}, "front.stdout");
    ASSERT_TRUE(shell->Running());
    ASSERT_NE(screen.WaitForWindow(kTitle, 30s), 0u) << "no window titled " << kTitle;
    std::vector<std::pair<std::string, Image>> screens;  // the road's screens in order, by name
    auto keep = [&](const std::string& name, const Image& image) {
        Save(image, name);
        screens.emplace_back(name, image);
        std::printf("%-28s %6.1f s after start, %4.1f%% lit\n", name.c_str(), Since(started),
                    LitShare(image) * 100);
    };

    // 1. The intro's click-to-start layer: a green prompt on black (it pulses, so wait for it lit).
    // Until the engine draws, the page shows its own loading picture: green too, but with white
    // letters, which the prompt has none of.
    ASSERT_TRUE(WaitForConsole("front.stdout", "[kvpc.loader] engine started", 60s));
    Seen seen = PollScreen(screen, 60s, [](const Image& i) {
        return Share(i, IsAccentGreen) > 0.0005 && Share(i, IsBlack) > 0.9 && Share(i, IsWhite) < 0.0005;
    });
    Save(seen.image, "front-1-intro");
    ASSERT_TRUE(seen.held) << "the intro's \"CLICK ANYWHERE TO START\" never showed; see front-1-intro.png";
    keep("front-1-intro", seen.image);

    // 2. A click starts the intro timeline: glitch bars jitter over the screen from its start.
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, kHeight / 2));
    const auto timelineClicked = Clock::now();
    const int minBarRun = static_cast<int>(180 * kUnit);
    // In one poll: the frame with the most bar rows (the picture kept), and whether the bars
    // jitter (two frames with bars in different rows). Frames may be far apart while the machine
    // is busy. The poll ends early once the title shows: the intro is over.
    Image bars;
    int mostBarRows = 0;
    std::vector<int> lastRows;
    bool moved = false;
    PollScreen(
        screen, 30s,
        [&](const Image& i) {
            if (ShowsTitle(i)) return true;
            std::vector<int> rows = BarRowList(i, minBarRun);
            if (rows.empty()) return false;
            moved = moved || (!lastRows.empty() && rows != lastRows);
            if (static_cast<int>(rows.size()) > mostBarRows)
                mostBarRows = static_cast<int>(rows.size()), bars = i;
            lastRows = std::move(rows);
            return moved && mostBarRows >= 8;
        },
        50ms);
    std::printf("glitch bars: at most %d rows with a bar (%.1f s after the click)\n", mostBarRows,
                Since(timelineClicked));
    EXPECT_GE(mostBarRows, 2) << "no glitch bars in the intro timeline";
    EXPECT_TRUE(moved) << "the glitch bars did not move";
    if (mostBarRows > 0) keep("front-2-intro-glitch", bars);

    // 3. A second click (after the one-second guard) skips to the title, known by its white logo
    // across the top.
    std::this_thread::sleep_until(timelineClicked + 2500ms);
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, kHeight / 2 - 100));
    seen = PollScreen(screen, 30s, ShowsTitle);
    ASSERT_TRUE(seen.held) << "the title never showed; see front-3-title.png";
    std::this_thread::sleep_for(1500ms);  // the title's first frames settle (music, lights)
    keep("front-3-title", screen.Capture());

    // 4. START (centre, 260 units below the middle): white flash, black fade, then the selection
    // with its green-lit frame.
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, kHeight / 2 + static_cast<int>(260 * kUnit)));
    seen = PollScreen(screen, 15s, [](const Image& i) {
        return Share(i, IsAccentGreen) < 0.0005 && Share(i, IsWhite) < 0.0005;
    });
    EXPECT_TRUE(seen.held) << "the start transition never faded to black";
    seen = PollScreen(screen, 40s, [](const Image& i) { return Share(i, IsAccentGreen) > 0.02; });
    ASSERT_TRUE(seen.held) << "the character selection never showed; see front-4-selection.png";
    std::this_thread::sleep_for(1000ms);
    const Image selection = screen.Capture();
    keep("front-4-selection", selection);
    // Before the pointer moves over a portrait only the first one is selected: its frame's green
    // corners light the first portrait's box, not the fourth's.
    auto portraitGreen = [&](const Image& i, int index) {
        const int left = static_cast<int>((60 + 260 * index) * kUnit);
        return Share(i, IsAccentGreen, left, static_cast<int>(370 * kUnit),
                     left + static_cast<int>(240 * kUnit), static_cast<int>(680 * kUnit));
    };
    EXPECT_GT(portraitGreen(selection, 0), portraitGreen(selection, 3) + 0.005)
        << "the first portrait is not the selected one before the pointer moved";

    // 5. Hover the fourth portrait (it becomes selected), click it: the question pop-up with YES.
    ASSERT_TRUE(screen.MoveTo(kWidth / 2, static_cast<int>(520 * kUnit)));
    std::this_thread::sleep_for(800ms);
    const Image hovered = screen.Capture();
    Save(hovered, "front-5-hover");
    EXPECT_GT(portraitGreen(hovered, 3), portraitGreen(hovered, 0) + 0.005) << "hovering did not select it";
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, static_cast<int>(520 * kUnit)));
    seen = PollScreen(screen, 10s, [&](const Image& i) { return ChangedShare(i, hovered) > 0.1; });
    std::this_thread::sleep_for(800ms);
    keep("front-5-popup", screen.Capture());
    EXPECT_TRUE(seen.held) << "no pop-up after clicking a portrait";

    // 6. YES: the fade, then the loading screen, known by its white "LOADING" word under the
    // middle and the selection's green frame gone.
    ASSERT_TRUE(screen.ClickAt(U(840), U(636)));
    auto showsLoading = [](const Image& i) {
        return Share(i, IsWhite, U(810), U(825), U(1035), U(893)) > 0.08 && Share(i, IsAccentGreen) < 0.02;
    };
    seen = PollScreen(screen, 40s, showsLoading);
    if (!seen.held) Save(seen.image, "front-6-loading");
    ASSERT_TRUE(seen.held) << "the loading screen never showed; see front-6-loading.png; the page said:\n"
                           << Tail(OutPath("front.stdout"));
    // Its bar fills while the main scene loads: keep the last picture before the screen goes.
    Image loading = seen.image;
    for (const auto until = Clock::now() + 3s; Clock::now() < until; std::this_thread::sleep_for(200ms)) {
        Image shot = screen.Capture();
        if (!showsLoading(shot)) break;
        loading = std::move(shot);
    }
    keep("front-6-loading", loading);

    // Every screen is a real picture and unlike the one before it.
    for (size_t i = 0; i < screens.size(); ++i) {
        ExpectRealPicture(screens[i].second, screens[i].first, i == 0 ? 0.002 : 0.02);
        if (i > 0) {
            EXPECT_GT(ChangedShare(screens[i - 1].second, screens[i].second), 0.02)
                << screens[i].first << " looks like " << screens[i - 1].first;
        }
    }
    std::printf("road from start to loading screen: %.1f s\n", Since(started));
}

// The effects room (a scene outside the build list, started by name): a lamp whose light
// flickers over the floor and wall, and, after a click on "TYPE", a typed line that breaks into
// falling letters.
TEST_F(FrontScenesWindowTest, EffectsRoomShowsAFlickeringLampAndFallingLetters) {
    if (KV_WEB_BUILD_PLACEHOLDER) {
        GTEST_SKIP() << "no web build embedded";
    }
    const auto started = Clock::now();
    // The game page's start-scene override, set by a page script before the engine starts.
    const std::string script = OutPath("effects-start-scene.js");
    std::ofstream(script) << "window.kvStartScene = \"Effects Demo\";\n";
    auto shell = StartShell({"--script", script}, "effects.stdout");
    ASSERT_TRUE(shell->Running());
    ASSERT_NE(screen.WaitForWindow(kTitle, 30s), 0u) << "no window titled " << kTitle;

    ASSERT_TRUE(WaitForConsole("effects.stdout", "[kvpc.loader] engine started", 60s));
    // The room is drawn once the lamp lights the left of the floor and wall (the page's loading
    // picture before it is darker and has white letters).
    Seen seen = PollScreen(screen, 60s,
                           [](const Image& i) { return LitShare(i) > 0.12 && Share(i, IsWhite) < 0.002; });
    Save(seen.image, "effects-1-room");
    ASSERT_TRUE(seen.held) << "the effects room never showed; see effects-1-room.png";
    std::printf("effects room drawn %.1f s after start\n", Since(started));

    // The lamp: the brightness of the area it lights swings between captures.
    const int x0 = 0, y0 = kHeight / 4, x1 = kWidth / 2, y1 = kHeight * 3 / 4;
    Image darkest, brightest;
    double low = 1e9, high = -1;
    const auto lampStart = Clock::now();
    while (Clock::now() - lampStart < 4s) {
        Image shot = screen.Capture();
        const double luma = MeanLuma(shot, x0, y0, x1, y1);
        if (luma < low) low = luma, darkest = shot;
        if (luma > high) high = luma, brightest = shot;
        std::this_thread::sleep_for(100ms);
    }
    Save(darkest, "effects-2-lamp-dim");
    Save(brightest, "effects-2-lamp-bright");
    std::printf("lamp area brightness %.1f to %.1f (of 255)\n", low, high);
    EXPECT_GT(high - low, 8) << "the lamp's light does not flicker; see effects-2-lamp-*.png";

    // Falling letters: the line is typed high in the middle, then its letters drop.
    ASSERT_TRUE(screen.ClickAt(kWidth / 2, kHeight - static_cast<int>(110 * kUnit)));
    const int bandTop = 0, bandBottom = kHeight - static_cast<int>(200 * kUnit);
    seen = PollScreen(
        screen, 20s,
        [&](const Image& i) {
            return GreenCentreY(i, kWidth / 6, kWidth * 5 / 6, bandTop, bandBottom) >= 0 &&
                   Share(i, IsAccentGreen, kWidth / 6, bandTop, kWidth * 5 / 6, bandBottom) > 0.01;
        },
        50ms);
    Save(seen.image, "effects-3-typed");
    ASSERT_TRUE(seen.held) << "no typed line after clicking TYPE; see effects-3-typed.png";
    // The typed line's height: the highest the green stands, before the fall.
    double lineY = GreenCentreY(seen.image, kWidth / 6, kWidth * 5 / 6, bandTop, bandBottom);
    seen = PollScreen(
        screen, 20s,
        [&](const Image& i) {
            const double y = GreenCentreY(i, 0, kWidth, bandTop, bandBottom);
            if (y >= 0 && y < lineY) lineY = y;
            return y >= 0 && y > lineY + 40 * kUnit;
        },
        50ms);
    Save(seen.image, "effects-4-letters-falling");
    EXPECT_TRUE(seen.held) << "the letters did not fall; see effects-4-letters-falling.png";
    std::this_thread::sleep_for(700ms);
    Save(screen.Capture(), "effects-5-letters-landed");
    std::printf("effects room done %.1f s after start\n", Since(started));
}

}  // namespace
