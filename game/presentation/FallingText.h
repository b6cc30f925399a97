// The falling-letter effect on its own, silent and starting by itself: from Start it types
// `fullText` into `textMesh` over `typeDuration`, waits `fallDelay`, breaks the line into falling
// letters (colliders 2 × 2 × 0.2) and deactivates its object. Scaled time. No scene places it;
// FallingTextTyper is the voiced variant the demon uses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Prefab.h"

#include <string>

namespace kv {
class WorldText;
}

namespace kv::game {

class FallingText : public Component {
public:
    Ref<WorldText> textMesh;                  // the text the line is typed into
    float typeDuration = 2;                   // seconds for the whole line
    PrefabRef letterPrefab;                   // template of one falling letter (holds one WorldText)
    float torqueAmount = 10;                  // strength of the random spin impulse
    float destroyDelay = 3;                   // lifetime of each falling letter, seconds
    float fallDelay = 1;                      // seconds between the end of typing and the fall
    std::string fullText = "VELVET RADIANT";  // the line

    static void Describe(Fields<FallingText>& f);

    void Start() override;

private:
    Routine TypeThenFall();
};

}  // namespace kv::game
