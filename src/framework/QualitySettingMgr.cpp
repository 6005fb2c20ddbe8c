/*
 * Applies the stored quality level with a target of 120 frames a second at start. While
 * GameQualityMgr has stored none, level and frame rate stay as they are; the screen is kept on in
 * both cases.
 */
#include "framework/QualitySettingMgr.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/GameQualityMgr.h"

#include <fmt/format.h>

void QualitySettingMgr::Start() {
    if (engine::PlayerPrefs::HasKey(GameQualityMgr::GameQualityKey)) {
        const int level = engine::PlayerPrefs::GetInt(GameQualityMgr::GameQualityKey);
        engine::Log::Error(fmt::format("采用上次设置质量{}", level));
        SetQuality(level);
        engine::Application::SetTargetFrameRate(120);
    }
    engine::Application::SetKeepScreenOn(true);
}

void QualitySettingMgr::SetQuality(int level) {
    engine::Quality::SetQualityLevel(level, true);
}
