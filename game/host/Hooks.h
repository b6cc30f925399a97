// What the headless runner asks of systems it does not own: clicking an interface element by
// path, aiming the player at an object, and hearing which clips start.
#pragma once

#include "game/host/GameHost.h"

#include <functional>
#include <string>

namespace kv::game {

// Presses and releases the pointer on the element's centre through the interface's event code.
bool ClickPath(GameHost& host, const std::string& path, std::string* error);
// Turns the player's body and camera to look at the centre of the object's collider.
bool AimAtPath(GameHost& host, const std::string& path, std::string* error);
// Calls `observer` with the clip name and the source object's path whenever a clip starts.
void ObserveSounds(GameHost& host, std::function<void(const std::string& clip, const std::string& source)> observer);

}  // namespace kv::game
