#pragma once
// ContributionPanel — the contribution information panel. Its texts are the scene's own.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Text;
} // namespace engine

class ContributionPanel : public engine::Component {
public:
    engine::Handle<engine::Text> highestRankText;
    engine::Handle<engine::Text> contributionScoreText;
    engine::Handle<engine::Node> supportList;

    void Start() override;
    void OnExitBtn();
};
