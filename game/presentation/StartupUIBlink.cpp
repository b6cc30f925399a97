/*
 * Runs the whole hint as one routine launched from Start. The routine waits, records the
 * opacities, scales them down frame by frame and finally hides the root. References are resolved
 * again after the waits, so a graphic that goes missing midway is skipped.
 */
#include "game/presentation/StartupUIBlink.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kv::game {
namespace {

// Every listed graphic, texts first, each entry possibly missing (null).
std::vector<Graphic*> Targets(const std::vector<Ref<Text>>& texts, const std::vector<Ref<Image>>& images) {
    std::vector<Graphic*> out;
    for (const auto& t : texts) out.push_back(t.Get());
    for (const auto& i : images) out.push_back(i.Get());
    return out;
}

}  // namespace

void StartupUIBlink::Describe(Fields<StartupUIBlink>& f) {
    f.Field("uiRoot", &StartupUIBlink::uiRoot);
    f.Field("textTargets", &StartupUIBlink::textTargets);
    f.Field("imageTargets", &StartupUIBlink::imageTargets);
    f.Field("displayDuration", &StartupUIBlink::displayDuration);
    f.Field("fadeDuration", &StartupUIBlink::fadeDuration);
}

void StartupUIBlink::Start() {
    if (!uiRoot) return;
    StartRoutine(ShowThenFade());
}

Routine StartupUIBlink::ShowThenFade() {
    uiRoot->SetActive(true);
    co_await Seconds(displayDuration);

    std::vector<float> recorded;
    // A missing graphic still records 0, so that positions in recorded match those in targets; the
    // lists must keep their size and order during the fade.
    for (Graphic* g : Targets(textTargets, imageTargets)) recorded.push_back(g ? g->color.a : 0);
    float timer = 0;
    while (timer < fadeDuration) {
        float t = Clamp01(timer / fadeDuration);
        auto targets = Targets(textTargets, imageTargets);
        // An opacity of 0.8 halfway through the fade becomes 0.4.
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i]) targets[i]->SetAlpha(recorded[i] * (1 - t));
        timer += Time::DeltaTime();
        co_await NextFrame();
    }
    // The loop ends before t is applied at 1, so full transparency is set here.
    for (Graphic* g : Targets(textTargets, imageTargets))
        if (g) g->SetAlpha(0);
    if (uiRoot) uiRoot->SetActive(false);
}

}  // namespace kv::game
