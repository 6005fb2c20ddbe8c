#pragma once
// A text label: a UTF-8 string laid out in the element's rect with the global FontSource (see
// TextLayout for wrapping, alignment and what a text too big for its rect does). Without a font
// it draws nothing: silently when no source is installed (headless runs), with one error line
// when the installed one has no face.
//
// Sizes are canvas units. The renderer lays a text out at its size on the screen (canvas scale
// × fontSize), so glyphs are rasterised at the pixel size they are seen at; the language in use
// (TextLanguage.h) picks the faces and the line-breaking rules at every draw, so a language
// change redraws every live text in place.

#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string s) : text_(std::move(s)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string s) { text_ = std::move(s); }

    int fontSize = 14;
    // Display: the rounded bold face of headings and buttons.
    FontRole fontRole = FontRole::Body;
    // A text that is always in one language whatever the UI's (a language list shows "日本語" in
    // Japanese forms); unset: the language in use.
    std::optional<TextLanguage> language;
    TextLanguage languageInUse() const { return language.value_or(CurrentTextLanguage()); }
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Off: lines run past the rect's right edge.
    bool wrap = true;
    float lineSpacing = 1.0f;
    TextOverflow overflow = TextOverflow::Overflow;
    int minFontSize = 0; // Shrink's floor; 0: half of fontSize

    // For text over pictures: an outline of outlineWidth canvas units around every glyph, and a
    // copy of the text (outline included) shadowOffset behind it. Off while 0 / shadow false.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    bool shadow = false;
    glm::vec2 shadowOffset{2.0f, -2.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // The glyphs in the element's current rect (relative to its lower-left corner), in canvas
    // units at fontSize; empty without a font.
    TextLayoutResult Layout();
    TextLayoutResult Layout(const glm::vec2& rectSize);
    // The same laid out `scale` times larger, in pixels: what the renderer draws for a canvas of
    // that scale factor. The result stays valid until the next layout of this text.
    const TextLayoutResult& LayoutAtScale(const glm::vec2& rectSize, float scale);
    // Width and height the text needs on one line per hard break, in canvas units, measured at
    // the size it is drawn at on its canvas.
    glm::vec2 PreferredSize();

private:
    TextSettings Settings(const glm::vec2& rectSize, float scale) const;

    std::string text_;
    // The last layout and what it was made from: most texts do not change between frames.
    struct Cached {
        std::string text;
        TextSettings settings;
        const FontSource* font = nullptr;
        unsigned fontGeneration = 0;
        TextLayoutResult result;
        bool valid = false;
    } cache_;
};

} // namespace engine
