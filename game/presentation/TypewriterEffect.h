// Types a label's authored line character by character over `totalDuration` seconds, after
// `delayBeforeStart`, with a looping typing sound while it types (the ending screens' closing
// line). Works on a screen label or a world text. Enabling the component captures the label's
// current text and starts over, so re-enabling mid-run captures only the part typed so far.
// Scaled time. Without a label nothing happens; without a sound it types silently.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/text/ITextLabel.h"

#include <string>

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class TypewriterEffect : public Component {
public:
    Ref<ITextLabel> targetText;        // the label to type into
    float totalDuration = 2;           // seconds for the whole text
    float delayBeforeStart = 0;        // seconds before the first character
    AudioClip* typingSound = nullptr;  // looped while typing
    float volume = 1;                  // typing sound volume, 0 to 1

    static void Describe(Fields<TypewriterEffect>& f);

    void Awake() override;
    void OnEnable() override;

    // Types the line captured at the last OnEnable again from the beginning.
    void StartTyping();

private:
    Routine Type();

    std::string fullText;           // the line to type, taken from the label
    RoutineHandle typingCoroutine;  // stopped before a new run starts
    Ref<AudioSource> audioSource;   // added at Awake: no play on awake, no loop
};

}  // namespace kv::game
