/*
 * Assembles the pop-up canvas in code: a full-size host node, under it the dimming backdrop and
 * the country parent, and after the host the word tips. Creation order matters, since later
 * siblings are drawn over earlier ones: country boxes come over bg, and tips over both. The host
 * is returned with both its handles set.
 */
#include "ui/screens/popups/PopupLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/WordTips.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/screens/popups/HintPanel.h"

using namespace uiparts;

namespace {

// The floating tip over every pop-up: the profile's hints rise in the lower part of the screen, on a
// dark plate, clear of a pop-up's own words, and fade.
void BuildWordTips(engine::Node& canvas) {
    engine::Node* tipsNode = &Fill(canvas, "WordTips")->node();
    engine::Node* rise = &uiparts::Rect(*tipsNode, "Anim", {0.5f, 0.5f}, {0, 0}, {860, 130})->node();
    // A dark plate under the words: the tip reads over any screen and over a pop-up's card.
    auto* plate = rise->AddComponent<engine::Image>("UI/Common/toast");
    plate->type = engine::Image::Type::Sliced;
    // Neither the plate nor the label takes presses, so the tip can float over a button without
    // blocking it.
    plate->raycastTarget = false;
    engine::RectTransform* words = uiparts::Rect(*rise, "Words", {0.5f, 0.5f}, {0, 0}, {800, 120});
    engine::Text* label = uiparts::Label(words->node(), "", 44, engine::Color::White());
    label->raycastTarget = false;
    auto* animator = rise->AddComponent<engine::Animator>();
    engine::AnimationClip up;
    up.name = "Up";
    // The empty path is the animated node itself: it rises 140 units in 1.6 seconds, from y -680
    // to -540, and carries Words along.
    up.curves.push_back({"",
                         engine::AnimationClip::Property::LocalPosition,
                         {{0.0f, glm::vec3(0.0f, -680.0f, 0.0f)}, {1.6f, glm::vec3(0.0f, -540.0f, 0.0f)}}});
    // Plate and label each get an alpha curve with the same keys, so they fade together: opaque
    // until 1.2 seconds, gone at 1.6.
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

} // namespace

HintPanel* BuildPopupLayer(engine::Scene& scene) {
    engine::Node* canvas = CanvasRoot(scene, "PopupCanvas", 10);
    engine::Node* hostNode = &Fill(*canvas, "HintPanel")->node();
    auto* host = hostNode->AddComponent<HintPanel>();
    engine::Image* dim = uikit::Backdrop(hostNode);
    engine::Node* bg = &dim->node();
    bg->SetName("Bg");
    // The listener holds a handle and not the pointer, so a press after the host is gone does
    // nothing.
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
