// Types a line into a world text with a repeating voice blip, then breaks it into single letters
// that fall, tumble and vanish under physics (the demon's speech). The demon sequence sets
// `fullText`, activates this object and calls StartTyping for each line; at the end of every line
// the typer deactivates its own object, leaving only the falling letters, each destroyed
// `destroyDelay` seconds after it was made. Scaled time throughout.
//
// StartTyping does not stop a line still running: two overlapping lines write into the same text.
// Expects `textMesh` and a `letterPrefab` whose copies carry a WorldText and no rigid body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"

#include <string>

namespace kv {
class AudioClip;
class AudioSource;
class WorldText;
}  // namespace kv

namespace kv::game {

class FallingTextTyper : public Component {
public:
    Ref<WorldText> textMesh;                  // the text the line is typed into
    float typeDuration = 2;                   // seconds for the whole line
    PrefabRef letterPrefab;                   // template of one falling letter (holds one WorldText)
    float torqueAmount = 10;                  // strength of the random spin impulse
    float destroyDelay = 3;                   // lifetime of each falling letter, seconds
    float delayBeforeFall = 2;                // seconds between the end of typing and the fall
    std::string fullText = "VELVET RADIANT";  // the line (UTF-8, may hold line breaks)
    AudioClip* typewriterSound = nullptr;     // the repeated voice blip

    static void Describe(Fields<FallingTextTyper>& f);

    void StartTyping();

private:
    Routine TypeThenFall();
    Routine BlipLoop();

    Ref<AudioSource> audioSource;        // added on the first StartTyping
    RoutineHandle typingSoundCoroutine;  // the running blip loop
};

// Replaces every visible laid-out character of `text` by a copy of `letterPrefab` at the
// character's centre (world space, no rotation, at the scene's top level) showing that character
// in the text's font and size, with a box collider of `colliderSize` centred on it, a rigid body
// with gravity and continuous collision detection, a random spin impulse of up to `torqueAmount`,
// and destruction after `destroyDelay` seconds. Spaces and line breaks make no letter.
// Returns how many letters were made.
int SpawnFallingLetters(WorldText& text, const PrefabRef& letterPrefab, Vec3 colliderSize, float torqueAmount,
                        float destroyDelay);

}  // namespace kv::game
