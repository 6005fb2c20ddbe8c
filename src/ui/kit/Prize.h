#pragma once
// What a player gets or pays, one way on every screen (docs/art.md, Rewards and prices): amounts in
// the language's number form, the count chip on an item, a price tag (coin and amount, centred
// together), a prize (picture on a glow, its chip and name) and the reward card — title plate,
// ray burst, the prize large with its amount, the Collect button — that every reward moment uses.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "ui/kit/UiKit.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
} // namespace engine

namespace uikit {

// Amounts as the three languages write them (all group thousands with ","): "+4,800", "×6", and
// durations through their words: "1 h" / "1小时" / "1時間", "30 min" / "30分钟" / "30分".
std::string PlusAmount(std::int64_t amount);
std::string TimesCount(std::int64_t count);
std::string Hours(int hours);
std::string Minutes(int minutes);

// A count chip (a navy pill, white display digits) on an item's lower-right corner; it widens
// with its text. Returns its text ("×10", "1 h").
engine::Text* CountChip(engine::Node* item);

// Centres an icon (may be null) and its text together on their row, the text as wide as it needs,
// whenever the text changes.
class PriceRow : public engine::Component {
public:
    engine::RectTransform* icon = nullptr;
    engine::Text* text = nullptr;
    float gap = 12.0f;
    void LateUpdate() override;
    void Arrange();

private:
    std::string arranged_;
    bool done_ = false;
};

// A price: the coin and the amount beside it, centred together (the shop's cells, the buy box, the
// wheel's "10 per spin" row); without the coin, a money price on a reward button.
struct PriceTagDef {
    std::string name = "Price";
    glm::vec2 size{400, 80};
    glm::vec2 pos{0, 0};
    bool coin = true;
    float coinSize = 64.0f;
    TextStyle style = style::OnLight(type::kBody);
};
// Returns the amount's text (its node "<name>/Amount/Label").
engine::Text* PriceTag(engine::Node* parent, const PriceTagDef& def);

// A prize: its picture ("Pic") on a sunshine glow, its count chip ("Count") and its name ("Name")
// under it. With `large`, the amount is the big gold number under the picture instead of a chip.
struct PrizeDef {
    std::string name = "Prize";
    glm::vec2 pos{0, 0};
    float size = 200.0f;
    float nameWidth = 280.0f;
    bool large = false;
};
struct Prize {
    engine::Node* node = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* amount = nullptr;
    engine::Text* name = nullptr;
};
Prize MakePrize(engine::Node* parent, const PrizeDef& def);

// Turns its node slowly on unscaled time (the ray burst); 0: still (reduced motion).
class Turn : public engine::Component {
public:
    float degreesPerSecond = 12.0f;
    void Update() override;
};

// The reward card under root (filled; the pop-up layer or the race dims behind it): the title plate (word
// 460), the turning ray burst behind the prizes, six prize places — 0 alone and large, 1-2 a pair, 3-5 a row
// of three — and the Collect button (word 461, "BtnCollect") at its bottom.
struct RewardCard {
    engine::Node* card = nullptr;
    Turn* rays = nullptr;
    std::vector<Prize> prizes;
    engine::Button* collect = nullptr;
};
RewardCard MakeRewardCard(engine::Node& root);

} // namespace uikit
