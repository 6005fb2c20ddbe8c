#include "scenes/MainScreenScene.h"

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BtnClickAudio.h"
#include "sound/MainAudioMgr.h"
#include "scenes/LoadingScene.h"
#include "scenes/SettingTemplates.h"
#include "scenes/ShopTemplates.h"
#include "scenes/UiParts.h"
#include "ui/common/CountryLook.h"
#include "ui/common/Gallery.h"
#include "ui/common/UiKit.h"
#include "ui/common/WordTips.h"
#include "ui/main/MainScene.h"
#include "ui/panels/HintPanel.h"
#include "ui/panels/tips/SaveTipsPanel.h"

using namespace uiparts;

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

void BuildAudio(engine::Scene& scene) {
    engine::Node* root = scene.CreateRoot("MainAudioMgr");
    auto* music = root->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
    music->clip = "Audio/Music/Track2";
    engine::Node::Create("Effects", root)->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
    auto* audio = root->AddComponent<MainAudioMgr>();
    // In the order of MainAudioMgr::AudioIndex.
    audio->audioClips = {"Audio/Whoosh", "Audio/Click", "Audio/GetItem", "Audio/WheelRoll",
                         "Audio/WheelStop"};
    audio->normalBtnClip = "Audio/Click";
}

} // namespace

MainScene* BuildMainScreenLayout(engine::Scene& scene) {
    using uikit::colour::Hex;
    using Style = uikit::ButtonStyle;
    engine::Node* canvas = CanvasRoot(scene, "MainCanvas");
    auto* screen = canvas->AddComponent<MainScene>();
    Fill(*canvas, "Sky")->node().AddComponent<engine::Image>("UI/Common/bg_sky");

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
    uikit::Label(&votesWord->node(), 212, votesStyle);
    AlignAll(votesWord->node(), engine::TextAnchor::MiddleRight);
    engine::RectTransform* votesCount =
        Rect(votes->node(), "Count", {0.5f, 0.0f}, {0, 0}, {420, 80}, {0.5f, 0.0f});
    screen->voteText =
        uikit::Label(&votesCount->node(), 0, uikit::style::Number(56, uikit::colour::kNavy), "0");
    screen->voteText->alignment = engine::TextAnchor::MiddleRight;

    // The country card: its place as gold digits, and the ranking and vote buttons.
    engine::Image* card = uikit::Panel(canvas, {800, 560}, 8);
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
    auto named = [](engine::Button* b, const char* name) {
        b->node().SetName(name);
        return b;
    };
    engine::Button* rankBtn =
        named(uikit::MakeButton(&card->node(), Style::Secondary, 201, {460, 136}, {-140, -150}), "BtnRank");
    FontSize(rankBtn->node(), uikit::type::kCaption + 6);
    Bind(rankBtn, screen, &MainScene::OnRankBtn);
    Bind(named(uikit::MakeButton(&card->node(), Style::Reward, 18, {260, 136}, {240, -150}), "BtnVote"),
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
        {"BtnSetting", {-270, -20}, Style::Secondary, 3, &MainScene::OnSettingBtn},
        {"BtnShare", {-270, -180}, Style::Secondary, 34, &MainScene::OnShareBtn},
        {"BtnContribution", {-270, -340}, Style::Secondary, 202, &MainScene::OnShowContributionBtn},
        {"BtnMall", {270, -20}, Style::Reward, 2, &MainScene::OnMallBtn},
        {"BtnGift", {270, -180}, Style::Reward, 30, &MainScene::OnGiftBtn},
        {"BtnWheel", {270, -340}, Style::Reward, 28, &MainScene::OnWheelBtn},
    };
    for (const Side& side : sides) {
        engine::Button* b =
            named(uikit::MakeButton(canvas, side.style, side.word, {440, 136}, side.pos), side.name);
        FontSize(b->node(), uikit::type::kCaption + 6);
        Bind(b, screen, side.handler);
    }

    Bind(named(uikit::MakeButton(canvas, Style::Primary, 1, {640, 190}, {0, -640}), "BtnStart"), screen,
         &MainScene::OnStartGameBtn);
    return screen;
}

// The floating tip over every pop-up: the profile's hints rise in the lower part of the screen, on a
// dark plate, clear of a pop-up's own words, and fade.
void BuildWordTips(engine::Node& canvas) {
    engine::Node* tipsNode = &Fill(canvas, "WordTips")->node();
    engine::Node* rise = &uiparts::Rect(*tipsNode, "Anim", {0.5f, 0.5f}, {0, 0}, {860, 130})->node();
    // A dark plate under the words: the tip reads over any screen and over a pop-up's card.
    auto* plate = rise->AddComponent<engine::Image>("UI/Common/toast");
    plate->type = engine::Image::Type::Sliced;
    plate->raycastTarget = false;
    engine::RectTransform* words = uiparts::Rect(*rise, "Words", {0.5f, 0.5f}, {0, 0}, {800, 120});
    engine::Text* label = uiparts::Label(words->node(), "", 44, engine::Color::White());
    label->raycastTarget = false;
    auto* animator = rise->AddComponent<engine::Animator>();
    engine::AnimationClip up;
    up.name = "Up";
    up.curves.push_back({"",
                         engine::AnimationClip::Property::LocalPosition,
                         {{0.0f, glm::vec3(0.0f, -680.0f, 0.0f)}, {1.6f, glm::vec3(0.0f, -540.0f, 0.0f)}}});
    for (const char* path : {"", "Words/Label"}) {
        up.curves.push_back({path,
                             engine::AnimationClip::Property::Alpha,
                             {{0.0f, glm::vec3(1.0f)}, {1.2f, glm::vec3(1.0f)}, {1.6f, glm::vec3(0.0f)}}});
    }
    animator->AddClip(std::move(up));
    rise->SetActive(false);
    auto* tips = tipsNode->AddComponent<WordTips>();
    tips->contentText = label;
}

HintPanel* BuildPopupLayer(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "PopupCanvas", 10);
    engine::Node* hostNode = &Fill(*canvas, "HintPanel")->node();
    auto* host = hostNode->AddComponent<HintPanel>();
    engine::Image* dim = uikit::Backdrop(hostNode);
    engine::Node* bg = &dim->node();
    bg->SetName("Bg");
    bg->AddComponent<engine::Button>()->AddListener([h = engine::Handle<HintPanel>(host)] {
        if (h) {
            h->OnClickBg();
        }
    });
    bg->SetActive(false);
    host->bg = bg;
    host->selectCountryParent = &Fill(*hostNode, "SelectCountryParent")->node();
    BuildWordTips(*canvas);
    return host;
}

void BuildMainScreenScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    BuildAudio(scene);
    MainScene* screen = BuildMainScreenLayout(scene);
    HintPanel* popups = BuildPopupLayer(scene);
    // A pop-up is open while the layer holds anything besides its dim and the country choice's
    // parent, or the country choice holds its panel.
    screen->isPopupOpen = [layer = engine::Handle<HintPanel>(popups)] {
        const HintPanel* host = layer.Get();
        if (host == nullptr) {
            return false;
        }
        const engine::Node* countries = host->selectCountryParent.Get();
        if (countries != nullptr && countries->ChildCount() > 0) {
            return true;
        }
        const engine::Node& root = host->node();
        for (int i = 0; i < root.ChildCount(); ++i) {
            const engine::Node* child = root.GetChild(i);
            if (child != host->bg.Get() && child != countries && child->activeSelf()) {
                return true;
            }
        }
        return host->bg && host->bg->activeSelf();
    };
}

void RegisterMainScreenScene() {
    RegisterSettingTemplates();
    RegisterShopTemplates();
    engine::SceneManager::Register("MainScene", BuildMainScreenScene);
    RegisterGalleryScreen({"Main", "MainScene", nullptr, 0.5});
    // The tip of a store that cannot be written, and a vote the server refused.
    // The tips live on the first scene's canvas, kept across scenes: shown for the picture only.
    GalleryScreen saveTip{"SaveTip", "MainScene",
                          [] {
                              if (engine::Scene* scene = engine::SceneManager::ActiveScene()) {
                                  BuildFirstSceneObjects(*scene);
                              }
                              if (auto* tips = engine::FindObjectOfType<SaveTipsPanel>()) {
                                  tips->ShowTip(SaveTipsPanel::kFullWordId);
                              }
                          },
                          0.5};
    saveTip.close = [] {
        if (auto* tips = engine::FindObjectOfType<SaveTipsPanel>()) {
            tips->OnClickCloseBtn();
        }
    };
    RegisterGalleryScreen(std::move(saveTip));
    RegisterGalleryScreen({"VoteRefused", "MainScene",
                           [] {
                               if (UserManager* hub = UserManager::Ins) {
                                   hub->contributionScore = 40;
                                   hub->ShowVoteBox(102);
                                   hub->ShowHint(hub->GetWordWithID(UserManager::kVoteUnavailableWordId));
                               }
                           },
                           0.5});
    RegisterGalleryScreen({"Settings", "MainScene",
                           [] {
                               if (UserManager::Ins != nullptr) {
                                   UserManager::Ins->ShowSettingBox();
                               }
                           },
                           0.5});
}
