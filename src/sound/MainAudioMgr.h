#pragma once
// The main screen's audio manager: its effects by AudioIndex and the scene's own music track.

#include "sound/BaseAudioMgr.h"

class MainAudioMgr : public BaseAudioMgr {
public:
    enum AudioIndex {
        BoxOut = 0,
        BtnClick = 1,
        GetItem = 2,
        WheelRoll = 3,
        WheelStop = 4,
    };
};
