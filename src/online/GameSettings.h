#pragma once
// The game's settings and their defaults: its servers, the native bridge, the analytics tokens,
// the loading screen, the profile and the race. Every binary that runs the game calls
// RegisterGameSettings() once at start, before the first read (more calls change nothing).

#include <vector>

#include "engine/Settings.h"

// The table itself, in the order Describe lists it.
std::vector<engine::SettingDefault> GameSettingDefaults();
void RegisterGameSettings();
