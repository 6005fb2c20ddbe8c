#pragma once
// The game's sound effects, each layered from a transient (the first few milliseconds that say
// "hit" or "tick"), a body (the pitched or noisy sound itself) and a tail (its ring and room).

#include <string>
#include <vector>

#include "Synth.h"

namespace sound {

// How loud an effect is made, by what it does (docs/sound.md has the table).
enum class Role { Interface, Pickup, Action, Impact, Celebration };

struct Effect {
    std::string name; // the file name without extension ("Coin")
    Role role = Role::Action;
    bool mono = true; // centred; stereo where the sound moves or spreads
    Stereo sound;
};

std::vector<Effect> MakeEffects();

// The loudest 400 ms each role aims at, LUFS.
double RoleTarget(Role role);
const char* RoleName(Role role);

} // namespace sound
