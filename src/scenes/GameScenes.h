#pragma once
// Registers every scene builder and template the game loads by name. The game and the tools call
// it once before loading their first scene.

void RegisterGameScenes();
