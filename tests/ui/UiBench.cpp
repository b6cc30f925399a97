// Interface cost per frame with 36 popup panels on screen (each: backdrop, picture, title label,
// two buttons with labels, a slider): the pointer pass and recording the canvas for drawing.
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Draw2D.h"
#include "engine/text/Font.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace kv {
namespace {

// Fills a grid of 6 columns by 6 rows; the divisors in the position formula below assume that
// width.
constexpr int kPanels = 36;

// Leaves the anchors and pivot at their defaults and returns the object, so that callers can add
// graphics to it or use it as a parent.
SceneObject* AddElement(SceneObject* parent, const char* name, Vec2 position, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

// Owns the whole scene under test. The platform and the interface system are declared before the
// runtime, so they exist when it is constructed and outlive it on destruction.
struct Bench {
    Bench() : runtime(&platform) {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        // Without the font file the panels are still built, but their texts get a null font, so
        // timings with and without it measure different scenes.
        bool hasFont = !bytes.empty() && font.Load(std::move(bytes), &error);
        runtime.AddSystem(&ui);
        provider.AddScene("Bench", R"({"name": "Bench", "objects": []})", "Bench.json");
        runtime.SetSceneProvider(&provider);
        runtime.SetBuildList({"Bench"});
        runtime.LoadSceneNow("Bench");
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < kPanels; ++i) {
            // Panel 0 lands at (-750, -425), panel 7 at (-450, -255) and panel 35 at (750, 425).
            // Steps of 300 x 170 around 280 x 160 panels leave gaps of 20 and 10 units, so panels
            // do not overlap.
            Vec2 at{float(i % 6) * 300 - 750, float(i / 6) * 170 - 425};
            SceneObject* panel = AddElement(canvas, "Panel", at, {280, 160});
            panel->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
            panel->AddComponent<Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.8f};
            AddElement(panel, "Picture", {0, 20}, {260, 80})->AddComponent<Image>();
            auto* title = AddElement(panel, "Title", {0, 60}, {260, 30})->AddComponent<Text>();
            title->text = "Panel title ’" + std::to_string(i);
            title->font = hasFont ? &font : nullptr;
            for (int b = 0; b < 2; ++b) {
                // The two buttons sit at x -60 and 60; with a width of 100 they are 20 units
                // apart.
                SceneObject* button = AddElement(panel, "Button", {float(b) * 120 - 60, -40}, {100, 30});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                auto* label = AddElement(button, "Label", {0, 0}, {100, 30})->AddComponent<Text>();
                label->text = b ? "NO" : "YES";
                label->font = title->font;
            }
            SceneObject* slider = AddElement(panel, "Slider", {0, -70}, {200, 10});
            slider->AddComponent<Image>();
            slider->AddComponent<Slider>();
        }
    }
    HeadlessPlatform platform;
    UiSystem ui;
    Runtime runtime;
    JsonSceneProvider provider{nullptr};
    Font font;
};

void BM_PointerPass(benchmark::State& state) {
    Bench b;
    float x = 0;
    for (auto _ : state) {
        // Gives each pass a new position: 37, 74 and so on up to 1924, the first value above 1900,
        // then 0 again.
        x = x > 1900 ? 0 : x + 37;
        UiSystem::PointerInput input;
        input.position = Vec2{x, 540};
        b.ui.ProcessPointer(input);
    }
}
BENCHMARK(BM_PointerPass)->Unit(benchmark::kMillisecond);

void BM_RecordCanvas(benchmark::State& state) {
    Bench b;
    Draw2D draw;
    size_t quads = 0;
    for (auto _ : state) {
        // Drops the previous iteration's quads; otherwise they would pile up in the shared Draw2D
        // and the count would grow with the number of iterations.
        draw.Clear();
        b.ui.RecordDraw(draw);
        quads = draw.Quads().size();
    }
    // Reports the quads of the last recording, so the time can be read against the amount drawn.
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_RecordCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
