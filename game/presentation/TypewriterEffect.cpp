/*
 * Reveals a label's text one character at a time, with an optional looping sound. OnEnable saves
 * the label's text, then StartTyping replaces any running coroutine with a new one. Type empties
 * the label and rebuilds it from the saved copy, so the capture has to come first.
 */
#include "game/presentation/TypewriterEffect.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/text/TextLayout.h"
#include "game/player/AudioSourceSetup.h"

#include <algorithm>

namespace kv::game {

void TypewriterEffect::Describe(Fields<TypewriterEffect>& f) {
    f.Field("targetText", &TypewriterEffect::targetText);
    f.Field("totalDuration", &TypewriterEffect::totalDuration);
    f.Field("delayBeforeStart", &TypewriterEffect::delayBeforeStart);
    f.Field("typingSound", &TypewriterEffect::typingSound);
    f.Field("volume", &TypewriterEffect::volume);
    f.Operation("StartTyping", &TypewriterEffect::StartTyping);
    f.State("fullText", &TypewriterEffect::fullText);
    f.State("audioSource", &TypewriterEffect::audioSource);
}

void TypewriterEffect::Awake() { audioSource = AddAudioSource(*this, 0); }

void TypewriterEffect::OnEnable() {
    if (!targetText) return;
    fullText = targetText->GetText();
    StartTyping();
}

void TypewriterEffect::StartTyping() {
    // Two runs at once would both append to the same label and mix their characters.
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = StartRoutine(Type());
}

Routine TypewriterEffect::Type() {
    if (!targetText) co_return;
    targetText->SetText("");
    if (delayBeforeStart > 0) co_await Seconds(delayBeforeStart);

    // Every character counts, spaces and line breaks included; the divisor is at least 1.
    std::vector<uint32_t> characters = DecodeUtf8(fullText);
    // A 20-character line over 2 seconds waits 0.1 seconds after each character. Decoding first
    // means a multi-byte character such as a Hangul syllable appears in one step instead of as
    // broken bytes. Empty text skips the loop below.
    float delay = totalDuration / static_cast<float>(std::max<size_t>(1, characters.size()));

    if (typingSound && audioSource) {
        audioSource->clip = typingSound;
        audioSource->volume = volume;
        audioSource->loop = true;
        audioSource->Play();
    }
    for (uint32_t c : characters) {
        // Appends to whatever the label holds, which is why it was cleared at the start.
        if (ITextLabel* label = targetText.Get()) label->SetText(label->GetText() + EncodeUtf8(c));
        co_await Seconds(delay);
    }
    if (audioSource && audioSource->IsPlaying()) {
        audioSource->Stop();
        audioSource->loop = false;
    }
    typingCoroutine = {};
}

}  // namespace kv::game
