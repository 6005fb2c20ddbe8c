#include "ui/screens/loading/LoadingLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/screens/loading/Loading.h"

using namespace uiparts;
using uikit::colour::Hex;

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
