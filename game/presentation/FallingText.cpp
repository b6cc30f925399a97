/*
 * One routine types the line, waits, then swaps the text for falling letters and switches its
 * object off.
 */
#include "game/presentation/FallingText.h"

#include "engine/text/TextLayout.h"
#include "engine/text/WorldText.h"
#include "game/presentation/FallingTextTyper.h"

namespace kv::game {

void FallingText::Describe(Fields<FallingText>& f) {
    f.Field("textMesh", &FallingText::textMesh);
    f.Field("typeDuration", &FallingText::typeDuration);
    f.Field("letterPrefab", &FallingText::letterPrefab);
    f.Field("torqueAmount", &FallingText::torqueAmount);
    f.Field("destroyDelay", &FallingText::destroyDelay);
    f.Field("fallDelay", &FallingText::fallDelay);
    f.Field("fullText", &FallingText::fullText);
}

void FallingText::Start() { StartRoutine(TypeThenFall()); }

Routine FallingText::TypeThenFall() {
    if (!textMesh) co_return;
    textMesh->SetText("");
    // Split into code points and not bytes, so a multi-byte character appears whole and takes one
    // step.
    std::vector<uint32_t> characters = DecodeUtf8(fullText);
    // The 14 characters of the default line share 2 s, about 0.14 s each; an empty line would
    // otherwise divide by zero.
    float delay = characters.empty() ? 0 : typeDuration / static_cast<float>(characters.size());
    for (uint32_t c : characters) {
        // Tested again after each wait, as the text may have been destroyed meanwhile.
        if (textMesh) textMesh->SetText(textMesh->Text() + EncodeUtf8(c));
        co_await Seconds(delay);
    }
    co_await Seconds(fallDelay);
    if (textMesh) SpawnFallingLetters(*textMesh, letterPrefab, {2, 2, 0.2f}, torqueAmount, destroyDelay);
    Object().SetActive(false);
}

}  // namespace kv::game
