#pragma once
// The pieces every screen's layout builds from, written once beside the kit (UiKit.h): a picture
// and a text box in rects of their own, the pop-up card, and the binding of a button to its
// component. Each takes a definition with named fields, so a call reads as what it makes.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sound/BtnClickAudio.h"
#include "ui/kit/UiKit.h"

namespace engine {
class Text;
} // namespace engine

namespace uikit {

// A picture in a rect of its own; it lets the pointer through.
struct PictureDef {
    std::string name{};
    std::string sprite{}; // empty: set later by the component
    glm::vec2 size{0, 0};
    glm::vec2 pos{0, 0}; // from the parent's middle
    bool sliced = false; // nine-slice (the kit's faces and bars)
};
engine::Image* Picture(engine::Node* parent, const PictureDef& def);

// The AD tag ("UI/Game/ad_tag", 112 × 64) at pos on a button: the press is paid by an advert.
engine::Node* AdTag(engine::Node* parent, glm::vec2 pos);

// A text centred in a box of its own.
struct TextBoxDef {
    std::string name{};
    glm::vec2 size{0, 0};
    glm::vec2 pos{0, 0}; // from the parent's middle
    TextStyle style{};
    int word = 0;       // 0: the text as given
    std::string text{}; // shown until the word or the component sets one
};
engine::Text* TextBox(engine::Node* parent, const TextBoxDef& def);

// A pop-up's card: a kit panel named "Card" under root, which keeps presses on itself and pops in.
struct CardDef {
    glm::vec2 size{0, 0};
    int title = 0;        // the title plate's word; 0: no plate
    bool fillRoot = true; // stretch root over its parent first
    bool dim = false;     // a navy dim over the whole root, behind the card, that takes the presses
    float lift = 0.0f;    // the card's height above the root's middle (adbands::kPopupLift)
};
engine::Image* Card(engine::Node& root, const CardDef& def);

// A vertical scroll list of cells, `columns` wide, under parent; returns the content the cells go
// under.
struct ScrollGridDef {
    std::string name{};
    glm::vec2 size{0, 0};
    glm::vec2 pos{0, 0}; // from the parent's middle
    glm::vec2 cell{0, 0};
    int columns = 1;
    float gap = 0.0f; // between cells, and half of it above the first row and below the last
};
engine::Node* ScrollGrid(engine::Node* parent, const ScrollGridDef& def);

// The text style, shrinking to fit its box.
TextStyle Shrinking(TextStyle style);

// The button, its node renamed (for scripts, tests and the back key).
engine::Button* Named(engine::Button* button, const std::string& name);

// Whether a press of a bound button plays the scene's click.
enum class Click { Sound, Silent };

// A press of button calls fn (a member function, or a callable taking T&) on target while target
// lives; nothing once it is gone.
template <class T, class Fn>
engine::Button* Bind(engine::Button* button, T* target, Fn fn, Click click = Click::Sound) {
    if (click == Click::Sound) {
        button->node().AddComponent<BtnClickAudio>();
    }
    button->AddListener([h = engine::Handle<T>(target), fn] {
        if (T* t = h.Get()) {
            std::invoke(fn, *t);
        }
    });
    return button;
}

// The close rule: every pop-up that can be left has the round close button ("BtnClose", which the
// back key presses) in one place, 24 out over its card's top-right corner; bound to onClose of target.
template <class T, class Fn> engine::Button* CornerClose(engine::Node* card, T* target, Fn onClose) {
    engine::Button* close = CloseButton(card);
    close->node().SetName("BtnClose");
    Pin(RectOf(close), {1, 1}, {24, 24});
    return Bind(close, target, onClose);
}

// A pop-up's card (Card) with its corner close (CornerClose) bound to onClose of target; returns
// the card's node.
template <class T, class Fn>
engine::Node* ClosingCard(engine::Node& root, const CardDef& def, T* target, Fn onClose) {
    engine::Image* card = Card(root, def);
    CornerClose(&card->node(), target, onClose);
    return &card->node();
}

} // namespace uikit
