/*
 * Collects the levers in the order they are thrown and checks them once as many are on as
 * correctOrder has entries. RegisterLever and UnregisterLever keep currentOrder and activeLevers
 * parallel, entry for entry, and recolour the lamps after each change. ValidateSequence then
 * either opens the shutter or starts the alarm effects and resets the levers. The effects run as
 * coroutines of their own beside the check, and the flicker and the booms each have a flag that
 * stops them from overlapping themselves.
 */
#include "game/puzzles/ShutterPuzzleManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/AudioSourceSetup.h"
#include "game/puzzles/LeverPuzzleLever.h"
#include "game/world/Blend.h"

#include <algorithm>

namespace kv::game {

Ref<ShutterPuzzleManager> ShutterPuzzleManager::Instance;

void ShutterPuzzleManager::Describe(Fields<ShutterPuzzleManager>& f) {
    f.Field("correctOrder", &ShutterPuzzleManager::correctOrder);
    f.Field("lights", &ShutterPuzzleManager::lights);
    f.Field("redMat", &ShutterPuzzleManager::redMat);
    f.Field("greenMat", &ShutterPuzzleManager::greenMat);
    f.Field("originalMaterials", &ShutterPuzzleManager::originalMaterials);
    f.Field("shutter", &ShutterPuzzleManager::shutter);
    f.Field("shutterOpenHeight", &ShutterPuzzleManager::shutterOpenHeight);
    f.Field("shutterOpenDuration", &ShutterPuzzleManager::shutterOpenDuration);
    f.Field("shutterOpenSound", &ShutterPuzzleManager::shutterOpenSound);
    f.Field("lightAlert", &ShutterPuzzleManager::lightAlert);
    f.Field("alertSoundClip", &ShutterPuzzleManager::alertSoundClip);
    f.Field("flickerLights", &ShutterPuzzleManager::flickerLights);
    f.Field("boomSoundClip", &ShutterPuzzleManager::boomSoundClip);
    f.State("currentOrder", &ShutterPuzzleManager::currentOrder);
    f.State("activeLevers", &ShutterPuzzleManager::activeLevers);
    f.State("isFlickering", &ShutterPuzzleManager::isFlickering);
    f.State("isBoomOnCooldown", &ShutterPuzzleManager::isBoomOnCooldown);
    f.State("isSolved", &ShutterPuzzleManager::isSolved);
}

void ShutterPuzzleManager::Awake() {
    Instance = this;
}

void ShutterPuzzleManager::OnDestroy() {
    // Clears the pointer only while it still names this object, so a manager that has since taken
    // its place stays registered.
    if (Instance.Get() == this) Instance = nullptr;
}

void ShutterPuzzleManager::Start() {
    if (SceneObject* s = shutter.Get()) {
        shutterAudioSource = AddAudioSource(*s, 1);
    }
    if (SceneObject* alert = lightAlert.Get()) {
        // The alert gets a source of its own, so the fade in PlayAlertSound does not touch the
        // shutter's volume.
        alertAudioSource = AddAudioSource(*alert, 1);
    }
    // A configured list of the right length is kept; otherwise the present materials are taken,
    // which has to happen before any lamp turns red or green. A lamp without a renderer adds a
    // null entry, so the indexes still match those of lights.
    if (originalMaterials.size() != lights.size()) {
        originalMaterials.clear();
        for (auto& lamp : lights) {
            MeshRenderer* r = lamp ? lamp->GetComponent<MeshRenderer>() : nullptr;
            originalMaterials.push_back(r ? r->SharedMaterial() : nullptr);
        }
    }
}

// An index past the end, a missing lamp or a lamp without a renderer is skipped silently, so
// callers need not check.
void ShutterPuzzleManager::SetLamp(size_t index, Material* material) {
    SceneObject* lamp = index < lights.size() ? lights[index].Get() : nullptr;
    if (MeshRenderer* r = lamp ? lamp->GetComponent<MeshRenderer>() : nullptr) r->SetSharedMaterial(material);
}

void ShutterPuzzleManager::RegisterLever(int index, LeverPuzzleLever* lever) {
    if (isSolved) return;
    // Levers are told apart by object, not by number, so a lever that reports twice takes only one
    // place in the order.
    bool known =
        std::any_of(activeLevers.begin(), activeLevers.end(), [&](auto& l) { return l.Get() == lever; });
    if (!known) {
        activeLevers.emplace_back(lever);
        currentOrder.push_back(index);
    }
    UpdateLightFeedback();
    if (activeLevers.size() == correctOrder.size()) StartRoutine(ValidateSequence());
}

void ShutterPuzzleManager::UnregisterLever(int /*index*/, LeverPuzzleLever* lever) {
    if (isSolved) return;
    for (size_t i = 0; i < activeLevers.size(); ++i)
        if (activeLevers[i].Get() == lever) {
            // The same position goes from both lists to keep them parallel. Later levers move up:
            // with 2, 1, 3 thrown, switching off lever 1 leaves 2, 3, and the second lamp now
            // judges the 3.
            activeLevers.erase(activeLevers.begin() + static_cast<long>(i));
            currentOrder.erase(currentOrder.begin() + static_cast<long>(i));
            break;
        }
    UpdateLightFeedback();
}

// Only the unbroken correct run from the start is green. With 1, 2, 3 wanted and 3, 2, 1 thrown,
// the 2 is in its place but stays red because the first entry is wrong. Places not yet filled are
// red as well, so a single correct lever shows green, red, red.
void ShutterPuzzleManager::UpdateLightFeedback() {
    bool broken = false;
    for (size_t i = 0; i < lights.size(); ++i) {
        bool right = !broken && i < currentOrder.size() && i < correctOrder.size() &&
                     currentOrder[i] == correctOrder[i];
        if (!right) broken = true;
        SetLamp(i, right ? greenMat : redMat);
    }
}

Routine ShutterPuzzleManager::ValidateSequence() {
    // The length is tested first because std::equal reads as many entries from currentOrder as
    // correctOrder has and would run past the end of a shorter list.
    bool right = currentOrder.size() >= correctOrder.size() &&
                 std::equal(correctOrder.begin(), correctOrder.end(), currentOrder.begin());
    if (right) {
        // Set before the lamps light one by one, so the levers already refuse use during that run.
        // With three lamps the shutter starts about 0.3 seconds later.
        isSolved = true;
        for (size_t i = 0; i < lights.size(); ++i) {
            SetLamp(i, greenMat);
            co_await Seconds(0.1f);
        }
        StartRoutine(OpenShutter());
    } else {
        if (alertSoundClip) StartRoutine(PlayAlertSound());
        StartRoutine(RotateAlert());
        if (!isFlickering) StartRoutine(FlickerLights());
        if (!isBoomOnCooldown && boomSoundClip) StartRoutine(PlayBoomSequence());
        co_await Seconds(0.5f);
        // ResetLever does not report back to UnregisterLever, so activeLevers is not changed while
        // this loop walks it; both lists are emptied below.
        for (auto& lever : activeLevers)
            if (LeverPuzzleLever* l = lever.Get()) l->ResetLever();
        for (size_t i = 0; i < lights.size(); ++i)
            if (i < originalMaterials.size() && originalMaterials[i]) SetLamp(i, originalMaterials[i]);
    }
    currentOrder.clear();
    activeLevers.clear();
}

Routine ShutterPuzzleManager::OpenShutter() {
    SceneObject* s = shutter.Get();
    // Without a shutter there is neither movement nor sound.
    if (!s) co_return;
    Vec3 start = s->GetTransform().Position();
    Vec3 end = start + Vec3{0, shutterOpenHeight, 0};
    if (shutterOpenSound && shutterAudioSource) {
        shutterAudioSource->clip = shutterOpenSound;
        shutterAudioSource->loop = false;
        shutterAudioSource->Play();
    }
    co_await Blend(shutterOpenDuration, [this, start, end](float f) {
        if (SceneObject* o = shutter.Get()) o->GetTransform().SetPosition(Lerp(start, end, f));
    });
    // Sets the exact end height, whatever value the last blend step used.
    if (SceneObject* o = shutter.Get()) o->GetTransform().SetPosition(end);
}

Routine ShutterPuzzleManager::RotateAlert() {
    // The first turn happens in the frame of the failure; a second failure within the 5 seconds
    // runs a second spin alongside (twice as fast for the overlap).
    for (float elapsed = 0; elapsed < 5;) {
        float dt = Time::DeltaTime();
        elapsed += dt;
        // 360 degrees times the frame time makes one turn per second at any frame rate, about five
        // turns in all.
        if (SceneObject* alert = lightAlert.Get())
            alert->GetTransform().Rotate(Vec3{0, 1, 0}, 360 * dt, Space::Self);
        co_await NextFrame();
    }
}

Routine ShutterPuzzleManager::PlayAlertSound() {
    if (!alertAudioSource) co_return;
    alertAudioSource->clip = alertSoundClip;
    alertAudioSource->loop = false;
    // The previous run faded the volume to zero, so it has to be raised again before playing.
    alertAudioSource->volume = 1;
    alertAudioSource->Play();
    co_await Seconds(4);
    // Four seconds at full volume and one of fading make five, the same length as the spin in
    // RotateAlert.
    co_await Blend(1, [this](float f) { alertAudioSource->volume = 1 - f; });
    alertAudioSource->Stop();
}

Routine ShutterPuzzleManager::FlickerLights() {
    isFlickering = true;
    for (auto& light : flickerLights)
        if (Light* l = light.Get()) l->SetEnabled(false);
    co_await Seconds(1);
    for (auto& light : flickerLights) {
        // Each light blinks in its own coroutine for 0.6 seconds while the next starts after 0.2,
        // so neighbours overlap. With four lights the flag stays set for 1 + 0.8 + 3 = 4.8
        // seconds, well past the last blink.
        if (Light* l = light.Get()) StartRoutine(FlickerSingleLight(l));
        co_await Seconds(0.2f);
    }
    co_await Seconds(3);
    isFlickering = false;
}

Routine ShutterPuzzleManager::FlickerSingleLight(Light* light) {
    // Holds the light through a reference, since it may go away during the waits and is tested
    // again before each switch. The sequence ends with the light on.
    Ref<Light> ref(light);
    for (int i = 0; i < 3; ++i) {
        if (ref) ref->SetEnabled(true);
        co_await Seconds(0.1f);
        if (ref) ref->SetEnabled(false);
        co_await Seconds(0.1f);
    }
    if (ref) ref->SetEnabled(true);
}

Routine ShutterPuzzleManager::PlayBoomSequence() {
    isBoomOnCooldown = true;
    constexpr int kBooms = 4;
    constexpr float kInterval = 0.22f;
    for (int i = 0; i < kBooms; ++i) {
        Log::Info("쿵 재생: " + std::to_string(i));
        // The camera is looked up for each boom, so the sound comes from where it is at that
        // moment; without one the boom is silent but the timing stays the same.
        if (Camera* cam = Camera::Main())
            AudioSource::PlayClipAtPoint(boomSoundClip, cam->GetTransform().Position());
        co_await Seconds(kInterval);
    }
    // The four intervals have used 0.88 seconds, so this waits the other 14.12 and the cooldown
    // lasts 15 seconds from the first boom.
    co_await Seconds(15 - kInterval * kBooms);
    isBoomOnCooldown = false;
}

}  // namespace kv::game
