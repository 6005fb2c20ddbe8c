#pragma once
// SettingPanel — the settings pop-up: music volume (a slider), sound effects, vibration, the ghost
// of the best run and reduced motion (switches), the UI language (a drop-down in LocalLanguage order)
// and the race's colour vision (a drop-down in ColourVision order).
// Each change goes to the profile hub, which stores it and tells the rest of the game; the panel keeps no
// state of its own.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Dropdown;
class Slider;
} // namespace engine
class SwitchItem;

class SettingPanel : public engine::Component {
public:
    engine::Handle<engine::Slider> musicSlider;
    engine::Handle<SwitchItem> effectObj;
    engine::Handle<SwitchItem> shakeObj;
    engine::Handle<SwitchItem> ghostObj;
    engine::Handle<SwitchItem> motionObj;
    engine::Handle<engine::Dropdown> languageDropDown;
    engine::Handle<engine::Dropdown> colourDropDown;

    // The language list's options: each language by its own name, in LocalLanguage order.
    static std::vector<std::string> LanguageOptions();
    // The colour-vision list's options in the current language, in ColourVision order.
    static std::vector<std::string> ColourVisionOptions();

    void Start() override;
    void OnDestroy() override;

    void OnSliderChange(float value);
    void OnEffectChange();
    void OnShakeChange();
    void OnLanguageDropDownBtn(int index);
    void OnColourDropDownBtn(int index);
    void OnExitBtn();

private:
    engine::Routine SetSliderNextFrame();
    std::vector<engine::Connection> connections_;
};
