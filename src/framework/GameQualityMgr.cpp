#include "framework/GameQualityMgr.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"

#include <fmt/format.h>

void GameQualityMgr::Start() {
    _lastTime = engine::Time::RealtimeSinceStartup();
    if (engine::PlayerPrefs::HasKey(GameQualityMgr::GameQualityKey)) {
        return;
    }
    StartRoutine(Measure());
}

engine::Routine GameQualityMgr::Measure() {
    co_await engine::Wait(1.0f);
    while (isCountFrame) {
        FrameCalculate();
        if (!isCountFrame) {
            break;
        }
        co_await engine::NextFrame();
    }
}

void GameQualityMgr::FrameCalculate() {
    ++_frame;
    const double now = engine::Time::RealtimeSinceStartup();
    if (now - _lastTime < _timeInterval) {
        return;
    }
    const auto elapsed = static_cast<float>(now - _lastTime);
    _frameDeltaTime = elapsed / static_cast<float>(_frame);
    _Fps = static_cast<float>(_frame) / elapsed;
    _lastTime = now;
    _frame = 0;
    if (frameList.size() > 4) {
        return;
    }
    frameList.push_back(_Fps);
    if (frameList.size() == 5) {
        isCountFrame = false;
        SetQualityByFrame();
    }
}

int GameQualityMgr::LevelForFrameRate(float average) {
    if (average < 40) {
        return 1;
    }
    if (average < 44) {
        return 2;
    }
    if (average < 48) {
        return 3;
    }
    if (average < 51) {
        return 4;
    }
    if (average < 55) {
        return 5;
    }
    return 6;
}

void GameQualityMgr::SetQualityByFrame() {
    float sum = 0;
    for (float sample : frameList) {
        sum += sample;
    }
    const float average = sum / 5.0f;
    engine::Log::Error(fmt::format("平均帧率为：{}", average));
    const int level = LevelForFrameRate(average);
    engine::Log::Error(fmt::format("采用质量{}", level));
    SetQuality(level);
}

void GameQualityMgr::SetQuality(int level) {
    engine::Quality::SetQualityLevel(level, true);
    engine::Application::SetTargetFrameRate(120);
    engine::PlayerPrefs::SetInt(GameQualityMgr::GameQualityKey, level);
    engine::PlayerPrefs::Flush();
}
