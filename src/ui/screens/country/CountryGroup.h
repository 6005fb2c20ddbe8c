#pragma once
// CountryGroup — one continent's flag balls on a lit board: up to 36 balls a page; a continent with
// more countries shows its second page 5 s after the first and alternates for as long as it lives.
// It can also show a country's place, with one skin ball for every place below 37.

#include <array>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "profile/RankItemData.h"

namespace engine {
class Graphic;
class Image;
class Node;
class Text;
} // namespace engine
class FlagBall;

class CountryGroup : public engine::Component {
public:
    static constexpr int kBallsPerPage = 36;
    static constexpr float kPageTime = 5.0f;

    engine::Handle<engine::Image> lightImg;
    std::array<std::string, 2> lightSprList;
    engine::Handle<engine::Text> continentNameText;
    std::vector<engine::Handle<FlagBall>> ballItemList;
    engine::Handle<engine::Node> gameNameBox;
    engine::Handle<engine::Node> countryNameBox;
    engine::Handle<engine::Node> rankNameBox;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Text> nameText;
    float lightFrameTime = 0.2f;
    int curLightIdx = 0;
    std::array<int, 6> countryCntList{0, 48, 35, 16, 45, 54};
    std::array<std::string, 6> continentNameList;
    int continentId = 0;
    int maxBallCnt = 0;
    bool isFirstPage = true;
    float fadeInTime = 2.0f;

    void Awake() override;
    void Start() override;
    void InitInfo(int continentIdx);
    void RefreshBallsInfo();
    void InitRankInfo(const RankItemData& rankData, int rank);
    // The rank box alone: the country's place, its votes and its name.
    void ShowPlace(const RankItemData& rankData);
    void RefreshRankItemInfo(int itemCnt);
    void FadeIn();

private:
    void ChangeLightSpr();
    void ShowPage(int firstNumber);
    void FadeToOpaque(engine::Graphic* graphic);
};
