/*
 * Keeps the listeners in a list that each one joins on construction and leaves on destruction, and
 * works out from it where sound is heard. The master volume lives outside them, so it outlasts
 * every listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/InstanceList.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

float gMasterVolume = 1;

}  // namespace

void AudioListener::Describe(Fields<AudioListener>&) {}

AudioListener::AudioListener() { InstanceList<AudioListener>().push_back(this); }

AudioListener::~AudioListener() { std::erase(InstanceList<AudioListener>(), this); }

void AudioListener::SetVolume(float volume) { gMasterVolume = volume >= 0 ? std::min(volume, 2.0f) : 0.0f; }

float AudioListener::Volume() { return gMasterVolume; }

AudioListener* AudioListener::Current() {
    for (AudioListener* l : InstanceList<AudioListener>())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

AudioListener::Pose AudioListener::CurrentPose() {
    Pose pose;
    const Transform* t = nullptr;
    // The tagged camera is looked up only when no listener is active and a runtime exists. If
    // neither is found, t stays null and the pose keeps its defaults.
    if (AudioListener* l = Current()) t = &l->GetTransform();
    else if (Runtime::HasCurrent())
        if (SceneObject* camera = SceneObject::FindWithTag("MainCamera")) t = &camera->GetTransform();
    if (t) {
        pose.position = t->Position();
        pose.rotation = t->Rotation();
    }
    return pose;
}

}  // namespace kv
