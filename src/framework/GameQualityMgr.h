#pragma once
// GameQualityMgr — on the first run, measures how fast the device draws a race (five half-second
// samples of frames drawn through a camera, once a camera has drawn for two seconds, so neither
// the start-up nor a menu counts) at the level in force, and picks the richest of the levels 1 to
// 6 that holds 60 frames a second with a margin (LevelThatHolds); the choice is stored under
// "GameQuality" and never measured again. QualitySettingMgr applies it later.

#include <vector>

#include "engine/core/Component.h"

class GameQualityMgr : public engine::Component {
public:
    // The stored choice, written straight to the store (the profile's LocalKeys names it too).
    static constexpr const char* GameQualityKey = "GameQuality";
    static constexpr float _timeInterval = 0.5f;
    // How long a camera draws before its frames count (the race's loading and first textures).
    static constexpr double kSettleSeconds = 2.0;
    // The frame rate a chosen level is expected to hold, with its margin.
    static constexpr float kHoldRate = 66.0f;
    // A measured rate this close to 60 is held at a display's pace: the level measured holds.
    static constexpr float kHeldRate = 57.0f;

    int _frame = 0;
    double _lastTime = 0;
    float _frameDeltaTime = 0;
    float _Fps = 0;
    std::vector<float> frameList;
    bool isCountFrame = true;

    void Start() override;
    // Sets the level, a 120 frames-per-second target, and stores the level at once.
    void SetQuality(int level);
    // The richest level (1 to 6) at which a device that drew `average` frames a second at
    // `measured` would still draw kHoldRate, by each level's cost relative to the others
    // (LevelCost); at least `measured` itself where the average shows it holds 60 (a display's
    // pace hides any margin above that), and 1 where nothing holds.
    static int LevelThatHolds(float average, int measured);
    // What a race frame costs at a level, relative to level 4 (measured: docs/render.md).
    static float LevelCost(int level);

private:
    // Whether this frame is a race-like one: drawn through a camera that has drawn for a while.
    bool RaceLike();
    double cameraSince_ = -1.0;
    int measuredLevel_ = 4;
    engine::Routine Measure();
    void FrameCalculate();
    void SetQualityByFrame();
};
