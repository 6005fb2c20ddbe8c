#pragma once
// GameQualityMgr — on the first run, measures how fast the device draws (five half-second samples
// after a one-second wait) and picks one of the quality levels 1 to 6 from the average; the choice
// is stored under "GameQuality" and never measured again. QualitySettingMgr applies it later.

#include <vector>

#include "engine/core/Component.h"

class GameQualityMgr : public engine::Component {
public:
    // The stored choice, written straight to the store (the profile's LocalKeys names it too).
    static constexpr const char* GameQualityKey = "GameQuality";
    static constexpr float _timeInterval = 0.5f;

    int _frame = 0;
    double _lastTime = 0;
    float _frameDeltaTime = 0;
    float _Fps = 0;
    std::vector<float> frameList;
    bool isCountFrame = true;

    void Start() override;
    // Sets the level, a 120 frames-per-second target, and stores the level at once.
    void SetQuality(int level);
    // The level an average frame rate earns.
    static int LevelForFrameRate(float average);

private:
    engine::Routine Measure();
    void FrameCalculate();
    void SetQualityByFrame();
};
