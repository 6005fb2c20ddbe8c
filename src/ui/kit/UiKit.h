#pragma once
// The game's shared UI pieces, built from the pictures under UI/Common (sources in
// assets/Art/UI/Common; the look in docs/art.md): panels, buttons, switch, slider, progress bar,
// badge, digits, coin and gem counters and the finger hint. Each helper makes the element under
// `parent`, centred on its anchor point (the parent's middle unless moved), and returns the piece
// to wire up. Labels take a word id and follow the language in use (UIWordItem).

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Node;
class RectTransform;
class Slider;
class Text;
class Toggle;
} // namespace engine
class UIWordItem;

namespace uikit {

// The palette (docs/art.md).
namespace colour {
engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f);
inline constexpr std::uint32_t kNavy = 0x1d3557;  // text on light, outlines
inline constexpr std::uint32_t kSky = 0x3a86ff;   // brand blue, secondary
inline constexpr std::uint32_t kGo = 0x22b573;    // primary, on, progress
inline constexpr std::uint32_t kSun = 0xffd23f;   // coins, rewards, highlights
inline constexpr std::uint32_t kCoral = 0xff5a5f; // close, alerts
inline constexpr std::uint32_t kGrape = 0x9b5de5; // gems, rare
inline constexpr std::uint32_t kCream = 0xfff8e7; // panel body
inline constexpr std::uint32_t kMuted = 0x6b7a90; // secondary text on light
} // namespace colour

// Every pop-up's card is this wide (docs/art.md, Pop-ups); lists and the wheel included.
inline constexpr float kPopupWidth = 920.0f;

// Type sizes in canvas units of the 1080 × 1920 reference screen.
namespace type {
inline constexpr int kTitle = 64;
inline constexpr int kButton = 52;
inline constexpr int kBody = 44;
inline constexpr int kCaption = 34;
} // namespace type

// An element: size in canvas units, at `position` from the parent's middle.
engine::RectTransform* Element(engine::Node* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position = {0, 0});
// Anchors and pivot at the same fraction of the parent (0,1 top-left … 1,0 bottom-right).
void Pin(engine::RectTransform* rt, glm::vec2 anchor, glm::vec2 position);
// The rect of a piece's node (buttons, toggles, sliders).
engine::RectTransform* RectOf(engine::Component* piece);

// How a kit text looks (docs/art.md, Type): size, colour and face, the outline and drop shadow
// that keep light text readable over pictures, and what it does when a long language does not fit
// its box (buttons and title plates shrink, single-line rows end with "…").
struct TextStyle {
    int fontSize = type::kBody;
    engine::Color colour = engine::Color::White();
    engine::FontRole role = engine::FontRole::Body;
    float outlineWidth = 0.0f; // canvas units; 0: none
    engine::Color outlineColour = engine::Color::Black();
    bool shadow = false; // navy, below by 7 % of the size
    engine::TextOverflow overflow = engine::TextOverflow::Overflow;
};

enum class ButtonStyle { Primary, Secondary, Reward };

// The kit's text styles.
namespace style {
// On the title plate: white display type, outlined in the plate's lip blue, shadowed; shrinks.
TextStyle Title();
// A button's label: display type, white outlined in the lip's colour and shadowed (dark brown on
// the reward's sunshine face); shrinks.
TextStyle ButtonLabel(ButtonStyle button);
// Body type that wraps (messages, tips).
TextStyle Body(engine::Color colour);
// A row's name: body type on one line, ending with "…" when it runs out of room.
TextStyle Row(engine::Color colour);
// Values and small print.
TextStyle Caption(engine::Color colour);
// Numbers over pictures (counters, badges): white display type, outlined in `outline` (navy, or
// the darker hue of the picture under it) and shadowed.
TextStyle Number(int fontSize, std::uint32_t outline);
// Numbers and names on a cream or white surface (cards, rows, list cells): display type in navy (or
// `colour`, the reward brown 0x7a3e00), no outline and no shadow, so it reads on light.
TextStyle OnLight(int fontSize, std::uint32_t colour = colour::kNavy);
// A reward's amount ("+4,800"): sunshine display type outlined in the reward brown and shadowed;
// shrinks.
TextStyle RewardAmount(int fontSize);
} // namespace style

// Keeps an element as wide as its text needs, `padding` clear on each side, between minWidth and
// maxWidth; past maxWidth a shrinking text shrinks. Follows the text when it changes (a word's
// language, a value set later). Title plates, count chips and price tags use it.
class FitToText : public engine::Component {
public:
    engine::Text* text = nullptr;
    float padding = 0.0f;
    float minWidth = 0.0f;
    float maxWidth = 10000.0f;
    void LateUpdate() override;
    // Measures and sets the width now.
    void Fit();

private:
    std::string fitted_;
    bool done_ = false;
};

// A label showing word `wordId` (0: the text as given) over the whole of parent, left-aligned and
// vertically centred.
engine::Text* Label(engine::Node* parent, int wordId, const TextStyle& style, const std::string& text = "");
// The same, centred.
engine::Text* CentredLabel(engine::Node* parent, int wordId, const TextStyle& style,
                           const std::string& text = "");

// The pop-up card (nine-slice); with a title word, a title plate across its top. The plate grows
// with its text (56 clear of its round ends) from 440 up to the card's width less 200 (clear of the
// close button on the corner), and only past that does the title shrink.
engine::Image* Panel(engine::Node* parent, glm::vec2 size, int titleWordId = 0);
// The title word of a panel made by Panel, or null when it has no title.
UIWordItem* PanelTitle(engine::Node* panel);

// A kit button: its face, the word on it, its rect and its node's name.
struct ButtonDef {
    ButtonStyle style = ButtonStyle::Primary;
    int word = 0; // 0: no word (a label set later, or a sign)
    glm::vec2 size{360, 136};
    glm::vec2 pos{0, 0}; // from the parent's middle
    std::string name = "Button";
};
// A nine-slice button with its label (style::ButtonLabel).
engine::Button* MakeButton(engine::Node* parent, const ButtonDef& def);
// The round red close button (104 × 108).
engine::Button* CloseButton(engine::Node* parent, glm::vec2 position = {0, 0});
// A round white button with an icon picture on it (128 × 132).
engine::Button* IconButton(engine::Node* parent, const std::string& icon, glm::vec2 position = {0, 0});

// The on/off switch (152 × 76): green track with the knob right when on.
engine::Toggle* Switch(engine::Node* parent, bool on, glm::vec2 position = {0, 0});
// A slider with groove, sunshine fill and knob, value 0…1.
engine::Slider* MakeSlider(engine::Node* parent, float width, float value, glm::vec2 position = {0, 0});

// A progress bar: groove and green fill, the fill's width following SetValue (0…1).
class ProgressBar : public engine::Component {
public:
    void SetValue(float value);
    float value() const { return value_; }
    engine::RectTransform* fill = nullptr;

private:
    float value_ = 0.0f;
};
ProgressBar* MakeProgressBar(engine::Node* parent, float width, float value, glm::vec2 position = {0, 0});

// The red notice badge with a number; it widens with the number's digits.
engine::Text* Badge(engine::Node* parent, int number, glm::vec2 position = {0, 0});
// A rank badge (gold, silver, bronze, then blue) with the digit on it; ranks 1…9.
engine::Image* RankBadge(engine::Node* parent, int rank, glm::vec2 position = {0, 0});
// A number in the gold counter digits, `height` units tall, centred on position.
engine::RectTransform* Digits(engine::Node* parent, int number, float height, glm::vec2 position = {0, 0});

enum class Currency { Coin, Gem };
// A counter pill (300 × 76): the icon at its left and the amount ("12,480") in its "Amount/Label".
engine::RectTransform* CurrencyCounter(engine::Node* parent, Currency kind, std::int64_t amount,
                                       glm::vec2 position = {0, 0});
std::string GroupThousands(std::int64_t amount);

// Pop-up motion (docs/art.md): PopIn grows the pop-up from 0.8 to 1 (OutBack, 0.25 s) and fades
// the backdrop `dim` (may be null) from clear to its colour's alpha; PopOut shrinks it to 0.9 and
// fades both (InQuad, 0.15 s), then runs `done`. Both on unscaled time.
void PopIn(engine::Node* popup, engine::Graphic* dim);
void PopOut(engine::Node* popup, engine::Graphic* dim, std::function<void()> done);
// A navy dim over the whole of parent that takes the pointer (60 %); on a window wider than the
// game it reaches past the column's sides (SpillPastColumn).
engine::Image* Backdrop(engine::Node* parent);
// Widens an element stretched over its canvas past the sides of the canvas's column, so on a
// window wider than the game it fills the whole width (a screen's sky, a dim). Its children keep
// their places.
void SpillPastColumn(engine::RectTransform* rt);

// The finger hint: a pointing hand that taps at its node's place (the fingertip), with a ring
// spreading from the tap; loops on unscaled time.
class FingerHint : public engine::Component {
public:
    float period = 1.2f; // seconds per tap
    engine::RectTransform* hand = nullptr;
    engine::Image* ring = nullptr;
    void Update() override;

private:
    float time_ = 0.0f;
};
FingerHint* MakeFingerHint(engine::Node* parent, glm::vec2 position);

} // namespace uikit
