#pragma once
// JoinCountryBoxPanel — the announcement that the player has joined a country: its flag ball and
// name, stars flying in from above, and 2 s later a fresh race session in the race scene.

#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine

class JoinCountryBoxPanel : public engine::Component, public IPanelInitId {
public:
    static constexpr float kEnterGameDelay = 2.0f;
    static constexpr float kStarFlyTime = 0.3f;
    // Where the stars start, in their parent's units.
    static constexpr float kStarStartY = 750.0f;

    std::vector<engine::Handle<engine::Node>> starList;
    engine::Handle<engine::Image> flag;
    engine::Handle<engine::Text> countryName;
    bool isEnterGame = false;

    void InitInfo(int id) override;
    void Start() override;
    // Once: a new race session and the race scene.
    void EnterGame();

private:
    void StarAnimation();
};
