#pragma once
// The shop's templates, registered under HintPanel's paths: the shop ("UI/Panel/MallBox") with its
// skin and road cells, the confirmation box and the not-enough-gold box. Each builder fills a root
// the host stretches over its parent.

namespace engine {
class Node;
}

void RegisterShopTemplates();
void BuildMallBox(engine::Node& root);
void BuildBuySkinBox(engine::Node& root);
void BuildNotEnoughGoldBox(engine::Node& root);
