// The fixture room (fixtures/room.json) on the game fixture's bare runtime with physics and audio,
// plus two probe components the scene uses.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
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
#include "tests/support/GameFixture.h"

#include <string>

namespace kv::test {

// The loaded room with shortcuts to the objects tests ask for most. The shortcuts look objects up
// by scene path on each call and dereference the result unchecked, so a path must exist in the
// current scene.
struct Room : GameFixture {
    static constexpr float kEye = 0.6f;  // camera above the body origin

    // Order matters: the probes, sprites and clips are registered before the scene that uses them
    // is loaded.
    Room() : GameFixture(Bare{}) {
        RegisterProbes();
        // The log is a function-level static that outlives a Room, so entries of an earlier test
        // in the same process would otherwise show up here.
        TriggerLog().clear();
        for (const char* name : {"default aim", "interact aim"}) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetName(name);
            catalog.Add(std::move(sprite));
        }
        // The 0.1 s clips end well inside the step interval, so Step B is the one that can delay
        // its successor.
        catalog.Add(AudioClip::Silent("Step A", 0.1));
        catalog.Add(AudioClip::Silent("Step B", 0.7));  // longer than the 0.4 s interval
        catalog.Add(AudioClip::Silent("Step C", 0.1));
        provider.AddScene("Player Room", ReadFixture(KV_PLAYER_FIXTURES, "room.json"), "room.json");
        runtime.SetBuildList({"Player Room"});
        // EXPECT because a constructor cannot use ASSERT, which returns from the function.
        EXPECT_TRUE(runtime.LoadSceneNow("Player Room"));
    }

    SceneObject& Player() const { return *Find("Player"); }
    game::SimpleFirstPersonController& Controller() const { return *Get<game::SimpleFirstPersonController>("Player"); }
    CharacterController& Body() const { return *Get<CharacterController>("Player"); }
    Vec3 BodyPosition() const { return Player().GetTransform().Position(); }
    Transform& CameraTransform() const { return Find("Player/Camera")->GetTransform(); }
    // A failed ASSERT leaves just this helper; the calling test runs on with the look it had.
    void Aim(const std::string& path) {
        std::string error;
        ASSERT_TRUE(game::AimAt(*Find(path), &error)) << error;
    }
    game::CrosshairController& Crosshair() const { return *Get<game::CrosshairController>("Canvas/aim"); }
    // A missing sprite reads as an empty name, so a comparison fails with a message instead of
    // crashing.
    std::string CrosshairSprite() const {
        Sprite* s = Get<Image>("Canvas/aim")->sprite;
        return s ? s->Name() : "";
    }
    float CrosshairScale() const { return Find("Canvas/aim")->GetTransform().LocalScale().x; }
    // Works for objects that carry an InteractProbe, whose Interact() does the counting.
    int Uses(const std::string& path) const { return Get<InteractProbe>(path)->uses; }
    bool TriggerLogEmpty() const { return TriggerLog().empty(); }
};

}  // namespace kv::test
