// The engine's process-wide facts: the few values kept in statics rather than in a Runtime or a
// scene, so that they outlive both. They are listed here, and ResetProcessState() puts every one
// back to its value at program start:
//
//   Random's sequence                 the start seed (Random::kStartSeed)
//   the master volume                 1 (AudioListener::SetVolume)
//   the clip-started observer         none (AudioSystem::SetClipStartedListener)
//   queries hitting triggers          no (Physics::queriesHitTriggers)
//   gravity                           Physics::kStartGravity (Physics::gravity)
//   the log's lowest level            Debug (Log::SetMinimumLevel)
//   the log's topics                  every one (Log::ShowOnlyTopics)
//   the development view              off, nothing recorded (DebugDraw)
//   the player's brightness           RenderSystem::kBrightnessDefault (RenderSystem::SetBrightness)
//
// Not reset, because they clear themselves or are meant to last: log sinks (each owner removes its
// own), the lists components keep of their live instances (InstanceList, the enabled canvases, the
// selected interface object: they follow the objects' lifetimes), and what is registered once per
// program (component types, asset loaders, the global asset catalog's content).
//
// The clock, the time scale and the cursor belong to a Runtime and start afresh with each one.
#pragma once

namespace kv {

void ResetProcessState();

}  // namespace kv
