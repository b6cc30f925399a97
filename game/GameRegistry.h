// Registers every component class of the game with the engine, so that scene data can name them.
#pragma once

namespace kv::game {

// Idempotent; call once before loading scenes.
void RegisterGameComponents();

// One per subsystem folder, each defined in that folder.
void RegisterFlowComponents();
void RegisterPlayerComponents();
void RegisterPuzzleComponents();
void RegisterPresentationComponents();

}  // namespace kv::game
