#include "scenes/MainScreenScene.h"

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/BtnClickAudio.h"
#include "race/MainAudioMgr.h"
#include "scenes/SettingTemplates.h"
#include "scenes/UiParts.h"
#include "ui/main/MainScene.h"
#include "ui/panels/HintPanel.h"

using namespace uiparts;
namespace pal = uiparts::palette;

namespace {

// A button bound to one handler of the screen.
void Bind(engine::Button* button, MainScene* screen, void (MainScene::*handler)()) {
    button->node().AddComponent<BtnClickAudio>();
    button->AddListener([h = engine::Handle<MainScene>(screen), handler] {
        if (MainScene* s = h.Get()) {
            (s->*handler)();
        }
    });
}

void BuildAudio(engine::Scene& scene) {
    engine::Node* root = scene.CreateRoot("MainAudioMgr");
    auto* music = root->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
    music->clip = "Audio/Music/Track2";
    engine::Node::Create("Effects", root)->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
    auto* audio = root->AddComponent<MainAudioMgr>();
    // In the order of MainAudioMgr::AudioIndex.
    audio->audioClips = {"Audio/Whoosh", "Audio/Click", "Audio/Coin", "Audio/Click", "Audio/CountdownGo"};
    audio->normalBtnClip = "Audio/Click";
}

} // namespace

MainScene* BuildMainScreenLayout(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "MainCanvas");
    auto* screen = canvas->AddComponent<MainScene>();
    PanelOn(Fill(*canvas, "Background")->node(), pal::kSky);
    Panel(*canvas, "Ground", {0.5f, 0.0f}, {0, 260}, {1080, 520}, pal::kSkyDeep);

    // Top bar: the level label on the left, the vote count on the right.
    engine::Image* bar = Panel(*canvas, "TopBar", {0.5f, 1.0f}, {0, -90}, {1080, 180}, pal::kSkyDeep);
    engine::RectTransform* level =
        Rect(bar->node(), "HighestLevel", {0.0f, 0.5f}, {50, 0}, {560, 100}, {0.0f, 0.5f});
    screen->highestLevelText =
        Label(level->node(), "", 46, engine::Color::White(), engine::TextAnchor::MiddleLeft);
    engine::RectTransform* votes =
        Rect(bar->node(), "Votes", {1.0f, 0.5f}, {-50, 0}, {420, 130}, {1.0f, 0.5f});
    engine::RectTransform* votesWord =
        Rect(votes->node(), "Word", {0.5f, 1.0f}, {0, 0}, {420, 60}, {0.5f, 1.0f});
    WordLabel(votesWord->node(), 212, 34, pal::kPanel, engine::TextAnchor::MiddleRight);
    engine::RectTransform* votesCount =
        Rect(votes->node(), "Count", {0.5f, 0.0f}, {0, 0}, {420, 70}, {0.5f, 0.0f});
    screen->voteText =
        Label(votesCount->node(), "0", 52, engine::Color::White(), engine::TextAnchor::MiddleRight);

    // The country card: its place as picture digits, and the ranking and vote buttons.
    engine::Image* card = Panel(*canvas, "RankCard", {0.5f, 0.5f}, {0, 420}, {700, 520}, pal::kPanel);
    engine::RectTransform* cardTitle =
        Rect(card->node(), "Title", {0.5f, 1.0f}, {0, -30}, {640, 70}, {0.5f, 1.0f});
    WordLabel(cardTitle->node(), 8, 44, pal::kInk);
    for (int d = 0; d <= 9; ++d) {
        screen->rankNumberSprList.push_back(fmt::format("UI/SortNum/{}", d));
    }
    const char* slotNames[3] = {"Hundreds", "Tens", "Ones"};
    for (int i = 0; i < 3; ++i) {
        engine::Image* slot = Panel(card->node(), slotNames[i], {0.5f, 0.5f},
                                    {80.0f * static_cast<float>(i - 1), 40}, {72, 120}, pal::kInk);
        slot->SetSprite("UI/SortNum/0");
        slot->raycastTarget = false;
        screen->rankNumberObjList[static_cast<size_t>(i)] = slot;
        // The slots stay empty until the hub's first ranking refresh.
        slot->node().SetActive(false);
    }
    Bind(WordButton(card->node(), "BtnRank", {0.5f, 0.0f}, {-160, 90}, {300, 110}, pal::kBlue, 201, 34),
         screen, &MainScene::OnRankBtn);
    Bind(WordButton(card->node(), "BtnVote", {0.5f, 0.0f}, {170, 90}, {280, 110}, pal::kOrange, 18), screen,
         &MainScene::OnVoteBtn);

    // Side buttons.
    struct Side {
        const char* name;
        glm::vec2 pos;
        engine::Color color;
        int word;
        void (MainScene::*handler)();
    };
    const Side sides[] = {
        {"BtnSetting", {-330, -20}, pal::kGrey, 3, &MainScene::OnSettingBtn},
        {"BtnShare", {-330, -180}, pal::kBlue, 34, &MainScene::OnShareBtn},
        {"BtnContribution", {-330, -340}, pal::kPurple, 202, &MainScene::OnShowContributionBtn},
        {"BtnMall", {330, -20}, pal::kOrange, 2, &MainScene::OnMallBtn},
        {"BtnGift", {330, -180}, pal::kRed, 30, &MainScene::OnGiftBtn},
        {"BtnWheel", {330, -340}, pal::kPurple, 28, &MainScene::OnWheelBtn},
    };
    for (const Side& s : sides) {
        Bind(WordButton(*canvas, s.name, {0.5f, 0.5f}, s.pos, {380, 130}, s.color, s.word, 36), screen,
             s.handler);
    }

    Bind(WordButton(*canvas, "BtnStart", {0.5f, 0.0f}, {0, 300}, {640, 200}, pal::kGreen, 1, 76), screen,
         &MainScene::OnStartGameBtn);
    return screen;
}

HintPanel* BuildPopupLayer(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "PopupCanvas", 10);
    engine::Node* hostNode = &Fill(*canvas, "HintPanel")->node();
    auto* host = hostNode->AddComponent<HintPanel>();
    engine::Node* bg = &Fill(*hostNode, "Bg")->node();
    PanelOn(*bg, pal::kDim);
    bg->AddComponent<engine::Button>()->AddListener([h = engine::Handle<HintPanel>(host)] {
        if (h) {
            h->OnClickBg();
        }
    });
    bg->SetActive(false);
    host->bg = bg;
    host->selectCountryParent = &Fill(*hostNode, "SelectCountryParent")->node();
    return host;
}

void BuildMainScreenScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    BuildAudio(scene);
    BuildMainScreenLayout(scene);
    BuildPopupLayer(scene);
}

void RegisterMainScreenScene() {
    RegisterSettingTemplates();
    engine::SceneManager::Register("MainScene", BuildMainScreenScene);
}
