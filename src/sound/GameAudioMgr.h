#pragma once
// The race's audio manager: its effects by AudioIndex, and one music track per race, taking the
// next track of musicArray each race (wrapping) through the stored "GameMusicIndex".

#include <string>
#include <vector>

#include "sound/BaseAudioMgr.h"

class GameAudioMgr : public BaseAudioMgr {
public:
    enum AudioIndex {
        AddSpeed = 0,
        GotGold = 1,
        ProtectProp = 2,
        Die = 3,
        DampJump = 4,
        LevelSuccess = 5,
        WatchAd2Gold = 6,
        ShowPanel = 7,
        BtnClick = 8,
        ShootBall = 9,
        GotScoreItem = 10,
    };
    static constexpr const char* GameMusicIndex = "GameMusicIndex";

    std::vector<std::string> musicArray;

    void PlayBgMusic() override;
};
