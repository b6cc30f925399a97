// The world fixture room (fixtures/world_room.json) loaded through the JSON scene loader on a
// headless runtime with physics and audio wired and every game component registered; records the
// clips that start (with their frame) and the log lines.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/GameRegistry.h"
#include "game/player/IInteractable.h"
#include "game/player/InventoryManager.h"
#include "game/player/InventoryUIManager.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerControlBlocker.h"
#include "game/player/SimpleFirstPersonController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

// Reads a whole file from the fixture directory given by the KV_WORLD_FIXTURES macro. A file that
// cannot be opened gives an empty string and no error, so the failure shows up later, where the
// text is used.
inline std::string ReadWorldFixture(const std::string& name) {
    std::ifstream in(std::string(KV_WORLD_FIXTURES) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the room in its constructor and then lets a test tick, act and look. Keep one alive at a
// time: the clip listener and the blocked flag are static. The callbacks capture this, so the
// object must stay where it was built.
struct World {
    static constexpr float kRest = 1.03f;  // body origin above the floor it rests on
    static constexpr double kPickupSeconds = 0.5;  // length of "Pickup_Object"

    // The order matters: assets, systems and the scene text are in place, and the log sink and
    // clip listener attached, before the scene loads, so that what it logs or plays while loading
    // is recorded too.
    World() {
        game::RegisterAllComponents();
        game::PlayerControlBlocker::IsBlocked = false;
        for (const char* name : {"default aim", "interact aim"}) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetName(name);
            catalog.Add(std::move(sprite));
        }
        // Silent clips still have a length, and tests time against it: 0.5 s for this one, 0.4 s
        // for the others.
        catalog.Add(AudioClip::Silent("Pickup_Object", kPickupSeconds));
        for (const char* name : {"DoorOpen", "DoorTry", "DoorClose", "Switch", "Locker_Open_Close", "Door Trigger",
                                 "Door Metal", "SafeTry", "Keycard_Granted"})
            catalog.Add(AudioClip::Silent(name, 0.4));
        runtime.AddSystem(&physics);
        runtime.AddSystem(&audio);
        runtime.SetSceneProvider(&provider);
        provider.AddScene("World Room", ReadWorldFixture("world_room.json"), "world_room.json");
        runtime.SetBuildList({"World Room"});
        logSink = Log::AddSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        AudioSystem::SetClipStartedListener(
            [this](const AudioSource* source, const AudioClip& clip) { sounds.push_back({clip.Name(), source->Name(), frame}); });
        // An ASSERT cannot be used in a constructor because it returns, so a failed load is
        // reported and the test runs on.
        EXPECT_TRUE(runtime.LoadSceneNow("World Room"));
    }
    // Both callbacks write into this object's vectors, so they are detached before the members are
    // destroyed.
    ~World() {
        AudioSystem::SetClipStartedListener({});
        Log::RemoveSink(logSink);
        game::PlayerControlBlocker::IsBlocked = false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so a clip started in the first tick is recorded with frame
            // 1. One started between ticks carries the number of the last tick.
            ++frame;
            runtime.Tick(1.0 / 60.0);
        }
    }
    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        // Gives null both for a missing object and for a missing component; callers that
        // dereference the result rely on the path being right.
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Reads the object's own flag and ignores inactive parents. The object must exist; for one
    // that was destroyed, compare Find with nullptr instead.
    bool Active(const std::string& path) const { return Find(path)->ActiveSelf(); }
    // Calls Interact of the usable component on `path`, as the ray does on a click.
    void Use(const std::string& path) {
        // Aim and distance play no part here. A failed ASSERT leaves this function only, so the
        // calling test continues.
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        for (auto& c : o->Components())
            if (auto* usable = dynamic_cast<game::IInteractable*>(c.get())) {
                // The first usable component gets the click and the search ends there.
                usable->Interact();
                return;
            }
        FAIL() << path << " has nothing usable";
    }
    game::InventoryManager& Inventory() const { return *game::InventoryManager::Instance; }
    float Yaw(const std::string& path) const { return Find(path)->GetTransform().EulerAngles().y; }
    Quat Rotation(const std::string& path) const { return Find(path)->GetTransform().Rotation(); }
    // The type is written kv::Text because this method's own name hides it inside the struct.
    std::string Text(const std::string& path) const { return Get<kv::Text>(path)->text; }
    // Clip names started so far, optionally only those from the source on `object`.
    std::vector<std::string> Sounds(const std::string& object = "") const {
        // Matches the name of the source's object, not its path, and keeps the order in which the
        // clips started.
        std::vector<std::string> out;
        for (auto& s : sounds)
            if (object.empty() || s.object == object) out.push_back(s.clip);
        return out;
    }
    bool Logged(const std::string& line) const {
        // The whole line must match, and lines from the scene load onwards are searched.
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    long LogCount(const std::string& line) const { return std::count(logLines.begin(), logLines.end(), line); }
    // Places the player's eye `distance` in front of (−z of) the point, level, facing +z.
    void StandBefore(float x, float z, float distance) {
        SceneObject* player = Find("Player");
        player->GetTransform().SetRotation(kIdentity);
        player->GetTransform().SetPosition({x, kRest, z - distance});
        // Lets physics queries see the new place at once, without waiting for a tick.
        Physics::SyncTransforms();
        auto* controller = player->GetComponent<game::SimpleFirstPersonController>();
        // ApplyLook turns by an amount, so passing the negated pitch brings the camera back to
        // level; the yaw was reset with the body's rotation.
        controller->ApplyLook(0, -controller->CameraPitch());
    }
    void Teleport(Vec3 position) {
        // Keeps the rotation and takes y as given, which is why callers pass kRest for a player
        // standing on the floor.
        Find("Player")->GetTransform().SetPosition(position);
        Physics::SyncTransforms();
    }
    InputState& In() { return runtime.GetInput(); }

    // Names are copied, so a record stays readable after its source has been destroyed.
    struct Sound {
        std::string clip;
        std::string object;
        int frame;
    };

    // The catalog and the platform come before the provider and the runtime, which take their
    // addresses; members are constructed in this order.
    AssetCatalog catalog;
    JsonSceneProvider provider{&catalog};
    HeadlessPlatform platform;
    Runtime runtime{&platform};
    PhysicsSystem physics;
    AudioSystem audio;
    std::vector<std::string> logLines;
    std::vector<Sound> sounds;
    int logSink = 0;
    int frame = 0;  // frames ticked since the scene loaded
};

}  // namespace kv::test
