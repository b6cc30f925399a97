/*
 * Types a line into a world text with a looping sound, then replaces it with physical letters.
 * StartTyping prepares the source and starts TypeThenFall, which runs BlipLoop beside it while
 * characters appear, stops it, waits, and calls SpawnFallingLetters before switching its own
 * object off. SpawnFallingLetters is a free function that takes all its settings as arguments, so
 * it does not depend on the typer.
 */
#include "game/presentation/FallingTextTyper.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/TextLayout.h"
#include "engine/text/WorldText.h"
#include "game/player/AudioSourceSetup.h"

namespace kv::game {

void FallingTextTyper::Describe(Fields<FallingTextTyper>& f) {
    f.Field("textMesh", &FallingTextTyper::textMesh);
    f.Field("typeDuration", &FallingTextTyper::typeDuration);
    f.Field("letterPrefab", &FallingTextTyper::letterPrefab);
    f.Field("torqueAmount", &FallingTextTyper::torqueAmount);
    f.Field("destroyDelay", &FallingTextTyper::destroyDelay);
    f.Field("delayBeforeFall", &FallingTextTyper::delayBeforeFall);
    f.Field("fullText", &FallingTextTyper::fullText);
    f.Field("typewriterSound", &FallingTextTyper::typewriterSound);
    f.Operation("StartTyping", &FallingTextTyper::StartTyping);
    f.State("audioSource", &FallingTextTyper::audioSource);
}

void FallingTextTyper::StartTyping() {
    // The source is made on the first line and kept for later ones; its clip is set only then.
    if (!audioSource) {
        audioSource = AddAudioSource(*this, 0);
        audioSource->clip = typewriterSound;
    }
    StartRoutine(TypeThenFall());
}

Routine FallingTextTyper::BlipLoop() {
    while (typewriterSound && audioSource) {
        audioSource->Play();
        // Waiting out the clip's length before the next Play makes the sound repeat end to end
        // until TypeThenFall stops this routine.
        co_await Seconds(static_cast<float>(typewriterSound->Length()));
    }
}

Routine FallingTextTyper::TypeThenFall() {
    if (!textMesh) co_return;
    textMesh->SetText("");
    // Split into code points, not bytes, so that a character of several bytes, such as a Korean
    // syllable, is added whole.
    std::vector<uint32_t> characters = DecodeUtf8(fullText);
    // An empty line gets a delay of 0 instead of a division by zero; the typing loop then ends on
    // its first pass.
    float delay = characters.empty() ? 0 : typeDuration / static_cast<float>(characters.size());

    typingSoundCoroutine = StartRoutine(BlipLoop());
    // Character i comes due `i` delays into the line on the scaled clock, and each frame shows every
    // character that has come due: slow frames cannot stretch the line past `typeDuration` (the
    // demon's next line, paced by the clock alone, would otherwise start inside this one).
    const float total = delay * static_cast<float>(characters.size());
    float elapsed = 0;
    for (size_t next = 0;;) {
        // With 4 characters over 2 s the delay is 0.5, so they come due at 0, 0.5, 1 and 1.5 s; a
        // frame at 1.1 s shows the first three. The small margin absorbs rounding in the summed
        // frame times.
        for (; next < characters.size() && static_cast<float>(next) * delay <= elapsed + 1e-4f; ++next)
            if (textMesh) textMesh->SetText(textMesh->Text() + EncodeUtf8(characters[next]));
        // The last character appears one delay before the end, so the loop also waits for the full
        // duration.
        if (next == characters.size() && elapsed + 1e-4f >= total) break;
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    // The loop is stopped before the source, or it could start the sound again.
    StopRoutine(typingSoundCoroutine);
    typingSoundCoroutine = {};
    if (audioSource) audioSource->Stop();
    co_await Seconds(delayBeforeFall);

    if (textMesh) SpawnFallingLetters(*textMesh, letterPrefab, {3, 3, 0.2f}, torqueAmount, destroyDelay);
    // Comes last because it ends the line; the letters are objects of their own and go on falling.
    Object().SetActive(false);
}

int SpawnFallingLetters(WorldText& text, const PrefabRef& letterPrefab, Vec3 colliderSize, float torqueAmount,
                        float destroyDelay) {
    if (!letterPrefab) return 0;
    // The text may have just changed, so its layout is brought up to date before the character
    // positions are read.
    text.ForceMeshUpdate();
    const TextLayout& layout = text.Layout();
    Transform& frame = text.GetTransform();
    int made = 0;
    for (const LaidOutChar& c : layout.characters) {
        // Characters that draw nothing, such as spaces, get no letter.
        if (!c.isVisible) continue;
        // Layout positions are local to the text, while the letter is placed in world space.
        Vec3 centre = frame.TransformPoint(Vec3(c.Center(), 0));
        SceneObject* letter = SceneObject::Instantiate(letterPrefab, centre, kIdentity);
        if (!letter) return made;  // an unknown prefab: logged once by Instantiate
        if (auto* glyph = letter->GetComponentInChildren<WorldText>(true)) {
            glyph->SetText(EncodeUtf8(c.codepoint));
            glyph->font = text.font;
            glyph->fontSize = text.fontSize;
        }
        auto* box = letter->GetOrAddComponent<BoxCollider>();
        box->size = colliderSize;
        box->center = Vec3(0);
        auto* body = letter->AddComponent<Rigidbody>();
        body->useGravity = true;
        body->collisionDetectionMode = CollisionDetectionMode::Continuous;
        body->AddTorque(Random::InsideUnitSphere() * torqueAmount, ForceMode::Impulse);
        // Each letter is given its own delayed destruction here, so the caller has nothing to
        // clean up.
        SceneObject::Destroy(letter, destroyDelay);
        ++made;
    }
    return made;
}

}  // namespace kv::game
