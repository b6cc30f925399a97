// The fixture room (fixtures/room.json) loaded through the JSON scene loader on a headless runtime
// with physics and audio wired, plus two probe components the scene uses.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/GameRegistry.h"
#include "game/player/CrosshairController.h"
#include "game/player/IInteractable.h"
#include "game/player/InputBlockerByObject.h"
#include "game/player/InteractRaycaster.h"
#include "game/player/LookAtActivator.h"
#include "game/player/LookAtText.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"
#include "tests/player/Probes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error
// here, so a wrong name shows only once the text is used.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KV_PLAYER_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One loaded scene with its systems and observers. The trigger log and the blocked flag are static
// and outlive a Room, so the constructor resets both; two Rooms alive at once would share them.
struct Room {
    static constexpr float kRest = 1.03f;  // body origin above a floor it rests on
    static constexpr float kEye = 0.6f;    // camera above the body origin

    Room() {
        // Both registrations come before the load below, because the loader makes components from
        // the type names in the JSON.
        game::RegisterAllComponents();
        RegisterProbes();
        TriggerLog().clear();
        game::PlayerControlBlocker::IsBlocked = false;
        for (const char* name : {"default aim", "interact aim"}) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetName(name);
            catalog.Add(std::move(sprite));
        }
        catalog.Add(AudioClip::Silent("Step A", 0.1));
        catalog.Add(AudioClip::Silent("Step B", 0.7));  // longer than the 0.4 s interval
        catalog.Add(AudioClip::Silent("Step C", 0.1));
        runtime.AddSystem(&physics);
        runtime.AddSystem(&audio);
        runtime.SetSceneProvider(&provider);
        provider.AddScene("Player Room", ReadFixture("room.json"), "room.json");
        runtime.SetBuildList({"Player Room"});
        // Added before the scene loads, so lines logged while loading are kept too. The line
        // arrives as a view and is copied into a string.
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        // Stores the clip's name with the frame it started in: 0 for a clip started while the
        // scene loads, 1 for one started in the first tick.
        AudioSystem::SetClipStartedListener([this](const AudioSource*, const AudioClip& clip) {
            steps.push_back({clip.Name(), frame});
        });
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which gtest
        // does not allow in a constructor. After a failed load the test body still runs.
        EXPECT_TRUE(runtime.LoadSceneNow("Player Room"));
    }
    ~Room() {
        // The listener and the sink both capture this Room, so they are taken out before its
        // members are destroyed.
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
        game::PlayerControlBlocker::IsBlocked = false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            runtime.Tick(1.0 / 60.0);
        }
    }
    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    SceneObject& Player() const { return *Find("Player"); }
    game::SimpleFirstPersonController& Controller() const {
        return *Get<game::SimpleFirstPersonController>("Player");
    }
    CharacterController& Body() const { return *Get<CharacterController>("Player"); }
    Vec3 BodyPosition() const { return Player().GetTransform().Position(); }
    Transform& CameraTransform() const { return Find("Player/Camera")->GetTransform(); }
    void Teleport(Vec3 position) {
        Player().GetTransform().SetPosition(position);
        // Gives physics the new position at once, so that a query made before the next tick finds
        // the player there.
        Physics::SyncTransforms();
    }
    // Places the player so that its eye is `distance` in front of the near face (z) of a thing
    // standing on the line z = 0 at x, facing +z, level.
    void StandBefore(float x, float faceZ, float distance) {
        Player().GetTransform().SetRotation(kIdentity);
        // With faceZ 5 and distance 2 the body stands at z = 3. The eye shares that z because the
        // camera sits straight above the body origin.
        Teleport({x, kRest, faceZ - distance});
        // The look is relative, so turning by the negative of the current pitch levels the camera:
        // a pitch of 20 is met with -20.
        Controller().ApplyLook(0, -Controller().CameraPitch());
    }
    void Aim(const std::string& path) {
        std::string error;
        // A failed aim returns from Aim() only; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(game::AimAt(*Find(path), &error)) << error;
    }
    InputState& In() { return runtime.GetInput(); }
    bool Active(const std::string& path) const { return Find(path)->ActiveSelf(); }
    game::CrosshairController& Crosshair() const { return *Get<game::CrosshairController>("Canvas/aim"); }
    std::string CrosshairSprite() const {
        Sprite* s = Get<Image>("Canvas/aim")->sprite;
        return s ? s->Name() : "";
    }
    float CrosshairScale() const { return Find("Canvas/aim")->GetTransform().LocalScale().x; }
    int Uses(const std::string& path) const { return Get<InteractProbe>(path)->uses; }
    bool TriggerLogEmpty() const { return TriggerLog().empty(); }

    struct Step {
        std::string clip;
        int frame;
    };

    // Declaration order matters: the provider takes the catalogue's address and the runtime the
    // platform's, so those two are built first and outlive their users.
    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    HeadlessPlatform platform;
    Runtime runtime{&platform};
    PhysicsSystem physics;
    AudioSystem audio;
    std::vector<std::string> logLines;
    std::vector<Step> steps;
    int logSink = 0;
    int frame = 0;  // frames ticked since the scene loaded
};

}  // namespace kv::test
