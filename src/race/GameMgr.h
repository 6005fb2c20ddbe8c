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
    // The road the shop marks as in use (`usingRoadSkinID`), unless the setting "race.theme" names
    // a theme (1 to 5) for a designer or a screenshot. A setting other than 0 that names no theme, or
    // a road in use that is no theme, is left aside with a warning unless `warn` is false; with no
    // road to race the stadium (the free road) is raced.
    static int RaceTheme(bool warn = true);
    // The profile's level, put back into 1..maxLevelID (and stored so) with a warning when the
    // store held something else.
    static int RaceLevel(UserManager& hub);
};
