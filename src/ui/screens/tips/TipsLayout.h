#pragma once
// Layout of the tips canvas: the network tip, the no-ads tip and the save tip, each a hidden dimmed
// screen with a card of one word and one button, on a canvas of their own (sort order 100) kept
// across scenes.

namespace engine {
class Scene;
} // namespace engine

void BuildTipsCanvas(engine::Scene& scene);
