/*
 * Builds the settings pop-up as a tree of nodes and wires its controls together. BuildSettingPanel
 * puts a SettingPanel on the root, lays out the card with one Row per setting, and stores the
 * controls it makes in the panel's fields, so the panel can reach them without searching the tree.
 * Callbacks that run after the build hold an engine::Handle and test it before use.
 * RegisterSettingTemplates ties the builder to the path under which the pop-up is requested.
 */
#include "scenes/SettingTemplates.h"

#include "platform/core/Node.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "race/BtnClickAudio.h"
#include "scenes/UiParts.h"
#include "ui/panels/HintPanel.h"
#include "ui/panels/settings/SettingPanel.h"
#include "ui/panels/settings/SwitchItem.h"
#include "ui/panels/settings/SwitchLanguageItem.h"

using namespace uiparts;
namespace pal = uiparts::palette;

namespace {

// Both the height of a row and the step between rows. The four rows start 210 below the card's top
// and end at 210 + 4 × 150 = 810; a fifth would end at 960 of the card's 1060 and run into the
// close button.
constexpr float kRowHeight = 150.0f;

// A row of the card: its word on the left, its control's place on the right.
engine::Node* Row(engine::Node& card, const char* name, int index, int wordId) {
    engine::RectTransform* row =
        Rect(card, name, {0.5f, 1.0f}, {0, -210.0f - kRowHeight * static_cast<float>(index)},
             {820, kRowHeight}, {0.5f, 1.0f});
    engine::RectTransform* word =
        Rect(row->node(), "Word", {0.0f, 0.5f}, {0, 0}, {330, kRowHeight}, {0.0f, 0.5f});
    WordLabel(word->node(), wordId, 44, pal::kInk, engine::TextAnchor::MiddleLeft);
    return &row->node();
}

// A switch: a track that takes the press, a knob that slides, the ON / OFF label beside it.
SwitchItem* Switch(engine::Node& row) {
    // The track holds the SwitchItem, its Button and the click sound on one node, so the
    // component, its press and its sound live and go together.
    engine::Image* track = Panel(row, "Switch", {1.0f, 0.5f}, {-230, 0}, {150, 76}, pal::kGreen);
    auto* sw = track->node().AddComponent<SwitchItem>();
    sw->switchBtn = track->node().AddComponent<engine::Button>();
    track->node().AddComponent<BtnClickAudio>();
    engine::Image* knob =
        Panel(track->node(), "Knob", {0.5f, 0.5f}, {-25, 0}, {64, 64}, engine::Color::White());
    // The knob lies over the track, so it must not take the press that is meant for the track's
    // button.
    knob->raycastTarget = false;
    sw->switchSlider = &knob->node();
    engine::RectTransform* status = Rect(row, "Status", {1.0f, 0.5f}, {0, 0}, {140, 76}, {1.0f, 0.5f});
    sw->statusText = Label(status->node(), "ON", 40, pal::kInk, engine::TextAnchor::MiddleRight);
    return sw;
}

} // namespace

void BuildSettingPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* panel = root.AddComponent<SettingPanel>();

    engine::Image* card = Panel(root, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1060}, pal::kPanel);
    // A press on the card stays on the card (a press beside it reaches the background and closes).
    card->node().AddComponent<engine::Button>();
    engine::Image* header = Panel(card->node(), "Header", {0.5f, 1.0f}, {0, -80}, {900, 160}, pal::kBlue);
    WordLabel(header->node(), 3, 60, engine::Color::White());

    // Music volume.
    engine::Node* music = Row(card->node(), "Music", 0, 24);
    engine::Image* track = Panel(*music, "Slider", {1.0f, 0.5f}, {-230, 0}, {440, 28}, pal::kGrey);
    engine::Image* fill = PanelOn(Fill(track->node(), "Fill")->node(), pal::kOrange);
    // Fill and handle both let presses through, so the track, which carries the Slider, is the one
    // target for a press or a drag.
    fill->raycastTarget = false;
    engine::Image* handle = Panel(track->node(), "Handle", {0.5f, 0.5f}, {0, 0}, {56, 56}, pal::kBlue);
    handle->raycastTarget = false;
    auto* slider = track->node().AddComponent<engine::Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    panel->musicSlider = slider;

    panel->effectObj = Switch(*Row(card->node(), "Sound", 1, 25));
    panel->shakeObj = Switch(*Row(card->node(), "Vibration", 2, 26));

    // Language list: each language by its own name.
    engine::Node* language = Row(card->node(), "Language", 3, 27);
    engine::Image* box =
        Panel(*language, "Dropdown", {1.0f, 0.5f}, {-230, 0}, {440, 90}, engine::Color::White());
    auto* list = box->node().AddComponent<engine::Dropdown>();
    // The options have to be set before the caption is built, because the caption starts with
    // options[0]; LanguageOptions must therefore return at least one entry.
    list->options = SettingPanel::LanguageOptions();
    list->itemHeight = 90.0f;
    list->itemFontSize = 40;
    list->captionText = Label(box->node(), list->options[0], 40, pal::kInk);
    // Called for each entry as the list creates it, which is after this builder has returned,
    // hence the handle. The toggle is only a mark: it can't be pressed, and it is on for the entry
    // whose index equals the dropdown's value. With value 2, entry 2 is ticked and entries 0 and 1
    // are not.
    list->itemCreated = [h = engine::Handle<engine::Dropdown>(list)](engine::Node& item, int index) {
        auto* toggle = item.AddComponent<engine::Toggle>();
        toggle->interactable = false;
        toggle->SetIsOn(h && h->value() == index, false);
        auto* entry = item.AddComponent<SwitchLanguageItem>();
        entry->itemToggle = toggle;
        if (engine::Node* label = item.Find("Label")) {
            entry->contentText = label->GetComponent<engine::Text>();
        }
    };
    panel->languageDropDown = list;

    engine::Button* close =
        WordButton(card->node(), "BtnClose", {0.5f, 0.0f}, {0, 110}, {420, 130}, pal::kOrange, 36, 48);
    close->node().AddComponent<BtnClickAudio>();
    close->AddListener([h = engine::Handle<SettingPanel>(panel)] {
        if (h) {
            h->OnExitBtn();
        }
    });
}

void RegisterSettingTemplates() {
    // The path comes from HintPanel's own constant, so the name registered and the name asked for
    // can't drift apart.
    engine::Templates::Register(HintPanel::kSettingPanelPath, BuildSettingPanel);
}
