/*
 * Turns five frame-rate samples into a stored quality level. Start launches Measure only when no
 * level is stored yet. Measure asks RaceLike on each frame and passes the race frames to
 * FrameCalculate, which closes a sample about every half second. The fifth sample clears
 * isCountFrame, which ends the loop, and leads through SetQualityByFrame and LevelThatHolds to
 * SetQuality.
 */
#include "framework/GameQualityMgr.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

void GameQualityMgr::Start() {
    _lastTime = engine::Time::RealtimeSinceStartup();
    if (engine::PlayerPrefs::HasKey(GameQualityMgr::GameQualityKey)) {
        return;
    }
    StartRoutine(Measure());
}

engine::Routine GameQualityMgr::Measure() {
    co_await engine::Wait(1.0f);
    // Measured at the pace the game keeps afterwards, so a device's margin above 60 shows where
    // the display allows it.
    engine::Application::SetTargetFrameRate(120);
    while (isCountFrame) {
        if (RaceLike()) {
            FrameCalculate();
        } else {
            // A sample is of race frames only: it starts again with the next one.
            _frame = 0;
            _lastTime = engine::Time::RealtimeSinceStartup();
        }
        // FrameCalculate may just have taken the last sample; leaving here saves waiting for one
        // more frame.
        if (!isCountFrame) {
            break;
        }
        co_await engine::NextFrame();
    }
}

bool GameQualityMgr::RaceLike() {
    const double now = engine::Time::RealtimeSinceStartup();
    if (node().engine().cameras().empty()) {
        // One frame without a camera starts the settling time over.
        cameraSince_ = -1.0;
        return false;
    }
    if (cameraSince_ < 0.0) {
        cameraSince_ = now;
    }
    return now - cameraSince_ >= kSettleSeconds;
}

void GameQualityMgr::FrameCalculate() {
    ++_frame;
    const double now = engine::Time::RealtimeSinceStartup();
    if (now - _lastTime < _timeInterval) {
        return;
    }
    const auto elapsed = static_cast<float>(now - _lastTime);
    _frameDeltaTime = elapsed / static_cast<float>(_frame);
    // 45 frames over 0.5 s give 90.
    _Fps = static_cast<float>(_frame) / elapsed;
    _lastTime = now;
    _frame = 0;
    if (frameList.size() > 4) {
        return;
    }
    frameList.push_back(_Fps);
    if (frameList.size() == 5) {
        isCountFrame = false;
        // Read before SetQualityByFrame changes the level, because the samples belong to this one.
        measuredLevel_ = engine::Quality::QualityLevel();
        SetQualityByFrame();
    }
}

float GameQualityMgr::LevelCost(int level) {
    // CPU time of a race frame at 540 x 960 on two cores under a software GL, level by level,
    // over level 4's.
    constexpr std::array<float, 7> kCost = {0.42f, 0.46f, 0.58f, 0.66f, 1.0f, 1.8f, 1.85f};
    return kCost[static_cast<size_t>(std::clamp(level, 0, 6))];
}

int GameQualityMgr::LevelThatHolds(float average, int measured) {
    int level = 1;
    // Goes from the richest level down. An average of 60 measured at level 4 predicts 32 at level
    // 6, 33 at 5, 60 at 4 and 91 at 3, so the loop picks 3; the check below then raises it to 4,
    // since 60 is at least kHeldRate.
    for (int k = 6; k >= 1; --k) {
        if (average * LevelCost(measured) / LevelCost(k) >= kHoldRate) {
            level = k;
            break;
        }
    }
    if (average >= kHeldRate) {
        level = std::max(level, std::clamp(measured, 1, 6));
    }
    return level;
}

void GameQualityMgr::SetQualityByFrame() {
    float sum = 0;
    for (float sample : frameList) {
        sum += sample;
    }
    const float average = sum / 5.0f;
    engine::Log::Error(fmt::format("平均帧率为：{}", average));
    const int level = LevelThatHolds(average, measuredLevel_);
    engine::Log::Error(fmt::format("采用质量{}", level));
    SetQuality(level);
}

void GameQualityMgr::SetQuality(int level) {
    engine::Quality::SetQualityLevel(level, true);
    engine::Application::SetTargetFrameRate(120);
    engine::PlayerPrefs::SetInt(GameQualityMgr::GameQualityKey, level);
    engine::PlayerPrefs::Flush();
}
