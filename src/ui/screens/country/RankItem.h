#pragma once
// RankItem — one row of the ranking panel: the country's flag, name and vote total. A press opens
// the vote box for that country.

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "profile/RankItemData.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine

class RankItem : public engine::Component {
public:
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Text> changeRankText;
    engine::Handle<engine::Image> flageObj;
    engine::Handle<engine::Node> arrowObj;
    RankItemData curRankItemData;

    void RefreshInfo(const RankItemData& data);
    void OnBtnClick();
};
