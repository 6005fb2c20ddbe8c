#pragma once
// A text label: a UTF-8 string laid out in the element's rect with the global FontSource (see
// TextLayout for wrapping and alignment). Without a usable font it logs once and draws nothing.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string s) : text_(std::move(s)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string s) { text_ = std::move(s); }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Off: lines run past the rect's right edge.
    bool wrap = true;
    float lineSpacing = 1.0f;

    // The glyphs in the element's current rect (relative to its lower-left corner). Empty, with one
    // error line for the process, when there is no font.
    TextLayoutResult Layout();
    // Width and height the text needs on one line per hard break.
    glm::vec2 PreferredSize();

private:
    std::string text_;
};

} // namespace engine
