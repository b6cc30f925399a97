// Registers every component class of the game with the engine, so that scene data can name them.
#pragma once

namespace kv::game {

// Every component a scene of the game can name: the engine's (physics, render, text, interface,
// audio, timeline) and the game's. The one list for the host and for test worlds. Idempotent.
void RegisterAllComponents();

// The game's own components only. Idempotent; call once before loading scenes.
void RegisterGameComponents();

// One per subsystem folder, each defined in that folder.
void RegisterFlowComponents();
void RegisterPlayerComponents();
void RegisterWorldComponents();
void RegisterPuzzleComponents();
void RegisterPresentationComponents();  // text effects and interface widgets
void RegisterAtmosphereComponents();    // the demon, lights, ambient motion, trigger sounds
void RegisterLevelComponents();         // the building's shells and the maze, built from compact data

}  // namespace kv::game
