/*
 * Start collects the bars' rectangles, ChooseHomes gives each a fixed home, and JitterLoop then
 * calls Jitter at intervals to scatter the bars around those homes. `glitchLines`, `rects` and
 * `basePositions` are matched by index, so the homes must be chosen after the rectangles are
 * gathered and before the first jitter.
 */
#include "game/presentation/GlitchEffectController.h"

#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kv::game {

void GlitchEffectController::Describe(Fields<GlitchEffectController>& f) {
    f.Field("glitchLines", &GlitchEffectController::glitchLines);
    f.Field("areaWidth", &GlitchEffectController::areaWidth);
    f.Field("areaHeight", &GlitchEffectController::areaHeight);
    f.Field("updateInterval", &GlitchEffectController::updateInterval);
    f.Field("moveRange", &GlitchEffectController::moveRange);
    f.Field("alphaMin", &GlitchEffectController::alphaMin);
    f.Field("alphaMax", &GlitchEffectController::alphaMax);
    f.Field("widthMin", &GlitchEffectController::widthMin);
    f.Field("widthMax", &GlitchEffectController::widthMax);
    f.Field("clusterChance", &GlitchEffectController::clusterChance);
    f.State("rects", &GlitchEffectController::rects);
    f.State("basePositions", &GlitchEffectController::basePositions);
}

void GlitchEffectController::Start() {
    rects.clear();
    for (const Ref<Image>& line : glitchLines) {
        Image* image = line.Get();
        if (image) image->SetEnabled(true);
        // A missing image still adds an empty entry, which keeps the lists in step.
        rects.emplace_back(image ? image->GetComponent<RectTransform>() : nullptr);
    }
    ChooseHomes();
    StartRoutine(JitterLoop());
}

Vec2 GlitchEffectController::RandomPointInArea() const {
    float x = Random::Range(-areaWidth / 2, areaWidth / 2);
    float y = Random::Range(-areaHeight / 2, areaHeight / 2);
    return {x, y};
}

void GlitchEffectController::ChooseHomes() {
    basePositions.clear();
    for (size_t i = 0; i < rects.size(); ++i) {
        Vec2 home;
        // The first bar has no predecessor, so it skips the cluster case and `back()` is never
        // called on an empty list.
        if (i > 0 && Random::Value() < clusterChance) {
            // Drawing the reach first favours close neighbours; each axis moves by at most 100
            // units, and the result may fall outside the area.
            float r = Random::Range(20.0f, 100.0f);
            float dx = Random::Range(-r, r);
            float dy = Random::Range(-r, r);
            home = basePositions.back() + Vec2(dx, dy);
        } else {
            home = RandomPointInArea();
        }
        basePositions.push_back(home);
        if (RectTransform* rect = rects[i].Get()) rect->anchoredPosition = home;
    }
}

void GlitchEffectController::Jitter() {
    for (size_t i = 0; i < rects.size(); ++i) {
        RectTransform* rect = rects[i].Get();
        // Indexed by the count taken at Start, so `glitchLines` must not be shortened or reordered
        // afterwards.
        Image* image = glitchLines[i].Get();
        if (!rect || !image) continue;
        // Sideways jumps are four times as wide as vertical ones: 50 against 12.5 units either way
        // by default.
        float dx = Random::Range(-2 * moveRange, 2 * moveRange);
        float dy = Random::Range(-moveRange / 2, moveRange / 2);
        float width = Random::Range(widthMin, widthMax);
        float alpha = Random::Range(alphaMin, alphaMax);
        rect->anchoredPosition = basePositions[i] + Vec2(dx, dy);
        rect->SetSize({width, 5});
        image->color.a = alpha;
    }
}

Routine GlitchEffectController::JitterLoop() {
    while (true) {
        Jitter();
        co_await Seconds(updateInterval);
    }
}

}  // namespace kv::game
