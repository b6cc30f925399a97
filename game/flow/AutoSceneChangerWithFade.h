// An ending scene's way back: waitDuration scaled seconds after Start it loads targetSceneName,
// the last fadeDuration of them fading fadeImage from transparent to opaque.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv {
class Image;
}

namespace kv::game {

class AutoSceneChangerWithFade : public Component {
  public:
    std::string targetSceneName;
    float waitDuration = 10;  // seconds from Start to the load, fade included
    float fadeDuration = 3;   // seconds
    Ref<Image> fadeImage;

    static void Describe(Fields<AutoSceneChangerWithFade>& f);

    void Start() override;

  private:
    Routine WaitFadeAndLoad();
};

}  // namespace kv::game
