#pragma once
// The economy pop-ups' templates, registered under HintPanel's paths: the shop ("UI/Panel/MallBox")
// with its confirmation, not-enough-gold and reward pop-ups, the gift box, the offer panel and the
// lucky wheel. Each builder fills a root the host stretches over its parent.

namespace engine {
class Node;
}

void RegisterShopTemplates();
void BuildMallBox(engine::Node& root);
void BuildBuySkinBox(engine::Node& root);
void BuildNotEnoughGoldBox(engine::Node& root);
void BuildGetItemPanel(engine::Node& root);
void BuildGiftBoxPanel(engine::Node& root);
void BuildPlayGiftPanel(engine::Node& root);
void BuildWheelPanel(engine::Node& root);
