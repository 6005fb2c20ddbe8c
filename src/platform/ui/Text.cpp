#include "platform/ui/Text.h"

#include "platform/Log.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

FontSource* UsableFont() {
    FontSource* font = FontSource::Global();
    if (font == nullptr || !font->IsReady()) {
        if (FontSource::FirstMissingReport()) {
            Log::Error("Font not found: texts draw nothing");
        }
        return nullptr;
    }
    return font;
}

} // namespace

TextLayoutResult Text::Layout() {
    FontSource* font = UsableFont();
    if (font == nullptr || text_.empty()) {
        return {};
    }
    TextSettings s;
    s.fontSize = fontSize;
    s.size = rectTransform().size();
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
