#pragma once
// A text label: a UTF-8 string laid out in the element's rect with the global FontSource (see
// TextLayout for wrapping and alignment). Without a font it draws nothing: silently when no
// source is installed (headless runs), with one error line when the installed one has no face.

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

    // The glyphs in the element's current rect (relative to its lower-left corner); empty without
    // a font.
    TextLayoutResult Layout();
    TextLayoutResult Layout(const glm::vec2& rectSize);
    // Width and height the text needs on one line per hard break.
    glm::vec2 PreferredSize();

private:
    std::string text_;
};

} // namespace engine
