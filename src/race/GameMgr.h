#pragma once
// GameMgr — the race scene's entry point: it starts the level when the scene starts and holds the
// one reference to the player ball through which every other part reaches the player.

#include "engine/Handle.h"
#include "engine/core/Component.h"

class PlayerBall;
class UserManager;

class GameMgr : public engine::Component {
public:
    static engine::Handle<GameMgr> Ins;

    engine::Handle<PlayerBall> player;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the profile's level on theme `RaceTheme()` with the profile's ball skin and country.
    void StartGame();
    // The setting "race.theme" (4 unless a designer set another); outside 1 to 5 it is 4, with a
    // warning unless `warn` is false.
    static int RaceTheme(bool warn = true);
    // The profile's level, put back into 1..maxLevelID (and stored so) with a warning when the
    // store held something else.
    static int RaceLevel(UserManager& hub);
};
