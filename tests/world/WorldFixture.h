// The world fixture room (fixtures/world_room.json) on the game fixture's bare runtime with physics
// and audio, with the sprites and silent clips the room names.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/player/IInteractable.h"
#include "game/player/InventoryManager.h"
#include "game/player/InventoryUIManager.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"
#include "tests/support/GameFixture.h"

#include <algorithm>

#include <string>
#include <vector>

namespace kv::test {

// Loads the room on construction but calls no Frames itself, so tests run a first frame before
// they look at anything.
struct World : GameFixture {
    // 30 frames at 60 a second; the pickup tests count frames against it, so a change here must be
    // followed there.
    static constexpr double kPickupSeconds = 0.5;  // length of "Pickup_Object"

    // Order matters: the sprites and clips the room names go into the catalog, and the scene into
    // the provider, before the load asks for them.
    World() : GameFixture(Bare{}) {
        for (const char* name : {"default aim", "interact aim"}) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetName(name);
            catalog.Add(std::move(sprite));
        }
        catalog.Add(AudioClip::Silent("Pickup_Object", kPickupSeconds));
        // 0.4 s is 24 frames, which the sliding door test relies on to tell a playing clip from a
        // finished one.
        for (const char* name : {"DoorOpen", "DoorTry", "DoorClose", "Switch", "Locker_Open_Close", "Door Trigger",
                                 "Door Metal", "SafeTry", "Keycard_Granted"})
            catalog.Add(AudioClip::Silent(name, 0.4));
        provider.AddScene("World Room", ReadFixture(KV_WORLD_FIXTURES, "world_room.json"), "world_room.json");
        runtime.SetBuildList({"World Room"});
        // EXPECT rather than ASSERT, because a constructor cannot use gtest's fatal checks.
        EXPECT_TRUE(runtime.LoadSceneNow("World Room"));
    }

    // Needs a live manager, so call it only while a scene that has one is loaded.
    game::InventoryManager& Inventory() const { return *game::InventoryManager::Instance; }
    // Like the two helpers below, it expects the path to exist.
    float Yaw(const std::string& path) const { return Find(path)->GetTransform().EulerAngles().y; }
    Quat Rotation(const std::string& path) const { return Find(path)->GetTransform().Rotation(); }
    std::string Text(const std::string& path) const { return Get<kv::Text>(path)->text; }
    // Clip names started so far, optionally only those from the source on `object`.
    std::vector<std::string> Sounds(const std::string& object = "") const {
        std::vector<std::string> out;
        // Compares the object's name, not its path: "hand light", not "Player/Camera/hand light".
        for (auto& s : sounds)
            if (object.empty() || s.object == object) out.push_back(s.clip);
        return out;
    }
};

}  // namespace kv::test
