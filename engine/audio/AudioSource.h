// A sound emitter on a scene object: one clip of its own (play, pause, stop, loop) plus any number
// of overlapping one-shots.
//
// Contracts:
// - Playback runs on the unscaled frame clock, advanced by AudioSystem before each frame's Update:
//   a clip started in frame N has been heard for exactly k frames' unscaled time in frame N + k, and
//   IsPlaying() turns false in the first frame whose elapsed time reaches length / pitch.
//   The time scale does not touch sound: pausing the game pauses sources only by Pause().
// - One-shots (PlayOneShot) never change `clip` or Time(); they use the source's volume, pitch and
//   spatial settings at each moment. IsPlaying() is true while the own clip or any one-shot is
//   sounding (not paused), so a source with only a one-shot running counts as playing.
//   Pause() and UnPause() act on every voice of the source; Stop() ends all of them.
// - Play() always starts the own clip from 0 (also when paused); a zero-length clip or no clip
//   plays nothing.
// - Disabling the component or deactivating its object stops it; enabling it again with
//   playOnAwake plays the clip again from 0.
// - Roll-off (spatialBlend 1): logarithmic, gain = minDistance / distance, 1 inside minDistance,
//   held at minDistance / maxDistance beyond maxDistance.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Math.h"

#include <vector>

namespace kv {

class AudioClip;

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1;  // values above 1 are played louder; the output limiter keeps them in range
    float pitch = 1;   // playback speed; negative counts as 0
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0: non-positional; 1: positional with distance roll-off and panning
    float minDistance = 1;
    float maxDistance = 500;

    static void Describe(Fields<AudioSource>& f);

    AudioSource();
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    bool IsPlaying() const;
    // Seconds into the own clip (0 when stopped); kept while paused.
    float Time() const;
    // Moves the own clip's position (clamped into the clip); ignored when the clip is not playing.
    void SetTime(float seconds);
    // One-shots currently alive on this source (playing or paused).
    size_t OneShotCount() const;

    // Plays `clip` once at a world point on a temporary positional source (object "One shot audio"
    // in the active scene) that removes itself when the clip has ended.
    static void PlayClipAtPoint(AudioClip* clip, const Vec3& position, float volume = 1);
    // Every source whose component is enabled and whose object is active, survivors included.
    static std::vector<AudioSource*> AllActive();
    // Every source that exists (the audio system walks these).
    static const std::vector<AudioSource*>& All();

    // Logarithmic roll-off as described above; distances in world units.
    static float RolloffGain(float distance, float minDistance, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;

    // --- used by AudioSystem
    struct Voice {
        uint32_t id = 0;
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        double position = 0;
        float volumeScale = 1;
        bool paused = false;
        uint64_t startFrame = 0;  // not advanced in the frame it started in
    };
    // Advances every unpaused voice by `seconds` times the pitch and drops those that ended.
    void Advance(double seconds, uint64_t frame);
    const std::vector<Voice>& Voices() const { return voices_; }
    // True while the first voice is the own clip's (playing or paused).
    bool HasClipVoice() const { return hasMain_; }
    bool RemoveWhenDone() const { return removeWhenDone_; }

private:
    Voice& StartVoice(const AudioClip& sound, float volumeScale, bool isMain);

    std::vector<Voice> voices_;  // the own clip's voice first when hasMain_
    bool hasMain_ = false;
    bool removeWhenDone_ = false;
};

}  // namespace kv
