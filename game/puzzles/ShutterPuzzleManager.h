// The lever sequence of the shutter: levers report when they finish turning on or off, the lamps
// show the longest right beginning of the sequence in green, and once as many levers are on as the
// sequence is long it is judged. The right order lights the lamps one by one and raises the
// shutter; a wrong one sets off the alarm (siren, spinning warning lamp, flickering lights, a burst
// of booms) and half a second later snaps every lever off and puts the lamps back to rest.
//
// One per scene, reached through Instance (set in Awake; the last to wake wins). The alarm effects
// guard themselves: the flicker never restarts while it runs, and a boom burst holds off the next
// one for 15 seconds from its first boom.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class AudioClip;
class AudioSource;
class Light;
class Material;
}  // namespace kv

namespace kv::game {

class LeverPuzzleLever;

class ShutterPuzzleManager : public Component {
  public:
    static Ref<ShutterPuzzleManager> Instance;  // null when none is alive

    // ----- Sequence
    std::vector<int> correctOrder{4, 2, 3, 1};  // lever indices in the order they must come on
    // ----- Indicator lamps (lamp i shows position i of the sequence; each carries a MeshRenderer)
    std::vector<ObjectRef> lights;
    Material* redMat = nullptr;    // wrong or not yet filled
    Material* greenMat = nullptr;  // right so far
    std::vector<Material*>
        originalMaterials;  // resting look; taken from the lamps at Start unless one per lamp
    // ----- Shutter
    ObjectRef shutter;
    float shutterOpenHeight = 4;    // world units, straight up
    float shutterOpenDuration = 3;  // seconds
    AudioClip* shutterOpenSound = nullptr;
    // ----- Alarm
    ObjectRef lightAlert;                 // the warning lamp, spun about its own Y axis
    AudioClip* alertSoundClip = nullptr;  // the siren
    std::vector<Ref<Light>> flickerLights;
    AudioClip* boomSoundClip = nullptr;

    static void Describe(Fields<ShutterPuzzleManager>& f);

    bool IsSolved() const { return isSolved; }
    const std::vector<int>& CurrentOrder() const { return currentOrder; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A lever finished turning on (Register) or off (Unregister). Both do nothing once solved.
    void RegisterLever(int index, LeverPuzzleLever* lever);
    void UnregisterLever(int index, LeverPuzzleLever* lever);
    void UpdateLightFeedback();

    Routine ValidateSequence();
    Routine OpenShutter();
    Routine RotateAlert();
    Routine PlayAlertSound();
    Routine FlickerLights();
    Routine FlickerSingleLight(Light* light);
    Routine PlayBoomSequence();

  private:
    void SetLamp(size_t index, Material* material);

    std::vector<int> currentOrder;                    // indices of the levers that are on, in order
    std::vector<Ref<LeverPuzzleLever>> activeLevers;  // the same levers, same order
    AudioSource* shutterAudioSource = nullptr;        // added to the shutter at Start
    AudioSource* alertAudioSource = nullptr;          // added to the warning lamp at Start
    bool isFlickering = false;
    bool isBoomOnCooldown = false;
    bool isSolved = false;  // never cleared
};

}  // namespace kv::game
