/*
 * Builds the three tips in one pass. A shared helper makes each hidden card and hands back its
 * button; the canvas builder then gives each panel component its card as root and binds the button
 * to that panel's close method. The components sit on the canvas rather than on the cards, so
 * hiding a card leaves its component's own node active.
 */
#include "ui/screens/tips/TipsLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/common/UIWordItem.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/tips/NetworkTipsPanel.h"
#include "ui/screens/tips/NoADSTipsPanel.h"
#include "ui/screens/tips/SaveTipsPanel.h"

using namespace uiparts;

namespace {

using uikit::colour::Hex;

// A hidden tip: a dimmed screen with a card of one word and one button.
engine::Node* TipCard(engine::Node& parent, const std::string& name, int wordId, int buttonWordId,
                      engine::Button** button) {
    engine::Node* tip = &Fill(parent, name)->node();
    // The dimmed screen takes every press while the tip is up.
    uikit::Backdrop(tip)->node().AddComponent<engine::Button>();
    engine::Image* card = uikit::Panel(tip, {uikit::kPopupWidth, 620});
    // BuildTipsCanvas finds the save tip's text by the path "Card/Words", so this name and "Words"
    // below must match it.
    card->node().SetName("Card");
    engine::RectTransform* words = uikit::Element(&card->node(), "Words", {760, 300}, {0, 80});
    uikit::CentredLabel(&words->node(), wordId, uikit::style::Body(Hex(uikit::colour::kNavy)));
    *button = uikit::MakeButton(
        &card->node(),
        {.style = uikit::ButtonStyle::Secondary, .word = buttonWordId, .size = {360, 136}, .pos = {0, -180}});
    tip->SetActive(false);
    return tip;
}

} // namespace

// Call it once: each call adds another three panels and cards, and the canvas outlives the scene
// it was built in.
void BuildTipsCanvas(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "TipsCanvas", 100);
    engine::DontDestroyOnLoad(canvas);

    auto* net = canvas->AddComponent<NetworkTipsPanel>();
    engine::Button* quit = nullptr;
    // TipCard sets quit through the pointer, so it has to run before Bind uses the button.
    net->root = TipCard(*canvas, "NetworkTips", uikit::kWordNoNetwork, uikit::kWordQuit, &quit);
    uikit::Bind(quit, net, &NetworkTipsPanel::OnClickCloseBtn, uikit::Click::Silent);

    auto* noAds = canvas->AddComponent<NoADSTipsPanel>();
    engine::Button* close = nullptr;
    noAds->root = TipCard(*canvas, "NoADSTips", uikit::kWordNoAds, uikit::kWordClose, &close);
    uikit::Bind(close, noAds, &NoADSTipsPanel::OnClickCloseBtn, uikit::Click::Silent);

    auto* save = canvas->AddComponent<SaveTipsPanel>();
    engine::Button* ok = nullptr;
    engine::Node* saveTip = TipCard(*canvas, "SaveTips", SaveTipsPanel::kFullWordId, uikit::kWordClose, &ok);
    save->root = saveTip;
    // Here the tip is already inactive. If the path is not found, save->words simply stays unset.
    if (engine::Node* words = saveTip->Find("Card/Words")) {
        save->words = words->GetComponentInChildren<UIWordItem>(true);
    }
    uikit::Bind(ok, save, &SaveTipsPanel::OnClickCloseBtn, uikit::Click::Silent);
}
