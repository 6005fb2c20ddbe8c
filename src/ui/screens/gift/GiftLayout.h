#pragma once
// The gifts' templates, registered under HintPanel's paths: the reward panel ("UI/Panel/GetItemPanel"),
// the gift box and the offer panel. Each builder fills a root the host stretches over its parent.

namespace engine {
class Node;
}

void RegisterGiftTemplates();
void BuildGetItemPanel(engine::Node& root);
void BuildGiftBoxPanel(engine::Node& root);
void BuildPlayGiftPanel(engine::Node& root);
