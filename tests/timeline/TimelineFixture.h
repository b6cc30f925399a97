// A headless runtime with the audio and timeline systems, a scene from JSON and its clips.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/timeline/Timeline.h"

#include <string>
#include <vector>

namespace kv::test {

// Runs a JSON scene for a counted number of fixed 1/60 s ticks and logs clip starts for tests to
// compare. The listener is set on AudioSystem itself, not on the audio member, so keep one world
// alive at a time.
struct TimelineWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    TimelineWorld() {
        RegisterAudioComponents();
        RegisterTimelineComponents();
        runtime.AddSystem(&audio);
        runtime.AddSystem(&timelines);
        runtime.SetSceneProvider(&provider);
        AudioSystem::SetClipStartedListener([this](const AudioSource* s, const AudioClip& c) {
            started.push_back(s->Object().Path() + " " + c.Name());
        });
    }
    // The listener holds a pointer to this world, so an empty one replaces it before the started
    // list is destroyed.
    ~TimelineWorld() { AudioSystem::SetClipStartedListener({}); }

    // A name already in the catalog gives back the clip as first made, and the new length is
    // ignored.
    AudioClip* Clip(const std::string& name, double seconds) {
        if (auto* c = catalog.Find<AudioClip>(name)) return c;
        return catalog.Add(AudioClip::Silent(name, seconds));
    }
    bool Load(const std::string& sceneJson) {
        provider.AddScene("S", sceneJson, "S.json");
        runtime.SetBuildList({"S"});
        return runtime.LoadSceneNow("S");
    }
    SceneObject* Find(const std::string& path) { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }

    // Declared before the provider that takes its address, as platform is before runtime, because
    // members are constructed in this order.
    AssetCatalog catalog;
    HeadlessPlatform platform;
    JsonSceneProvider provider{&catalog};
    Runtime runtime{&platform};
    AudioSystem audio;
    TimelineSystem timelines;
    std::vector<std::string> started;  // "object path clip name" for every clip started
};

}  // namespace kv::test
