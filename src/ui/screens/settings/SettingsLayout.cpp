#include "ui/screens/settings/SettingsLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sound/BtnClickAudio.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/settings/SettingPanel.h"
#include "ui/screens/settings/SwitchItem.h"
#include "ui/screens/settings/SwitchLanguageItem.h"

using namespace uiparts;

using uikit::colour::Hex;

// A row of the card: its word on the left; controls go at x from the row's middle.
engine::Node* SettingRow(engine::Node& card, const char* name, float y, int wordId) {
    engine::RectTransform* row = uikit::Element(&card, name, {760, 110}, {0, y});
    engine::RectTransform* word = uikit::Element(&row->node(), "Word", {360, 110});
    uikit::Pin(word, {0, 0.5f}, {0, 0});
    uikit::Label(&word->node(), wordId, uikit::style::Row(Hex(uikit::colour::kNavy)));
    return &row->node();
}

// A switch: the groove that takes the press, the green "on" artwork over it, a knob that slides
// (right when on), and the ON / OFF label just left of it; the switch ends on the rows' right
// edge like the slider and the language list.
SwitchItem* SettingSwitch(engine::Node& row) {
    engine::RectTransform* track = uikit::Element(&row, "Switch", {152, 76}, {304, 0});
    track->node().AddComponent<engine::Image>("UI/Common/switch_off")->type = engine::Image::Type::Sliced;
    auto* on = Fill(track->node(), "On")->node().AddComponent<engine::Image>("UI/Common/switch_on");
    on->type = engine::Image::Type::Sliced;
    on->raycastTarget = false;
    auto* sw = track->node().AddComponent<SwitchItem>();
    sw->switchBtn = track->node().AddComponent<engine::Button>();
    track->node().AddComponent<BtnClickAudio>();
    engine::RectTransform* knob = uikit::Element(&track->node(), "Knob", {76, 80}, {38, 0});
    knob->node().AddComponent<engine::Image>("UI/Common/knob")->raycastTarget = false;
    sw->switchSlider = &knob->node();
    sw->onGraphic = on;
    // Off is to the left of on here.
    sw->moveX = -76.0f;
    engine::RectTransform* status = uikit::Element(&row, "Status", {140, 76}, {140, 0});
    sw->statusText =
        uikit::Label(&status->node(), 0, uikit::style::Caption(Hex(uikit::colour::kMuted)), "ON");
    sw->statusText->alignment = engine::TextAnchor::MiddleRight;
    return sw;
}

// A list in a row: the chosen option in a box that ends on the rows' right edge; the open list
// shows the chosen option green.
engine::Dropdown* SettingList(engine::Node& row, std::vector<std::string> options) {
    engine::RectTransform* boxRt = uikit::Element(&row, "Dropdown", {400, 96}, {180, 0});
    auto* box = boxRt->node().AddComponent<engine::Image>("UI/Common/slider_track");
    box->type = engine::Image::Type::Sliced;
    auto* list = box->node().AddComponent<engine::Dropdown>();
    list->options = std::move(options);
    list->itemHeight = 90.0f;
    list->itemFontSize = uikit::type::kBody;
    list->captionText =
        uikit::Label(&box->node(), 0, uikit::style::Row(Hex(uikit::colour::kNavy)), list->options[0]);
    list->captionText->alignment = engine::TextAnchor::MiddleCenter;
    list->itemCreated = [h = engine::Handle<engine::Dropdown>(list)](engine::Node& item, int index) {
        auto* toggle = item.AddComponent<engine::Toggle>();
        toggle->interactable = false;
        toggle->SetIsOn(h && h->value() == index, false);
        auto* entry = item.AddComponent<SwitchLanguageItem>();
        entry->itemToggle = toggle;
        entry->selectedColor = Hex(uikit::colour::kGo);
        entry->unSelectColor = Hex(uikit::colour::kNavy);
        if (engine::Node* label = item.Find("Label")) {
            entry->contentText = label->GetComponent<engine::Text>();
        }
    };
    return list;
}

void BuildSettingPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* panel = root.AddComponent<SettingPanel>();

    // A press on the card stays on the card (a press beside it reaches the background and closes).
    engine::Image* card = uikit::Card(
        root, {.size = {uikit::kPopupWidth, 1140}, .title = uikit::kWordSettings, .fillRoot = false});

    // Music volume.
    engine::Node* music = SettingRow(card->node(), "Music", 370, uikit::kWordMusic);
    panel->musicSlider = uikit::MakeSlider(music, 400, 0.5f, {180, 0});

    panel->effectObj = SettingSwitch(*SettingRow(card->node(), "Sound", 240, uikit::kWordSound));
    panel->shakeObj = SettingSwitch(*SettingRow(card->node(), "Vibration", 110, uikit::kWordVibration));
    // The ghost of the best run in a race, and reduced motion.
    panel->ghostObj = SettingSwitch(*SettingRow(card->node(), "Ghost", -20, uikit::kWordGhost));
    panel->motionObj =
        SettingSwitch(*SettingRow(card->node(), "ReducedMotion", -150, uikit::kWordReducedMotion));

    // Language list: each language by its own name.
    engine::Node* language = SettingRow(card->node(), "Language", -280, uikit::kWordLanguage);
    panel->languageDropDown = SettingList(*language, SettingPanel::LanguageOptions());
    // The race's signal colours: standard, red-green or blue-yellow.
    engine::Node* vision = SettingRow(card->node(), "ColourVision", -410, uikit::kWordColourVision);
    panel->colourDropDown = SettingList(*vision, SettingPanel::ColourVisionOptions());

    uikit::CornerClose(&card->node(), panel, &SettingPanel::OnExitBtn);
}

void RegisterSettingTemplates() {
    engine::Templates::Register(HintPanel::kSettingPanelPath, BuildSettingPanel);
}
