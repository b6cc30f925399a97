// Shows a video on an interface raw image: asks the player to prepare at Start, and once it is
// prepared puts the player's output texture on the image and starts playback.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv {
class RawImage;
class VideoPlayer;
}  // namespace kv

namespace kv::game {

class VideoUIPlayer : public Component {
public:
    Ref<RawImage> rawImage;        // where the video shows
    Ref<VideoPlayer> videoPlayer;  // the player whose output it shows

    static void Describe(Fields<VideoUIPlayer>& f);

    void Start() override;
    void OnVideoPrepared(VideoPlayer* source);
};

}  // namespace kv::game
