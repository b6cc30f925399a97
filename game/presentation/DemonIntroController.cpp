/*
 * Plays one speech as a single routine started from Start. It hands the lines one at a time to a
 * shared typer, sleeping between them for a time worked out from the typer's own settings, and
 * triggers the exit after the last line.
 */
#include "game/presentation/DemonIntroController.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/presentation/DemonDisappearEffect.h"
#include "game/presentation/FallingTextTyper.h"

namespace kv::game {

void DemonIntroController::Describe(Fields<DemonIntroController>& f) {
    f.Field("demonObject", &DemonIntroController::demonObject);
    f.Field("fallingTextTyper", &DemonIntroController::fallingTextTyper);
    f.Field("dialogueBundles", &DemonIntroController::dialogueBundles);
    f.Field("initialDelay", &DemonIntroController::initialDelay);
    f.Field("extraDelayBetweenLines", &DemonIntroController::extraDelayBetweenLines);
    f.Field("demonDisappearEffect", &DemonIntroController::demonDisappearEffect);
}

void DemonIntroController::Start() { StartRoutine(PlayIntroSequence()); }

Routine DemonIntroController::PlayIntroSequence() {
    co_await Seconds(initialDelay);

    // Returning here also skips the exit below, so with no speeches the demon stays where it is.
    if (dialogueBundles.empty()) {
        Log::Warning("[DemonIntroController] 대사 묶음이 비어 있음");
        co_return;
    }
    // Held by reference across the waits below, so `dialogueBundles` must not be changed while the
    // speech runs.
    const DialogueBundle& speech = dialogueBundles[Random::Range(0, static_cast<int>(dialogueBundles.size()))];

    // The controller does not watch the typer: the wait alone paces the lines. A line that cannot
    // be typed (no typer) takes no time.
    for (const std::string& line : speech.lines) {
        FallingTextTyper* typer = fallingTextTyper.Get();
        if (!typer) continue;
        typer->fullText = line;
        // The typer deactivates its own object at the end of a line, so it has to be woken before
        // it can type the next.
        typer->Object().SetActive(true);
        typer->StartTyping();
        // For example, 2 s of typing, 1 s of hold, 3 s of letter lifetime and 0.5 s extra make 6.5
        // s, by which time the old letters are due to be gone.
        co_await Seconds(typer->typeDuration + typer->delayBeforeFall + typer->destroyDelay + extraDelayBetweenLines);
    }

    if (DemonDisappearEffect* exit = demonDisappearEffect.Get()) exit->PlayDisappear();
    else if (SceneObject* demon = demonObject.Get()) demon->SetActive(false);
}

}  // namespace kv::game
