#include "scenes/LoadingScene.h"

#include "framework/GameQualityMgr.h"
#include "framework/QualitySettingMgr.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/UiParts.h"
#include "ui/loading/Loading.h"
#include "ui/panels/tips/NetworkTipsPanel.h"
#include "ui/panels/tips/NoADSTipsPanel.h"

using namespace uiparts;
namespace pal = uiparts::palette;

namespace {

// A hidden tip: a dimmed screen with a card of one word and one button.
engine::Node* TipCard(engine::Node& parent, const std::string& name, int wordId, int buttonWordId,
                      engine::Button** button) {
    engine::Node* tip = &Fill(parent, name)->node();
    PanelOn(*tip, pal::kDim);
    // The dimmed screen takes every press while the tip is up.
    tip->AddComponent<engine::Button>();
    engine::Image* card = Panel(*tip, "Card", {0.5f, 0.5f}, {0, 0}, {860, 520}, pal::kPanel);
    engine::RectTransform* words =
        Rect(card->node(), "Words", {0.5f, 1.0f}, {0, -60}, {760, 260}, {0.5f, 1.0f});
    WordLabel(words->node(), wordId, 44, pal::kInk);
    *button =
        WordButton(card->node(), "Button", {0.5f, 0.0f}, {0, 130}, {420, 130}, pal::kOrange, buttonWordId);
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
    PanelOn(Fill(*canvas, "Background")->node(), pal::kSky);
    Panel(*canvas, "Ground", {0.5f, 0.0f}, {0, 260}, {1080, 520}, pal::kSkyDeep);

    engine::RectTransform* title = Rect(*canvas, "Title", {0.5f, 0.5f}, {0, 330}, {1000, 220});
    Label(title->node(), "ROLLWAY", 150, engine::Color::White());
    engine::RectTransform* tagline = Rect(*canvas, "Tagline", {0.5f, 0.5f}, {0, 170}, {1000, 80});
    Label(tagline->node(), "Roll, race, win", 48, pal::kPanel);

    auto* loading = canvas->AddComponent<Loading>();
    // Left-aligned, so the dots grow without moving the word.
    engine::RectTransform* label = Rect(*canvas, "LoadingText", {0.5f, 0.0f}, {-105, 360}, {420, 80});
    loading->loadingText = Label(label->node(), loading->loadingTextList[0], 52, engine::Color::White(),
                                 engine::TextAnchor::MiddleLeft);

    engine::Image* bar =
        Panel(*canvas, "ProgressBar", {0.5f, 0.0f}, {0, 250}, {820, 48}, pal::kInk.WithAlpha(0.6f));
    engine::Image* fill = PanelOn(Fill(bar->node(), "Fill")->node(), pal::kOrange);
    fill->raycastTarget = false;
    auto* slider = bar->node().AddComponent<engine::Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->interactable = false;
    slider->SetValue(0.0f, false);
    loading->progressBar = slider;

    engine::RectTransform* message = Rect(*canvas, "TableMessage", {0.5f, 0.5f}, {0, -200}, {940, 520});
    loading->messageText = Label(message->node(), "", 40, engine::Color::White());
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
}
