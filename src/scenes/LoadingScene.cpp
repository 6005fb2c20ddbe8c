#include "scenes/LoadingScene.h"

#include "config/UsedWordIds.h"
#include "framework/GameQualityMgr.h"
#include "framework/QualitySettingMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/UiParts.h"
#include "ui/common/Gallery.h"
#include "ui/common/UIWordItem.h"
#include "ui/common/UiKit.h"
#include "ui/loading/Loading.h"
#include "ui/panels/tips/NetworkTipsPanel.h"
#include "ui/panels/tips/NoADSTipsPanel.h"
#include "ui/panels/tips/SaveTipsPanel.h"

using namespace uiparts;

namespace {

using uikit::colour::Hex;

// A hidden tip: a dimmed screen with a card of one word and one button.
engine::Node* TipCard(engine::Node& parent, const std::string& name, int wordId, int buttonWordId,
                      engine::Button** button) {
    engine::Node* tip = &Fill(parent, name)->node();
    // The dimmed screen takes every press while the tip is up.
    uikit::Backdrop(tip)->node().AddComponent<engine::Button>();
    engine::Image* card = uikit::Panel(tip, {920, 620});
    card->node().SetName("Card");
    engine::RectTransform* words = uikit::Element(&card->node(), "Words", {760, 300}, {0, 80});
    uikit::CentredLabel(&words->node(), wordId, uikit::style::Body(Hex(uikit::colour::kNavy)));
    *button =
        uikit::MakeButton(&card->node(), uikit::ButtonStyle::Secondary, buttonWordId, {360, 136}, {0, -180});
    tip->SetActive(false);
    return tip;
}

// The tip's button calls its panel's OnClickCloseBtn while the panel lives.
template <class Panel> void BindClose(engine::Button* button, Panel* panel) {
    button->AddListener([h = engine::Handle<Panel>(panel)] {
        if (h) {
            h->OnClickCloseBtn();
        }
    });
}

void BuildTipsCanvas(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "TipsCanvas", 100);
    engine::DontDestroyOnLoad(canvas);

    auto* net = canvas->AddComponent<NetworkTipsPanel>();
    engine::Button* quit = nullptr;
    net->root = TipCard(*canvas, "NetworkTips", 38, 40, &quit);
    BindClose(quit, net);

    auto* noAds = canvas->AddComponent<NoADSTipsPanel>();
    engine::Button* close = nullptr;
    noAds->root = TipCard(*canvas, "NoADSTips", 39, 36, &close);
    BindClose(close, noAds);

    auto* save = canvas->AddComponent<SaveTipsPanel>();
    engine::Button* ok = nullptr;
    engine::Node* saveTip = TipCard(*canvas, "SaveTips", SaveTipsPanel::kFullWordId, 36, &ok);
    save->root = saveTip;
    if (engine::Node* words = saveTip->Find("Card/Words")) {
        save->words = words->GetComponentInChildren<UIWordItem>(true);
    }
    BindClose(ok, save);
}

} // namespace

void BuildFirstSceneObjects(engine::Scene& scene) {
    if (FirstSceneOptions::placeQualityManagers &&
        engine::FindObjectOfType<QualitySettingMgr>(true) == nullptr) {
        engine::Node* quality = scene.CreateRoot("QualityMgr");
        engine::DontDestroyOnLoad(quality);
        quality->AddComponent<QualitySettingMgr>();
        quality->AddComponent<GameQualityMgr>();
    }
    if (NoADSTipsPanel::Ins == nullptr) {
        BuildTipsCanvas(scene);
    }
}

Loading* BuildLoadingLayout(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "LoadingCanvas");
    engine::RectTransform* sky = Fill(*canvas, "Sky");
    sky->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    uikit::SpillPastColumn(sky);

    engine::RectTransform* ball = uikit::Element(canvas, "Ball", {280, 280}, {0, 420});
    ball->node().AddComponent<engine::Image>("UI/Ball/ball_101");
    // The game's name is one picture in every language.
    engine::RectTransform* title = uikit::Element(canvas, "Title", {1000, 200}, {0, 160});
    title->node().AddComponent<engine::Image>("UI/Common/logo")->raycastTarget = false;

    auto* loading = canvas->AddComponent<Loading>();
    // Left-aligned on the bar's left edge, so the dots grow without moving the word.
    engine::RectTransform* label = Rect(*canvas, "LoadingText", {0.5f, 0.0f}, {0, 370}, {820, 80});
    // Navy on the sky's light lower half: over 4.5 : 1 against the sky behind it (white is not).
    uikit::TextStyle loadingStyle = uikit::style::Body(Hex(uikit::colour::kNavy));
    loading->loadingText = uikit::Label(&label->node(), 0, loadingStyle, loading->LoadingLine());

    // The bar: the groove, and the green fill the slider stretches from the left.
    engine::RectTransform* bar = Rect(*canvas, "ProgressBar", {0.5f, 0.0f}, {0, 280}, {820, 56});
    auto* groove = bar->node().AddComponent<engine::Image>("UI/Common/slider_track");
    groove->type = engine::Image::Type::Sliced;
    groove->sliceScale = 1.2f;
    auto* fill = Fill(bar->node(), "Fill")->node().AddComponent<engine::Image>("UI/Common/progress_fill");
    fill->type = engine::Image::Type::Sliced;
    fill->sliceScale = 1.2f;
    fill->raycastTarget = false;
    auto* slider = bar->node().AddComponent<engine::Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->interactable = false;
    slider->SetValue(0.0f, false);
    loading->progressBar = slider;

    // Under the bar while a returning player's profile is restored or a slow server is waited on.
    engine::RectTransform* restoring = Rect(*canvas, "RestoringText", {0.5f, 0.0f}, {0, 200}, {900, 70});
    loading->restoringText = uikit::CentredLabel(&restoring->node(), 0, loadingStyle, "");
    loading->restoringText->node().SetActive(false);

    engine::RectTransform* message = Rect(*canvas, "TableMessage", {0.5f, 0.5f}, {0, -260}, {940, 560});
    loading->messageText = Label(message->node(), "", uikit::type::kBody, engine::Color::White());
    loading->messageText->node().SetActive(false);
    return loading;
}

void BuildLoadingScene(engine::Scene& scene) {
    BuildFirstSceneObjects(scene);
    EventSystemRoot(scene);
    BuildLoadingLayout(scene);
}

void RegisterLoadingScene() {
    engine::SceneManager::Register("Loading", BuildLoadingScene);
    // The bar a second into its fill.
    RegisterGalleryScreen({"Loading", "Loading", nullptr, 1.0});
    // A returning player's profile on its way back.
    RegisterGalleryScreen({"LoadingRestoring", "Loading",
                           [] {
                               if (Loading* loading = engine::FindObjectOfType<Loading>()) {
                                   loading->ShowRestoring(true);
                               }
                           },
                           0.5});
    // A slow web account server after the bar filled.
    RegisterGalleryScreen({"LoadingConnecting", "Loading",
                           [] {
                               if (Loading* loading = engine::FindObjectOfType<Loading>()) {
                                   loading->ShowWaitLine(kConnectingWord);
                               }
                           },
                           0.5});
}
