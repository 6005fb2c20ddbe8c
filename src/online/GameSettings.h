#pragma once
// The game's settings and their defaults: its servers, the native bridge, the analytics tokens,
// the loading screen, the profile and the race. Every binary that runs the game calls
// RegisterGameSettings() once at start, before the first read (more calls change nothing).

void RegisterGameSettings();
