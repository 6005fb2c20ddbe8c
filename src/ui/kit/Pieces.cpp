/*
 * Builds the shared pieces from the kit's helpers. Picture and TextBox make a single rect with its
 * content, while Card and ScrollGrid put together small trees in which the order and the parent of
 * each part matter. Each function returns the part its caller goes on to fill or change.
 */
#include "ui/kit/Pieces.h"

#include "engine/core/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/kit/UiParts.h"

namespace uikit {

engine::Image* Picture(engine::Node* parent, const PictureDef& def) {
    engine::RectTransform* rt = Element(parent, def.name, def.size, def.pos);
    auto* image = rt->node().AddComponent<engine::Image>(def.sprite);
    // Otherwise a picture laid on a button would take the press meant for the button.
    image->raycastTarget = false;
    if (def.sliced) {
        image->type = engine::Image::Type::Sliced;
    }
    return image;
}

engine::Node* AdTag(engine::Node* parent, glm::vec2 pos) {
    return &Picture(parent, {.name = "AD", .sprite = "UI/Game/ad_tag", .size = {112, 64}, .pos = pos})
                ->node();
}

engine::Text* TextBox(engine::Node* parent, const TextBoxDef& def) {
    engine::RectTransform* rt = Element(parent, def.name, def.size, def.pos);
    return CentredLabel(&rt->node(), def.word, def.style, def.text);
}

engine::Image* Card(engine::Node& root, const CardDef& def) {
    if (def.fillRoot) {
        root.AddComponent<engine::RectTransform>()->StretchToParent();
    }
    // Made before the panel, so that it lies behind the card; it stays null when no dim is asked
    // for, and PopIn is handed that null.
    engine::Image* dim = def.dim ? Backdrop(&root) : nullptr;
    engine::Image* card = Panel(&root, def.size, def.title);
    if (def.lift != 0.0f) {
        RectOf(card)->SetAnchoredPosition({0, def.lift});
    }
    card->node().SetName("Card");
    // It has no listener here: it catches presses on the card, which would otherwise reach what
    // lies behind.
    card->node().AddComponent<engine::Button>();
    PopIn(&card->node(), dim);
    return card;
}

engine::Node* ScrollGrid(engine::Node* parent, const ScrollGridDef& def) {
    engine::RectTransform* view = Element(parent, def.name, def.size, def.pos);
    // The drag target.
    view->node().AddComponent<engine::Image>("UI/Common/panel")->SetAlpha(0.0f);
    // Three levels: the view takes the drag, the viewport clips, and the content moves inside it
    // and holds the cells.
    engine::RectTransform* viewport = uiparts::Fill(view->node(), "Viewport");
    viewport->node().AddComponent<engine::RectMask>();
    engine::RectTransform* content = Element(&viewport->node(), "Content", def.size);
    // Held by its top edge, so the list begins at the top of the view and grows downwards.
    Pin(content, {0.5f, 1.0f}, {0, 0});
    auto* grid = content->node().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = def.cell;
    grid->spacing = {def.gap, def.gap};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = def.columns;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    // With a gap of 20, the cells stand 20 apart and the list keeps 10 clear at both ends.
    grid->padding.top = def.gap / 2;
    grid->padding.bottom = def.gap / 2;
    // Fits the content to its cells, so the length to scroll follows the number of cells added.
    content->node().AddComponent<engine::ContentSizeFitter>();
    auto* scroll = view->node().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    // The content, not the view: cells put under the view itself would be neither clipped nor
    // scrolled.
    return &content->node();
}

// Works on a copy, so the caller's style keeps its own overflow.
TextStyle Shrinking(TextStyle style) {
    style.overflow = engine::TextOverflow::Shrink;
    return style;
}

// Hands the same button back, so that the call can be nested in another such as Bind.
engine::Button* Named(engine::Button* button, const std::string& name) {
    button->node().SetName(name);
    return button;
}

} // namespace uikit
