#include "ui/screens/main/MainLayout.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BtnClickAudio.h"
#include "ui/common/CountryLook.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/main/MainScene.h"

using namespace uiparts;

namespace {

// Every text under node at this alignment / size.
void AlignAll(engine::Node& node, engine::TextAnchor alignment) {
    for (engine::Text* t : node.GetComponentsInChildren<engine::Text>(true)) {
        t->alignment = alignment;
    }
}
void FontSize(engine::Node& node, int size) {
    for (engine::Text* t : node.GetComponentsInChildren<engine::Text>(true)) {
        t->fontSize = size;
    }
}

} // namespace

MainScene* BuildMainScreenLayout(engine::Scene& scene) {
    using uikit::colour::Hex;
    using Style = uikit::ButtonStyle;
    engine::Node* canvas = CanvasRoot(scene, "MainCanvas");
    auto* screen = canvas->AddComponent<MainScene>();
    engine::RectTransform* sky = Fill(*canvas, "Sky");
    sky->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    uikit::SpillPastColumn(sky);

    // Top bar: the level label on the left, the vote count on the right.
    engine::RectTransform* level =
        Rect(*canvas, "HighestLevel", {0.0f, 1.0f}, {48, -48}, {600, 90}, {0.0f, 1.0f});
    screen->highestLevelText =
        uikit::Label(&level->node(), 0, uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy));
    engine::RectTransform* votes = Rect(*canvas, "Votes", {1.0f, 1.0f}, {-48, -40}, {420, 140}, {1.0f, 1.0f});
    engine::RectTransform* votesWord =
        Rect(votes->node(), "Word", {0.5f, 1.0f}, {0, 0}, {420, 60}, {0.5f, 1.0f});
    uikit::TextStyle votesStyle = uikit::style::Caption(engine::Color::White());
    votesStyle.shadow = true;
    uikit::Label(&votesWord->node(), uikit::kWordVotesCast, votesStyle);
    AlignAll(votesWord->node(), engine::TextAnchor::MiddleRight);
    engine::RectTransform* votesCount =
        Rect(votes->node(), "Count", {0.5f, 0.0f}, {0, 0}, {420, 80}, {0.5f, 0.0f});
    screen->voteText =
        uikit::Label(&votesCount->node(), 0, uikit::style::Number(56, uikit::colour::kNavy), "0");
    screen->voteText->alignment = engine::TextAnchor::MiddleRight;

    // The country card: its place as gold digits, and the ranking and vote buttons.
    engine::Image* card = uikit::Panel(canvas, {800, 560}, uikit::kWordRank);
    card->node().SetName("RankCard");
    card->rectTransform().SetAnchoredPosition({0, 440});
    for (int d = 0; d <= 9; ++d) {
        screen->rankNumberSprList.push_back(fmt::format("UI/Common/Digits/{}", d));
    }
    const char* slotNames[3] = {"Hundreds", "Tens", "Ones"};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* slot =
            uikit::Element(&card->node(), slotNames[i], {96, 126}, {80.0f * static_cast<float>(i - 1), 60});
        // Until the hub's first ranking refresh the slots show 999, the place of a country that
        // is not in the ranking.
        auto* image = slot->node().AddComponent<engine::Image>(screen->rankNumberSprList[9]);
        image->raycastTarget = false;
        screen->rankNumberObjList[static_cast<size_t>(i)] = image;
    }
    // The player's country's flag ball, left of its place; a press opens the country choice.
    engine::RectTransform* flag = uikit::Element(&card->node(), "BtnCountry", {160, 160}, {-262, 60});
    flag->node().AddComponent<engine::Image>(
        countrylook::FlagBallPicture(UserManager::Ins != nullptr ? UserManager::Ins->myCountryID() : 101));
    flag->node().AddComponent<BtnClickAudio>();
    flag->node().AddComponent<engine::Button>()->AddListener([] {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSelectedCountryBox();
        }
    });
    engine::Button* rankBtn = uikit::MakeButton(&card->node(), {.style = Style::Secondary,
                                                                .word = uikit::kWordCountryRanking,
                                                                .size = {460, 136},
                                                                .pos = {-140, -150},
                                                                .name = "BtnRank"});
    FontSize(rankBtn->node(), uikit::type::kCaption + 6);
    uikit::Bind(rankBtn, screen, &MainScene::OnRankBtn);
    uikit::Bind(uikit::MakeButton(&card->node(), {.style = Style::Reward,
                                                  .word = uikit::kWordVote,
                                                  .size = {260, 136},
                                                  .pos = {240, -150},
                                                  .name = "BtnVote"}),
                screen, &MainScene::OnVoteBtn);

    // Side buttons.
    struct Side {
        const char* name;
        glm::vec2 pos;
        Style style;
        int word;
        void (MainScene::*handler)();
    };
    const Side sides[] = {
        {"BtnSetting", {-270, -20}, Style::Secondary, uikit::kWordSettings, &MainScene::OnSettingBtn},
        {"BtnShare", {-270, -180}, Style::Secondary, uikit::kWordShare, &MainScene::OnShareBtn},
        {"BtnContribution",
         {-270, -340},
         Style::Secondary,
         uikit::kWordContribution,
         &MainScene::OnShowContributionBtn},
        {"BtnMall", {270, -20}, Style::Reward, uikit::kWordShop, &MainScene::OnMallBtn},
        {"BtnGift", {270, -180}, Style::Reward, uikit::kWordGifts, &MainScene::OnGiftBtn},
        {"BtnWheel", {270, -340}, Style::Reward, uikit::kWordLuckyWheel, &MainScene::OnWheelBtn},
    };
    for (const Side& side : sides) {
        engine::Button* b = uikit::MakeButton(
            canvas,
            {.style = side.style, .word = side.word, .size = {440, 136}, .pos = side.pos, .name = side.name});
        FontSize(b->node(), uikit::type::kCaption + 6);
        uikit::Bind(b, screen, side.handler);
    }

    uikit::Bind(uikit::MakeButton(canvas, {.style = Style::Primary,
                                           .word = uikit::kWordStart,
                                           .size = {640, 190},
                                           .pos = {0, -640},
                                           .name = "BtnStart"}),
                screen, &MainScene::OnStartGameBtn);
    return screen;
}
