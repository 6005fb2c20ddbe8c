/*
 * Builds the lucky wheel's node tree and wires it to a WheelPanel, which does the spinning. The
 * component comes first, then each node it drives is made and stored in its fields. The lists are
 * filled in sector order, because the panel uses one drawn sector number as the index into all of
 * them. A second function registers the builder as a template.
 */
#include "ui/screens/wheel/WheelLayout.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/AdvertBands.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/Prize.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/wheel/WheelPanel.h"

using uikit::colour::Hex;

void BuildWheelPanel(engine::Node& root) {
    // Added before the card, since the card's close button and later Spin are bound to it.
    auto* wheel = root.AddComponent<WheelPanel>();
    // The wheel shows the native slot: its card sits above the advert bands (adbands::).
    engine::Node* card = uikit::ClosingCard(
        root, {.size = {uikit::kPopupWidth, adbands::kPopupMaxHeight}, .title = uikit::kWordLuckyWheel},
        wheel, &WheelPanel::OnExitBtn);
    card->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, adbands::kPopupLift});
    engine::RectTransform* counter = uikit::CurrencyCounter(card, uikit::Currency::Coin, 0, {-250, 565});
    // The gold text is looked up by path; without it goldText stays empty and WheelPanel::Update
    // skips the counter.
    if (engine::Node* label = counter->node().Find("Amount/Label")) {
        wheel->goldText = label->GetComponent<engine::Text>();
    }
    wheel->lightObj = uikit::Picture(
        card, {.name = "Light", .sprite = "UI/Wheel/light_0", .size = {860, 860}, .pos = {0, 60}});
    // LightStep counts up before it indexes, so its first step shows entry 1, which differs from
    // the light_0 already on screen.
    wheel->lightSprList = {"UI/Wheel/light_0", "UI/Wheel/light_1"};
    // The disc turns; sector i's middle is at i × 60° clockwise from the top, so a turn of the
    // disc by i × 60° (anticlockwise reading, 0-360) brings it under the pointer.
    engine::Image* disc = uikit::Picture(
        card, {.name = "Wheel", .sprite = "UI/Wheel/wheel", .size = {760, 760}, .pos = {0, 60}});
    // Only this node is turned; the marks and prize pictures below are its children and turn with
    // it.
    wheel->wheel = &disc->node();
    for (int i = 0; i < WheelPanel::kSectors; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i));
        // Sine gives x and cosine gives y because the angle is measured clockwise from the top:
        // sector 0 lands at (0, 250), sector 1 at about (216.5, 125).
        const glm::vec2 at{250.0f * std::sin(a), 250.0f * std::cos(a)};
        engine::Image* mark = uikit::Picture(&disc->node(), {.name = "Win" + std::to_string(i),
                                                             .sprite = "UI/Wheel/win",
                                                             .size = {300, 300},
                                                             .pos = {at.x * 0.9f, at.y * 0.9f}});
        // Tilted clockwise by the sector's own angle, so it stands upright under the pointer: for
        // sector 2 the mark's -120° and the disc's 120° cancel out.
        mark->node().SetLocalEulerAngles({0, 0, -60.0f * static_cast<float>(i)});
        mark->node().SetActive(false);
        // Pushed once per pass, missing none, so that index i here is sector i in StopRotate.
        wheel->selectedImgList.push_back(&mark->node());
        engine::Image* name = uikit::Picture(&disc->node(), {.name = "Prize" + std::to_string(i),
                                                             .sprite = "UI/Wheel/prize_" + std::to_string(i),
                                                             .size = {180, 120},
                                                             .pos = at});
        name->node().SetLocalEulerAngles({0, 0, -60.0f * static_cast<float>(i)});
        wheel->itemNameImgList.push_back(name);
    }
    // A child of the card, not of the disc, so it stays still while the disc turns.
    uikit::Picture(card,
                   {.name = "Pointer", .sprite = "UI/Wheel/pointer", .size = {120, 150}, .pos = {0, 470}});
    // RotateWheel puts normalColor back on all prize pictures; LightStep gives selectedColor to
    // the one that was won.
    wheel->normalColor = engine::Color::White();
    wheel->selectedColor = Hex(uikit::colour::kSun);
    // The price row: the kit's price tag, a coin and the price of one spin centred together.
    wheel->priceOnceText = uikit::PriceTag(card, {.name = "PriceOnce",
                                                  .size = {600, 70},
                                                  .pos = {0, -410},
                                                  .coinSize = 60,
                                                  .style = uikit::style::OnLight(uikit::type::kBody)});
    engine::Button* spin = uikit::MakeButton(card, {.style = uikit::ButtonStyle::Reward,
                                                    .word = uikit::kWordSpin,
                                                    .size = {440, 150},
                                                    .pos = {0, -550},
                                                    .name = "BtnSpin"});
    uikit::Bind(spin, wheel, &WheelPanel::OnBuyBtn);
}
// Has to run before the panel is first requested by this name.
void RegisterWheelTemplates() {
    engine::Templates::Register("UI/Panel/WheelPanel", BuildWheelPanel);
}
