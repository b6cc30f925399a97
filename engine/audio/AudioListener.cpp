#include "engine/audio/AudioListener.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

float gMasterVolume = 1;

std::vector<AudioListener*>& Registry() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

void AudioListener::Describe(Fields<AudioListener>&) {}

AudioListener::AudioListener() { Registry().push_back(this); }

AudioListener::~AudioListener() { std::erase(Registry(), this); }

void AudioListener::SetVolume(float volume) { gMasterVolume = volume >= 0 ? std::min(volume, 2.0f) : 0.0f; }

float AudioListener::Volume() { return gMasterVolume; }

AudioListener* AudioListener::Current() {
    for (AudioListener* l : Registry())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

AudioListener::Pose AudioListener::CurrentPose() {
    Pose pose;
    const Transform* t = nullptr;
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
