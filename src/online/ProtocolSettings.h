#pragma once
// The settings of the game server's signing, which the game and the reference game server share:
// the prefix every signed request starts from (a secret) and the sign's name. Header only, so the
// server reads the same defaults without linking the game.

#include <vector>

#include "engine/Settings.h"

inline std::vector<engine::SettingDefault> SigningSettingDefaults() {
    using T = engine::SettingType;
    return {
        // The signature prefix: a development value; real servers get theirs from a settings file.
        {"gameServer.signForward", T::String, "rollway-dev-", true},
        {"gameServer.sign", T::String, "sign"},
    };
}
