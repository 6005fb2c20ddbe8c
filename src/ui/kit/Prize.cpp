/*
 * Turns amounts into display strings and builds the reward pieces out of the kit's basic elements.
 * The builders make a node subtree once and hand back pointers into it, so the caller fills in
 * pictures, names and numbers afterwards. Two layouts then look after themselves: a count chip
 * resizes through FitToText and a price tag recentres through PriceRow, both when their string
 * changes. MakeRewardCard sits on top and lays six MakePrize results on one card with a turning
 * ray picture.
 */
#include "ui/kit/Prize.h"

#include <algorithm>

#include "config/UsedWordIds.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "ui/kit/Pieces.h"

namespace uikit {

std::string PlusAmount(std::int64_t amount) {
    // Only the plus is added here, since GroupThousands writes its own minus: 4800 gives "+4,800",
    // 0 gives "+0" and -50 gives "-50".
    return (amount >= 0 ? "+" : "") + GroupThousands(amount);
}

std::string TimesCount(std::int64_t count) {
    return "×" + GroupThousands(count);
}

std::string Hours(int hours) {
    return CommonFunc::UIWordWith(kHoursWord, std::to_string(hours));
}

std::string Minutes(int minutes) {
    return CommonFunc::UIWordWith(kMinutesWord, std::to_string(minutes));
}

engine::Text* CountChip(engine::Node* item) {
    engine::RectTransform* rt = Element(item, "Count", {72, 60});
    // The pivot moves to the lower-right corner with the anchor, so the chip hangs 20 past the
    // item's right edge and 10 below it, and a longer count grows it to the left.
    Pin(rt, {1, 0}, {20, -10});
    auto* pill = rt->node().AddComponent<engine::Image>("UI/Common/slider_track");
    pill->type = engine::Image::Type::Sliced;
    pill->color = colour::Hex(colour::kNavy, 0.92f);
    pill->raycastTarget = false;
    TextStyle chip = style::OnLight(38, 0xffffff);
    chip.overflow = engine::TextOverflow::Shrink;
    engine::Text* text = CentredLabel(&rt->node(), 0, chip);
    auto* fit = rt->node().AddComponent<FitToText>();
    fit->text = text;
    fit->padding = 22.0f;
    fit->minWidth = 72.0f;
    // A text 100 wide makes the pill 144; under 28 the minimum of 72 holds, and past 216 the pill
    // stops at 260 and the text shrinks.
    fit->maxWidth = 260.0f;
    return text;
}

// Lays icon, gap and text out as one run around the row's middle. With a 64 icon, a gap of 12 and
// a text measuring 120, the run is 76 + 124 = 200 and starts at -100: the icon centres at -68 and
// the text box at 38.
void PriceRow::Arrange() {
    if (text == nullptr) {
        return;
    }
    arranged_ = text->text();
    // Needed beside arranged_, which starts empty: without the flag a row whose text is still
    // empty would never get its first layout.
    done_ = true;
    engine::RectTransform& t = text->rectTransform();
    // The label is stretched over its parent, so the parent is what gets sized and moved; the
    // label follows.
    engine::RectTransform* box =
        t.node().parent() != nullptr ? t.node().parent()->GetComponent<engine::RectTransform>() : nullptr;
    auto* row = node().GetComponent<engine::RectTransform>();
    const float room = row != nullptr ? row->sizeDelta().x : 400.0f;
    const float iconWidth = icon != nullptr ? icon->sizeDelta().x + gap : 0.0f;
    const float textWidth = std::min(text->PreferredSize().x + 4.0f, std::max(0.0f, room - iconWidth));
    const float left = -(iconWidth + textWidth) / 2.0f;
    if (icon != nullptr) {
        icon->SetAnchoredPosition({left + (iconWidth - gap) / 2.0f, 0.0f});
    }
    if (box != nullptr) {
        box->SetSizeDelta({textWidth, box->sizeDelta().y});
        box->SetAnchoredPosition({left + iconWidth + textWidth / 2.0f, 0.0f});
    }
}

void PriceRow::LateUpdate() {
    if (text != nullptr && (!done_ || text->text() != arranged_)) {
        Arrange();
    }
}

engine::Text* PriceTag(engine::Node* parent, const PriceTagDef& def) {
    engine::RectTransform* rt = Element(parent, def.name, def.size, def.pos);
    auto* row = rt->node().AddComponent<PriceRow>();
    if (def.coin) {
        row->icon =
            &Picture(&rt->node(),
                     {.name = "Coin", .sprite = "UI/Common/coin", .size = {def.coinSize, def.coinSize}})
                 ->rectTransform();
    }
    engine::RectTransform* amount = Element(&rt->node(), "Amount", def.size);
    row->text = CentredLabel(&amount->node(), 0, Shrinking(def.style));
    return row->text;
}

Prize MakePrize(engine::Node* parent, const PrizeDef& def) {
    Prize prize;
    prize.node = &Element(parent, def.name, {def.size, def.size}, def.pos)->node();
    Picture(prize.node, {.name = "Glow", .sprite = "UI/Wheel/win", .size = glm::vec2(def.size * 1.35f)});
    prize.picture = Picture(prize.node, {.name = "Pic", .size = glm::vec2(def.size * 0.82f)});
    // Measured from the picture's centre: a size of 200 gives -144, and -158 for a small prize's
    // two-line box. A large prize of 280 starts at -184 and drops to -294 to clear the amount.
    float nameY = -def.size / 2.0f - 44.0f;
    if (def.large) {
        const TextStyle gold = style::RewardAmount(104);
        prize.amount = TextBox(prize.node, {.name = "Amount",
                                            .size = {def.nameWidth, 130},
                                            .pos = {0, -def.size / 2.0f - 56.0f},
                                            .style = gold});
        nameY -= 110.0f;
    } else {
        prize.amount = CountChip(&prize.picture->node());
    }
    // The large prize's name keeps to one line; a smaller one's may take two ("Unlimited / revives").
    TextStyle name = style::OnLight(def.large ? type::kBody + 4 : type::kBody - 4);
    if (def.large) {
        name.overflow = engine::TextOverflow::Shrink;
    }
    prize.name = TextBox(prize.node, {.name = "Name",
                                      .size = {def.nameWidth, def.large ? 70.0f : 100.0f},
                                      .pos = {0, def.large ? nameY : nameY - 14.0f},
                                      .style = name});
    return prize;
}

void Turn::Update() {
    const glm::vec3 e = node().localEulerAngles();
    // Unscaled time keeps the rays turning while game time is slowed or stopped. At the default 12
    // degrees a second a full turn takes 30 seconds.
    node().SetLocalEulerAngles({e.x, e.y, e.z - degreesPerSecond * engine::Time::UnscaledDeltaTime()});
}

RewardCard MakeRewardCard(engine::Node& root) {
    RewardCard reward;
    engine::Image* card = Card(root, {.size = {kPopupWidth, 940}, .title = kRewardTitleWord});
    reward.card = &card->node();
    engine::Image* rays = Picture(
        reward.card, {.name = "Rays", .sprite = "UI/Common/rays", .size = {820, 820}, .pos = {0, 150}});
    reward.rays = rays->node().AddComponent<Turn>();
    // 0 alone and large; 1-2 a pair; 3-5 a row of three.
    const PrizeDef places[6] = {
        {.pos = {0, 170}, .size = 280, .nameWidth = 760, .large = true},
        {.pos = {-210, 110}, .size = 230, .nameWidth = 380},
        {.pos = {210, 110}, .size = 230, .nameWidth = 380},
        {.pos = {-280, 110}, .size = 200, .nameWidth = 270},
        {.pos = {0, 110}, .size = 200, .nameWidth = 270},
        {.pos = {280, 110}, .size = 200, .nameWidth = 270},
    };
    for (int i = 0; i < 6; ++i) {
        PrizeDef def = places[i];
        def.name = "Item" + std::to_string(i);
        // The six are built together and left active although the groups overlap (0 and 4 share
        // the middle), so whoever fills the card picks the group to show. The index in prizes
        // matches both the place and the "Item" node name.
        reward.prizes.push_back(MakePrize(reward.card, def));
    }
    reward.collect = MakeButton(reward.card, {.style = ButtonStyle::Primary,
                                              .word = kCollectWord,
                                              .size = {440, 150},
                                              .pos = {0, -325},
                                              .name = "BtnCollect"});
    return reward;
}

} // namespace uikit
