// A full reset to the first scene, placed in no scene: TriggerReset pauses every playing sound,
// sets the time scale to 1, waits totalDelay seconds of unscaled time (the last fadeDuration of
// them fading fadeImage in) and loads firstSceneName. The sounds it paused that survive the load
// are resumed once the new scene has loaded; for that the controller's object survives the load
// and removes itself afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace kv {
class AudioSource;
class Image;
class Scene;
}  // namespace kv

namespace kv::game {

class GameResetController : public Component {
  public:
    std::string firstSceneName = "01 Title";
    float totalDelay = 5;    // seconds, unscaled, from the trigger to the load
    float fadeDuration = 1;  // seconds, the end of totalDelay
    Ref<Image> fadeImage;

    static void Describe(Fields<GameResetController>& f);

    void OnDestroy() override;

    // Ignored while a reset is under way.
    void TriggerReset();

  private:
    Routine FadeAndLoad();
    void OnSceneLoaded(Scene& scene);
    void LiftAudioPause();

    bool isResetting = false;
    std::vector<Ref<AudioSource>> pausedSources;
    int sceneLoadedListener = 0;  // 0 while not subscribed
};

}  // namespace kv::game
