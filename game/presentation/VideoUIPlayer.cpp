/*
 * Start subscribes to the player's prepared event and requests preparation; the handler then
 * connects the texture and plays.
 */
#include "game/presentation/VideoUIPlayer.h"

#include "engine/timeline/VideoPlayer.h"
#include "engine/ui/RawImage.h"

namespace kv::game {

void VideoUIPlayer::Describe(Fields<VideoUIPlayer>& f) {
    f.Field("rawImage", &VideoUIPlayer::rawImage);
    f.Field("videoPlayer", &VideoUIPlayer::videoPlayer);
}

void VideoUIPlayer::Start() {
    VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    // The event outlives neither side safely, so the handler checks both.
    Ref<VideoUIPlayer> self(this);
    Ref<VideoPlayer> source(player);
    // Added before Prepare is called, so the completion can't be missed.
    player->prepareCompleted.AddListener([self, source] {
        if (self && source) self->OnVideoPrepared(source.Get());
    });
    player->Prepare();
}

void VideoUIPlayer::OnVideoPrepared(VideoPlayer* source) {
    if (!source) return;
    // The image is optional: without one, playback still starts.
    if (RawImage* image = rawImage.Get()) image->texture = source->OutputTexture();
    source->Play();
}

}  // namespace kv::game
