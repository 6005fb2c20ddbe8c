/*
 * Gathers stateless helpers for number texts, local dates, node removal, the language choice and
 * pointer hits. The language functions build on each other: GetUseLanguage reads the stored choice
 * and, when there is none, asks GetLocalLanguage and saves the answer through SetUseLanguage.
 */
#include "framework/CommonFunc.h"

#include "engine/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <ctime>
#include <fmt/format.h>

int CommonFunc::GetNearInt(float v) {
    const int whole = static_cast<int>(std::floor(v));
    // Only the first decimal digit counts: 2.46 gives 24, digit 4, and stays 2; 2.5 gives 25,
    // digit 5, and becomes 3.
    const int firstDecimal = static_cast<int>(std::floor(10.0f * v)) % 10;
    return firstDecimal > 4 ? whole + 1 : whole;
}

std::string CommonFunc::GetNumShowStr(int64_t num) {
    if (num > 1000000) {
        return fmt::format("{:.1f}M", static_cast<double>(num) / 1000000.0);
    }
    if (num > 1000) {
        return fmt::format("{:.1f}K", static_cast<double>(num) / 1000.0);
    }
    return std::to_string(num);
}

FrameWork::DateTime CommonFunc::ConvertLongToDateTime(int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t CommonFunc::ConvertDateTimeToLong(const FrameWork::DateTime& date) {
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = date.hour;
    local.tm_min = date.minute;
    local.tm_sec = date.second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

void CommonFunc::ClearChildren(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Going backwards, the removal of a child does not shift the indices still to be visited.
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        engine::DestroyImmediate(node->GetChild(i));
    }
}

void CommonFunc::Destroy(engine::Node* node) {
    engine::DestroyImmediate(node);
}

void CommonFunc::SetUseLanguage(LocalLanguage lan) {
    engine::PlayerPrefs::SetInt(UseLanguage, static_cast<int>(lan));
    engine::PlayerPrefs::Flush();
}

LocalLanguage CommonFunc::GetUseLanguage() {
    // Only 0, 1 and 2 are ever written; anything else (or a value of another kind) counts as absent.
    const int stored = engine::PlayerPrefs::GetInt(UseLanguage, -1);
    // The default of -1 fails this range check, so a missing value and an unknown one take the
    // same path.
    if (stored >= 0 && stored < kLocalLanguageCount) {
        return static_cast<LocalLanguage>(stored);
    }
    // Saved at once, so a later change of the device's language does not alter the choice.
    const LocalLanguage lan = GetLocalLanguage();
    SetUseLanguage(lan);
    return lan;
}

LocalLanguage CommonFunc::GetLocalLanguage() {
    switch (engine::Device::Global().SystemLanguage()) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
        return LocalLanguage::Chinese;
    case engine::SystemLanguage::Japanese:
        return LocalLanguage::Japanese;
    default:
        return LocalLanguage::English;
    }
}

engine::Node* CommonFunc::ClickUiObj() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (events == nullptr) {
        return nullptr;
    }
    // A press is the UI's when it went down over the UI, even if the element it pressed is gone now.
    if (engine::Input::GetMouseButtonDown(0)) {
        // On the frame of the press its recorded owner is used; on other frames the element now
        // under the pointer is looked up.
        return events->PressOwner();
    }
    return events->ElementUnderPointer();
}
