// A safe door that either swings open when used (the right safe) or only answers with a refusal
// sound (a decoy). The swing adds openAngleZ to the door's world Z angle over 1 / openSpeed
// seconds; once open the safe ignores every further use. Its prompt stays on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/IInteractable.h"

namespace kv {
class AudioClip;
class AudioSource;
}  // namespace kv

namespace kv::game {

class SafeBox : public Component, public IInteractable {
  public:
    bool isCorrectBox = false;        // false: a decoy that never opens
    float openAngleZ = -90;           // degrees added to the door's world Z angle
    float openSpeed = 2;              // swings per second
    AudioClip* openSound = nullptr;   // the right safe opening
    AudioClip* wrongSound = nullptr;  // every use of a decoy

    static void Describe(Fields<SafeBox>& f);

    void Start() override;
    // Refused once open and while the player is blocked.
    void Interact() override;
    void PlaySound(AudioClip* clip);
    Routine OpenSafe();

    bool IsOpened() const { return isOpened; }

  private:
    AudioSource* audioSource = nullptr;
    bool isOpened = false;  // never cleared
};

}  // namespace kv::game
