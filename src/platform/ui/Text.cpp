#include "platform/ui/Text.h"

#include "platform/Log.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// Headless runs install no font source: their texts lay out empty without a word. A source
// whose faces all failed is worth one line.
FontSource* UsableFont() {
    FontSource* font = FontSource::Global();
    if (font == nullptr) {
        return nullptr;
    }
    if (!font->IsReady()) {
        if (FontSource::FirstMissingReport()) {
            Log::Error("Font not found: texts draw nothing");
        }
        return nullptr;
    }
    return font;
}

} // namespace

TextLayoutResult Text::Layout() {
    return Layout(rectTransform().size());
}

TextLayoutResult Text::Layout(const glm::vec2& rectSize) {
    FontSource* font = UsableFont();
    if (font == nullptr || text_.empty()) {
        return {};
    }
    TextSettings s;
    s.fontSize = fontSize;
    s.size = rectSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    return TextLayout::Build(text_, *font, s);
}

glm::vec2 Text::PreferredSize() {
    FontSource* font = UsableFont();
    if (font == nullptr) {
        return glm::vec2(0.0f);
    }
    TextSettings s;
    s.fontSize = fontSize;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    return TextLayout::Build(text_, *font, s).extent;
}

} // namespace engine
