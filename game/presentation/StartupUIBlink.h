// A hint shown once at scene start: activates `uiRoot`, keeps it `displayDuration` seconds, fades
// the listed texts and images out over `fadeDuration` (each from the opacity it had when the fade
// began), then deactivates `uiRoot`. Scaled time. No root: nothing happens; missing list entries
// are skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class Image;
class Text;
}  // namespace kv

namespace kv::game {

class StartupUIBlink : public Component {
public:
    ObjectRef uiRoot;                      // parent of the hint; inactive when the scene starts
    std::vector<Ref<Text>> textTargets;    // texts to fade out
    std::vector<Ref<Image>> imageTargets;  // images to fade out
    float displayDuration = 3;             // seconds fully shown
    float fadeDuration = 1;                // seconds of fade-out

    static void Describe(Fields<StartupUIBlink>& f);

    void Start() override;

private:
    Routine ShowThenFade();
};

}  // namespace kv::game
