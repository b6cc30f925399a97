#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/GlitchEffectController.h"
#include "tests/presentation/PresentationFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kv::test {
namespace {

constexpr int kBars = 34;

// The intro's glitch: 34 green bars at alpha 0 and the controller with the intro's tuning.
std::string GlitchScene(float clusterChance) {
    std::string bars;
    for (int i = 0; i < kBars; ++i)
        bars += (i ? ", " : "") + Element("Line " + std::to_string(i), {0, 0}, {10, 10},
                                          R"({"type": "Image", "color": [0, 0.902, 0, 0]})");
    std::string list;
    for (int i = 0; i < kBars; ++i) list += std::string(i ? ", " : "") + "\"Canvas/GLITCH GROUP/Line " + std::to_string(i) + "\"";
    return "[" + Canvas(Element("GLITCH GROUP", {0, 0}, {1920, 1080}, "", bars)) +
           R"(, {"name": "GlitchController", "components": [{"type": "GlitchEffectController", "glitchLines": [)" + list +
           R"(], "areaWidth": 3000, "areaHeight": 2000, "updateInterval": 0.03, "moveRange": 300, "alphaMin": 0.7,
              "alphaMax": 1, "widthMin": 200, "widthMax": 1000, "clusterChance": )" + std::to_string(clusterChance) +
           "}]}]";
}

TEST(GlitchBars, HomesAreIndependentWithClusterChanceZeroAndChainedWithOne) {
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        PresentationWorld w;
        w.Load(GlitchScene(chance));
        w.Frames(1);
        const auto& homes = w.Get<game::GlitchEffectController>("GlitchController")->BasePositions();
        ASSERT_EQ(homes.size(), size_t(kBars));
        EXPECT_LE(std::abs(homes[0].x), 1500.0f);
        EXPECT_LE(std::abs(homes[0].y), 1000.0f);
        int near = 0;
        float minX = homes[0].x, maxX = homes[0].x;
        for (int i = 1; i < kBars; ++i) {
            Vec2 d = homes[i] - homes[i - 1];
            if (std::abs(d.x) <= 100 && std::abs(d.y) <= 100) ++near;
            minX = std::min(minX, homes[i].x);
            maxX = std::max(maxX, homes[i].x);
            if (chance == 0) {
                EXPECT_LE(std::abs(homes[i].x), 1500.0f);
                EXPECT_LE(std::abs(homes[i].y), 1000.0f);
            }
        }
        if (chance == 1) {
            EXPECT_EQ(near, kBars - 1);
        } else {
            // Independent draws over 3000 x 2000 units: neighbours are rarely that close.
            EXPECT_LE(near, 2);
            EXPECT_GT(maxX - minX, 1500.0f);
        }
    }
}

TEST(GlitchBars, JitterStaysAroundTheHomesAndStopsWhilePaused) {
    PresentationWorld w;
    w.Load(GlitchScene(0.01f));
    w.Frames(1);
    auto* controller = w.Get<game::GlitchEffectController>("GlitchController");
    auto bar = [&](int i) { return w.Get<RectTransform>("Canvas/GLITCH GROUP/Line " + std::to_string(i)); };
    auto image = [&](int i) { return w.Get<Image>("Canvas/GLITCH GROUP/Line " + std::to_string(i)); };
    int updates = 0;
    Vec2 last = bar(0)->anchoredPosition;
    for (int frame = 0; frame < 60; ++frame) {
        w.Frames(1);
        if (bar(0)->anchoredPosition != last) ++updates;
        last = bar(0)->anchoredPosition;
        for (int i = 0; i < kBars; ++i) {
            Vec2 offset = bar(i)->anchoredPosition - controller->BasePositions()[i];
            ASSERT_LE(std::abs(offset.x), 600.0f);
            ASSERT_LE(std::abs(offset.y), 150.0f);
            ASSERT_GE(bar(i)->Width(), 200.0f);
            ASSERT_LE(bar(i)->Width(), 1000.0f);
            ASSERT_EQ(bar(i)->Height(), 5.0f);
            ASSERT_GE(image(i)->color.a, 0.7f);
            ASSERT_LE(image(i)->color.a, 1.0f);
            ASSERT_EQ(image(i)->color.g, 0.902f);
        }
    }
    // One update per 0.03 s of game time: 30 to 34 in one second of 60 frames.
    EXPECT_GE(updates, 29);
    EXPECT_LE(updates, 34);
    w.runtime.SetTimeScale(0);
    w.Frames(2);
    Vec2 frozen = bar(0)->anchoredPosition;
    w.Frames(30);
    EXPECT_EQ(bar(0)->anchoredPosition, frozen);
    w.runtime.SetTimeScale(1);
    w.Frames(3);
    EXPECT_NE(bar(0)->anchoredPosition, frozen);
}

}  // namespace
}  // namespace kv::test
