// A headless runtime with the audio system wired in and a catalog of silent clips made to measure.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#include <string>

namespace kv::test {

struct AudioWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    // With `load` false the scene is loaded by the test, after it has made the clips it names.
    explicit AudioWorld(const std::string& sceneJson = R"({"name": "S", "objects": []})", bool load = true) {
        RegisterAudioComponents();
        AudioListener::SetVolume(1);
        runtime.AddSystem(&audio);
        runtime.SetSceneProvider(&provider);
        provider.AddScene("S", sceneJson, "S.json");
        runtime.SetBuildList({"S"});
        if (load) runtime.LoadSceneNow("S");
    }
    ~AudioWorld() { AudioSystem::SetClipStartedListener({}); }

    AudioClip* Clip(const std::string& name, double seconds) {
        if (auto* c = catalog.Find<AudioClip>(name)) return c;
        return catalog.Add(AudioClip::Silent(name, seconds));
    }
    AudioSource* Source(const std::string& name = "Source", Vec3 position = Vec3{0}) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }

    AssetCatalog catalog;
    HeadlessPlatform platform;
    JsonSceneProvider provider{&catalog};
    Runtime runtime{&platform};
    AudioSystem audio;
};

}  // namespace kv::test
