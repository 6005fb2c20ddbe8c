/*
 * Builds the kit's widgets as small node trees and holds the few components that keep them moving
 * or fitted. The builders share one pattern: Element or Stretched makes the rect, Picture or an
 * Image gives it a face, Label adds text, and the interactive component goes on the root once its
 * parts exist. FitToText, ProgressBar and FingerHint work on pointers the builders set, and skip
 * the parts that are null. Node names matter, because PanelTitle and callers find labels by path.
 * Pop-up motion runs through tweens on unscaled time.
 */
#include "ui/kit/UiKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "ui/common/UIWordItem.h"

namespace uikit {

namespace {

constexpr const char* kDir = "UI/Common/";

engine::Image* Picture(engine::RectTransform* rt, const std::string& name, bool sliced = false) {
    auto* image = rt->node().AddComponent<engine::Image>(kDir + name);
    if (sliced) {
        image->type = engine::Image::Type::Sliced;
    }
    return image;
}

// On a stretched rect the size delta is a difference from the parent's size, not a size: callers
// pass negative values to inset it, so {-72, -24} leaves 36 free at the left and right and 12
// above and below.
engine::RectTransform* Stretched(engine::Node* parent, const std::string& name) {
    engine::Node* n = engine::Node::Create(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->StretchToParent();
    return rt;
}

} // namespace

engine::Color colour::Hex(std::uint32_t rgb, float alpha) {
    // Red is the highest of the three bytes used; bits above 24 are ignored. 0x1d3557 gives 29, 53
    // and 87 over 255, about 0.11, 0.21 and 0.34.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

engine::RectTransform* Element(engine::Node* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position) {
    engine::Node* n = engine::Node::Create(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    // With both anchors on one point the size delta is the element's real size, which PriceRow and
    // FitToText rely on when they read or set it.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

void Pin(engine::RectTransform* rt, glm::vec2 anchor, glm::vec2 position) {
    rt->SetAnchors(anchor, anchor);
    // Sharing the anchor's fraction makes the rect's own edge or corner meet the parent's at
    // position zero; the size is left alone.
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
}

engine::RectTransform* RectOf(engine::Component* piece) {
    return piece->node().GetComponent<engine::RectTransform>();
}

namespace style {

namespace {
// The lips under the faces (assets/Art/UI/Common): the colour a label's outline takes on them.
constexpr std::uint32_t kBlueLip = 0x2253b8;
constexpr std::uint32_t kGoLip = 0x138052;
// Used twice: as the text colour on the Reward button and as the outline of RewardAmount.
constexpr std::uint32_t kRewardText = 0x7a3e00;
constexpr std::uint32_t kCoralLip = 0xb3262c;
} // namespace

TextStyle Title() {
    return {.fontSize = type::kTitle,
            .role = engine::FontRole::Display,
            .outlineWidth = 3.0f,
            .outlineColour = colour::Hex(kBlueLip),
            .shadow = true,
            .overflow = engine::TextOverflow::Shrink};
}

TextStyle ButtonLabel(ButtonStyle button) {
    if (button == ButtonStyle::Reward) {
        return {.fontSize = type::kButton,
                .colour = colour::Hex(kRewardText),
                .role = engine::FontRole::Display,
                .overflow = engine::TextOverflow::Shrink};
    }
    return {.fontSize = type::kButton,
            .role = engine::FontRole::Display,
            .outlineWidth = 3.0f,
            .outlineColour = colour::Hex(button == ButtonStyle::Primary ? kGoLip : kBlueLip),
            .shadow = true,
            .overflow = engine::TextOverflow::Shrink};
}

TextStyle Body(engine::Color c) {
    return {.fontSize = type::kBody, .colour = c};
}

TextStyle Row(engine::Color c) {
    return {.fontSize = type::kBody, .colour = c, .overflow = engine::TextOverflow::Ellipsis};
}

TextStyle Caption(engine::Color c) {
    return {.fontSize = type::kCaption, .colour = c};
}

TextStyle Number(int fontSize, std::uint32_t outline) {
    return {.fontSize = fontSize,
            .role = engine::FontRole::Display,
            .outlineWidth = 3.0f,
            .outlineColour = colour::Hex(outline),
            .shadow = true};
}

TextStyle OnLight(int fontSize, std::uint32_t c) {
    return {.fontSize = fontSize, .colour = colour::Hex(c), .role = engine::FontRole::Display};
}

TextStyle RewardAmount(int fontSize) {
    return {.fontSize = fontSize,
            .colour = colour::Hex(colour::kSun),
            .role = engine::FontRole::Display,
            .outlineWidth = 5.0f,
            .outlineColour = colour::Hex(kRewardText),
            .shadow = true,
            .overflow = engine::TextOverflow::Shrink};
}

} // namespace style

// Sets the width from the text's preferred size. A title measuring 400 with a padding of 56 gives
// 512. Only the string is watched, so after changing the font size, padding or limits call this
// directly.
void FitToText::Fit() {
    auto* rt = node().GetComponent<engine::RectTransform>();
    if (text == nullptr || rt == nullptr) {
        return;
    }
    fitted_ = text->text();
    // Set only once a fit has run, so a text assigned late still gets its first one, and so does
    // an empty text, which would otherwise compare equal to the initial fitted_.
    done_ = true;
    const float need = text->PreferredSize().x + 2.0f * padding;
    // std::clamp needs its low bound no higher than its high one; the inner max ensures that, and
    // minWidth wins if maxWidth is smaller.
    rt->SetSizeDelta({std::clamp(need, minWidth, std::max(minWidth, maxWidth)), rt->sizeDelta().y});
}

void FitToText::LateUpdate() {
    if (text != nullptr && (!done_ || text->text() != fitted_)) {
        Fit();
    }
}

engine::Text* Label(engine::Node* parent, int wordId, const TextStyle& style, const std::string& text) {
    engine::RectTransform* rt = Stretched(parent, "Label");
    auto* t = rt->node().AddComponent<engine::Text>(text);
    t->fontSize = style.fontSize;
    t->color = style.colour;
    t->fontRole = style.role;
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->raycastTarget = false;
    t->outlineWidth = style.outlineWidth;
    t->outlineColor = style.outlineColour;
    t->shadow = style.shadow;
    // The shadow drops by 7 % of the font size but at least 2 units: size 44 gives 3.08, while
    // size 20 would give 1.4 and gets 2.
    t->shadowOffset = {0.0f, -std::max(2.0f, static_cast<float>(style.fontSize) * 0.07f)};
    t->shadowColor = colour::Hex(colour::kNavy, 0.45f);
    t->overflow = style.overflow;
    // A label that shrinks or ends with "…" keeps to one line: its box is the line's.
    t->wrap = style.overflow == engine::TextOverflow::Overflow;
    // With word 0 no UIWordItem is attached, so the string belongs to the caller.
    if (wordId != 0) {
        rt->node().AddComponent<UIWordItem>()->wordId = wordId;
    }
    return t;
}

engine::Text* CentredLabel(engine::Node* parent, int wordId, const TextStyle& style,
                           const std::string& text) {
    engine::Text* label = Label(parent, wordId, style, text);
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

engine::Image* Panel(engine::Node* parent, glm::vec2 size, int titleWordId) {
    engine::RectTransform* rt = Element(parent, "Panel", size);
    engine::Image* panel = Picture(rt, "panel", true);
    if (titleWordId != 0) {
        constexpr float kEnds = 56.0f;
        // A card 920 wide lets the plate reach 720; one 500 wide would leave 300, so the floor of
        // 440 applies. The 640 below is just the width until the first fit.
        const float widest = std::max(440.0f, size.x - 200.0f);
        engine::RectTransform* title = Element(&rt->node(), "Title", {std::min(widest, 640.0f), 112});
        // Pinned by its top edge 44 above the card's, so of the plate's 112 units of height 68 lie
        // over the card.
        Pin(title, {0.5f, 1.0f}, {0, 44});
        Picture(title, "panel_title", true);
        engine::RectTransform* text = Stretched(&title->node(), "Text");
        // The inset uses the same kEnds as the fit's padding. That makes the text box exactly as
        // wide as the text until the plate reaches its limit; change one without the other and
        // titles shrink early or sit loose.
        text->SetSizeDelta({-2.0f * kEnds, -16});
        text->SetAnchoredPosition({0, 6});
        auto* fit = title->node().AddComponent<FitToText>();
        fit->text = CentredLabel(&text->node(), titleWordId, style::Title());
        fit->padding = kEnds;
        fit->minWidth = std::min(440.0f, widest);
        fit->maxWidth = widest;
    }
    return panel;
}

UIWordItem* PanelTitle(engine::Node* panel) {
    // The path repeats the node names made in Panel and Label, so renaming one there makes this
    // return null. A title-less panel has no such path and gives null too.
    engine::Node* text = panel != nullptr ? panel->Find("Title/Text/Label") : nullptr;
    return text != nullptr ? text->GetComponent<UIWordItem>() : nullptr;
}

engine::Button* MakeButton(engine::Node* parent, const ButtonDef& def) {
    // Indexed by the value of ButtonStyle, so the order must match the enum and a new style needs
    // its picture in the same place.
    static constexpr const char* kPictures[] = {"btn_primary", "btn_secondary", "btn_gold"};
    engine::RectTransform* rt = Element(parent, def.name, def.size, def.pos);
    Picture(rt, kPictures[static_cast<int>(def.style)], true);
    // The face sits above the lip: the label centres on the face, clear of its round ends.
    engine::RectTransform* text = Stretched(&rt->node(), "Text");
    // At the default 360 × 136 the text box is 288 × 112. Raising it by 8 leaves 4 free above and
    // 20 below, where the lip is.
    text->SetSizeDelta({-72, -24});
    text->SetAnchoredPosition({0, 8});
    CentredLabel(&text->node(), def.word, style::ButtonLabel(def.style));
    return rt->node().AddComponent<engine::Button>();
}

engine::Button* CloseButton(engine::Node* parent, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "BtnClose", {104, 108}, position);
    Picture(rt, "btn_close");
    return rt->node().AddComponent<engine::Button>();
}

engine::Button* IconButton(engine::Node* parent, const std::string& icon, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "BtnIcon", {128, 132}, position);
    Picture(rt, "btn_icon");
    engine::RectTransform* glyph = Element(&rt->node(), "Icon", {72, 72}, {0, 4});
    // Unlike the names given to Picture, icon is used as a full sprite path with no kDir put
    // before it. The glyph ignores the pointer, so presses land on the button under it.
    glyph->node().AddComponent<engine::Image>(icon)->raycastTarget = false;
    return rt->node().AddComponent<engine::Button>();
}

engine::Toggle* Switch(engine::Node* parent, bool on, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "Switch", {152, 76}, position);
    Picture(rt, "switch_off", true);
    engine::RectTransform* track = Stretched(&rt->node(), "On");
    engine::Image* onTrack = Picture(track, "switch_on", true);
    onTrack->raycastTarget = false;
    engine::RectTransform* knob = Element(&rt->node(), "Knob", {76, 80});
    knob->node().AddComponent<engine::Image>(std::string(kDir) + "knob")->raycastTarget = false;
    auto* toggle = rt->node().AddComponent<engine::Toggle>();
    toggle->graphic = onTrack;
    // Half the 76 by which the track is wider than the knob, so the knob's edge just meets the
    // track's end on either side.
    constexpr float kTravel = 38.0f;
    // The knob is placed directly, and the sliding handler is connected last, so a new switch
    // appears in its state without animating.
    knob->SetAnchoredPosition({on ? kTravel : -kTravel, 0});
    toggle->SetIsOn(on, false);
    onTrack->SetEnabled(on); // the toggle showed its graphic before it had one
    (void)toggle->onValueChanged.Connect(
        [knob](bool isOn) { engine::DOAnchorPosX(*knob, isOn ? kTravel : -kTravel, 0.15f); });
    return toggle;
}

engine::Slider* MakeSlider(engine::Node* parent, float width, float value, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "Slider", {width, 80}, position);
    engine::RectTransform* groove = Stretched(&rt->node(), "Groove");
    // Anchored along the middle line, the groove takes the slider's full width but only 40 of its
    // 80 units of height.
    groove->SetAnchors({0, 0.5f}, {1, 0.5f});
    groove->SetSizeDelta({0, 40});
    Picture(groove, "slider_track", true);
    engine::RectTransform* fill = Stretched(&groove->node(), "Fill");
    Picture(fill, "slider_fill", true)->raycastTarget = false;
    // The knob travels over the groove between its ends.
    engine::RectTransform* area = Stretched(&rt->node(), "HandleArea");
    // Insets the travel by 20 at each end. On a slider 400 wide the knob's centre runs from -180
    // to 180, and at the ends the knob reaches 18 past the groove.
    area->SetSizeDelta({-40, 0});
    engine::RectTransform* knob = Element(&area->node(), "Knob", {76, 80});
    knob->node().AddComponent<engine::Image>(std::string(kDir) + "knob")->raycastTarget = false;
    auto* slider = rt->node().AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = knob;
    slider->SetValue(value, false);
    // The slider anchors the knob across the area's 80 units of height, the knob's own.
    knob->SetSizeDelta({76, 0});
    return slider;
}

void ProgressBar::SetValue(float value) {
    // The value is stored even with no fill to draw it, so a fill assigned later shows it only
    // after another SetValue.
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (fill != nullptr) {
        // The right anchor carries the value and the zero size delta adds nothing to it, so the
        // width is a plain share of the bar: 0.3 of 500 is 150. It also stays right if the bar is
        // resized.
        fill->SetAnchors({0, 0}, {value_, 1});
        fill->SetSizeDelta({0, 0});
        fill->SetAnchoredPosition({0, 0});
        // An empty bar shows nothing rather than a sliver of rounded ends.
        fill->node().SetActive(value_ > 0.0f);
    }
}

ProgressBar* MakeProgressBar(engine::Node* parent, float width, float value, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "Progress", {width, 48}, position);
    Picture(rt, "slider_track", true)->sliceScale = 1.2f;
    engine::RectTransform* fill = Stretched(&rt->node(), "Fill");
    fill->SetPivot({0, 0.5f});
    Picture(fill, "progress_fill", true)->sliceScale = 1.2f;
    auto* bar = rt->node().AddComponent<ProgressBar>();
    // The fill has to be set before SetValue, or the bar would start out drawn full.
    bar->fill = fill;
    bar->SetValue(value);
    return bar;
}

engine::Text* Badge(engine::Node* parent, int number, glm::vec2 position) {
    const std::string text = number > 99 ? "99+" : std::to_string(number);
    // One character gives 60 and a further one adds 22: "7" is 60 wide, "42" is 82 and "99+" is
    // 104. The width is worked out once, so writing a longer text into the returned label does not
    // widen the badge.
    const float width = 60.0f + 22.0f * static_cast<float>(text.size() - 1);
    engine::RectTransform* rt = Element(parent, "Badge", {width, 60}, position);
    Picture(rt, "badge", true)->raycastTarget = false;
    return CentredLabel(&rt->node(), 0, style::Number(type::kCaption, style::kCoralLip), text);
}

engine::Image* RankBadge(engine::Node* parent, int rank, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "RankBadge", {112, 112}, position);
    // Ranks outside the pictures are pulled to the nearest one: 0 shows 1 and 12 shows 9.
    return Picture(rt, "badge_rank_" + std::to_string(std::clamp(rank, 1, 9)));
}

engine::RectTransform* Digits(engine::Node* parent, int number, float height, glm::vec2 position) {
    // A negative number is shown as 0, which also keeps the minus sign out of the picture names
    // below.
    const std::string text = std::to_string(std::max(0, number));
    // The digit pictures are 64 × 84; neighbours overlap a little so the outlines touch.
    const float w = height * 64.0f / 84.0f;
    const float step = w * 0.82f;
    // The last digit counts at full width, the others at one step. At a height of 84 a digit is 64
    // wide and a step 52.48, so "305" takes 168.96.
    const float total = step * static_cast<float>(text.size() - 1) + w;
    engine::RectTransform* rt = Element(parent, "Digits", {total, height}, position);
    for (size_t i = 0; i < text.size(); ++i) {
        engine::RectTransform* d = Element(&rt->node(), std::string(1, text[i]), {w, height});
        // The pivot sits on the digit's left edge, so the offset is where that edge starts,
        // counted from the left end of the row.
        Pin(d, {0, 0.5f}, {step * static_cast<float>(i), 0});
        d->node().AddComponent<engine::Image>(std::string(kDir) + "Digits/" + text[i])->raycastTarget = false;
    }
    return rt;
}

std::string GroupThousands(std::int64_t amount) {
    const bool negative = amount < 0;
    // The sign is taken off first so it is not counted as a digit; -123 would otherwise become
    // "-,123".
    std::string digits = std::to_string(negative ? -amount : amount);
    // Works from the right so that an insertion never shifts a position still to come: "1234567"
    // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer start at 0 or below
    // and stay as they are.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return negative ? "-" + digits : digits;
}

engine::RectTransform* CurrencyCounter(engine::Node* parent, Currency kind, std::int64_t amount,
                                       glm::vec2 position) {
    engine::RectTransform* rt =
        Element(parent, kind == Currency::Coin ? "Coins" : "Gems", {300, 76}, position);
    Picture(rt, "slider_track", true)->color = colour::Hex(colour::kNavy, 0.55f);
    engine::RectTransform* icon = Element(&rt->node(), "Icon", {96, 96});
    Pin(icon, {0, 0.5f}, {-24, 0});
    icon->node().AddComponent<engine::Image>(std::string(kDir) + (kind == Currency::Coin ? "coin" : "gem"));
    engine::RectTransform* text = Stretched(&rt->node(), "Amount");
    // Leaves a box 200 wide starting 80 from the pill's left end and stopping 20 short of its
    // right. The icon, hung 24 outside, ends at 72, so the two stay 8 apart.
    text->SetSizeDelta({-100, 0});
    text->SetAnchoredPosition({30, 0});
    CentredLabel(&text->node(), 0, style::Number(type::kBody, colour::kNavy), GroupThousands(amount));
    return rt;
}

void SpillPastColumn(engine::RectTransform* rt) {
    // No window is more than four game widths wider than its game.
    constexpr float kSpill = 4.0f * 2.0f * 1080.0f;
    rt->SetSizeDelta({kSpill, 0.0f});
}

engine::Image* Backdrop(engine::Node* parent) {
    engine::RectTransform* rt = Stretched(parent, "Backdrop");
    // The dim covers, and takes the presses of, the whole screen.
    SpillPastColumn(rt);
    auto* dim = rt->node().AddComponent<engine::Image>();
    dim->color = colour::Hex(colour::kNavy, 0.6f);
    return dim;
}

void PopIn(engine::Node* popup, engine::Graphic* dim) {
    popup->SetLocalScale(glm::vec3(0.8f));
    engine::DOScale(*popup, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    if (dim != nullptr) {
        // The fade's target is read from the dim itself, before it is cleared, so the dim must be
        // at its resting alpha when this is called.
        const float alpha = dim->color.a;
        dim->color.a = 0.0f;
        engine::DOFade(*dim, alpha, 0.25f).SetUpdate(true);
    }
}

void PopOut(engine::Node* popup, engine::Graphic* dim, std::function<void()> done) {
    engine::DOScale(*popup, 0.9f, 0.15f)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true)
        .OnComplete(std::move(done));
    // The dim is left at alpha 0 afterwards; to use it in PopIn again, put its alpha back first.
    // The callback hangs on the scale tween alone, so it runs with or without a dim.
    if (dim != nullptr) {
        engine::DOFade(*dim, 0.0f, 0.15f).SetUpdate(true);
    }
}

void FingerHint::Update() {
    // The remainder is kept on wrapping, so the loop does not drift with the frame rate. period
    // must not be zero, as it divides here and below.
    time_ = std::fmod(time_ + engine::Time::UnscaledDeltaTime(), period);
    const float t = time_ / period;
    // Down over the first 30 % (the tap), held, then back up; the ring spreads from the tap.
    const float press = t < 0.3f ? t / 0.3f : (t < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.5f) / 0.3f));
    if (hand != nullptr) {
        // Smoothstep, so the hand starts and stops gently. Halfway down eased is 0.5, which puts
        // the hand at (18, -28) with a scale of 0.96.
        const float eased = press * press * (3.0f - 2.0f * press);
        hand->SetAnchoredPosition({24.0f - 12.0f * eased, -36.0f + 16.0f * eased});
        hand->node().SetLocalScale(glm::vec3(1.0f - 0.08f * eased));
    }
    if (ring != nullptr) {
        // The ring waits for the tap and is done at 80 % of the loop. At t = 0.55, r is 0.5: scale
        // 0.8 and half faded.
        const float r = t < 0.3f ? 0.0f : std::min(1.0f, (t - 0.3f) / 0.5f);
        ring->node().SetLocalScale(glm::vec3(0.4f + 0.8f * r));
        ring->color.a = t < 0.3f ? 0.0f : 1.0f - r;
    }
}

FingerHint* MakeFingerHint(engine::Node* parent, glm::vec2 position) {
    engine::RectTransform* rt = Element(parent, "FingerHint", {1, 1}, position);
    engine::RectTransform* ring = Element(&rt->node(), "Ring", {120, 120});
    auto* ringImage = ring->node().AddComponent<engine::Image>(std::string(kDir) + "tap_ring");
    ringImage->raycastTarget = false;
    // The hand hangs from its fingertip (62, 14 in the 176 × 216 picture) at the node's place.
    engine::RectTransform* hand = Element(&rt->node(), "Hand", {176, 216});
    // The picture's 14 is counted from the top but a pivot from the bottom, hence the 1 minus.
    // Scaling then happens about the fingertip, which stays put while the hand presses.
    hand->SetPivot({62.0f / 176.0f, 1.0f - 14.0f / 216.0f});
    hand->node().AddComponent<engine::Image>(std::string(kDir) + "finger")->raycastTarget = false;
    auto* hint = rt->node().AddComponent<FingerHint>();
    hint->hand = hand;
    hint->ring = ringImage;
    // Poses the hand and ring at once, so they do not appear at their build positions; both
    // pointers must be set before it.
    hint->Update();
    return hint;
}

} // namespace uikit
