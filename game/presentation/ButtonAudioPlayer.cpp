/*
 * Wires a list of buttons to one audio source. Awake takes the source, then gives each button it
 * finds a click listener and a pair of pointer handlers, and enters the button's object in a map
 * of hover flags. Pointer events reach the hover sound through that map: PlayHoverSound raises a
 * button's flag and StopHover lowers it, so a second enter with no exit between them stays silent.
 */
#include "game/presentation/ButtonAudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace kv::game {

void ButtonAudioPlayer::Describe(Fields<ButtonAudioPlayer>& f) {
    f.Field("targetButtons", &ButtonAudioPlayer::targetButtons);
    f.Field("clickClip", &ButtonAudioPlayer::clickClip);
    f.Field("hoverClip", &ButtonAudioPlayer::hoverClip);
    f.Field("allowOverlap", &ButtonAudioPlayer::allowOverlap);
    f.Field("volume", &ButtonAudioPlayer::volume);
    f.Operation("PlayClickSound", &ButtonAudioPlayer::PlayClickSound);
    f.Operation("PlayHoverSound", &ButtonAudioPlayer::PlayHoverSound);
    f.Operation("StopHover", &ButtonAudioPlayer::StopHover);
    f.State("audioSource", &ButtonAudioPlayer::audioSource);
    f.Requires<AudioSource>();
}

void ButtonAudioPlayer::Awake() {
    audioSource = GetComponent<AudioSource>();
    if (audioSource) {
        audioSource->playOnAwake = false;
        audioSource->volume = volume;
    }
    Ref<ButtonAudioPlayer> self(this);
    for (const Ref<Button>& ref : targetButtons) {
        Button* button = ref.Get();
        if (!button) continue;
        int id = button->onClick.AddListener([self] {
            if (self) self->PlayClickSound();
        });
        // RemoveListener needs this id, so it is kept beside its button until OnDestroy.
        clickSubscriptions.emplace_back(ref, id);
        AttachHoverHandlers(*button);
        // This entry is what makes the button a served one: PlayHoverSound ignores an object that
        // is not in the map.
        isHoveringMap[&button->Object()] = false;
    }
    // Without overlap PlayClickSound calls Play, which sounds the source's own clip, so the click
    // clip must already be there. This is done once, so changing `clickClip` or `allowOverlap`
    // later does not update the source.
    if (!allowOverlap && clickClip && audioSource) audioSource->clip = clickClip;
}

void ButtonAudioPlayer::AttachHoverHandlers(Button& button) {
    auto* trigger = button.GetComponent<EventTrigger>();
    if (!trigger) trigger = button.Object().AddComponent<EventTrigger>();
    Ref<ButtonAudioPlayer> self(this);
    ObjectRef object(&button.Object());
    trigger->AddListener(EventTriggerType::PointerEnter, [self, object](PointerEventData&) {
        if (self && object) self->PlayHoverSound(object.Get());
    });
    trigger->AddListener(EventTriggerType::PointerExit, [self, object](PointerEventData&) {
        if (self && object) self->StopHover(object.Get());
    });
}

void ButtonAudioPlayer::PlayClickSound() {
    if (!clickClip) {
        Log::Warning("[ButtonAudioPlayer] 클릭 오디오 클립이 비어 있습니다.");
        return;
    }
    if (!audioSource) return;
    if (allowOverlap) audioSource->PlayOneShot(clickClip, volume);
    else if (!audioSource->IsPlaying()) audioSource->Play();
}

void ButtonAudioPlayer::PlayHoverSound(SceneObject* button) {
    if (!hoverClip) return;
    auto entry = isHoveringMap.find(button);
    if (entry == isHoveringMap.end() || entry->second) return;
    // Raised before the source is tested, so the visit counts even when no sound comes of it.
    entry->second = true;
    if (!audioSource) return;
    // A one-shot in both modes, which leaves the click clip on the source for the next Play.
    if (allowOverlap || !audioSource->IsPlaying()) audioSource->PlayOneShot(hoverClip, volume);
}

void ButtonAudioPlayer::StopHover(SceneObject* button) {
    auto entry = isHoveringMap.find(button);
    if (entry != isHoveringMap.end()) entry->second = false;
}

bool ButtonAudioPlayer::IsHovering(const SceneObject* button) const {
    auto entry = isHoveringMap.find(button);
    return entry != isHoveringMap.end() && entry->second;
}

void ButtonAudioPlayer::OnDestroy() {
    // A button can be destroyed before this player, so its reference is tested first.
    for (auto& [button, id] : clickSubscriptions)
        if (button) button->onClick.RemoveListener(id);
    clickSubscriptions.clear();
}

}  // namespace kv::game
