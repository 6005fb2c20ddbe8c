/*
 * Turns a label's fields into TextSettings and has TextLayout::Build place the glyphs, keeping the
 * latest result in cache_. Setters and public fields never touch the cache; LayoutAtScale instead
 * compares everything a layout depends on at each call.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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

// A setting that affects layout has to be compared here, or changing it would keep showing the old
// cached result.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.role == b.role && a.language == b.language && a.size == b.size &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
           a.overflow == b.overflow && a.minFontSize == b.minFontSize;
}

} // namespace

// Lengths are multiplied by scale, while lineSpacing is a factor and stays as it is. Font sizes
// round to whole pixels and never drop below 1: 15 at scale 1.5 is 22.5 and becomes 23.
TextSettings Text::Settings(const glm::vec2& rectSize, float scale) const {
    TextSettings s;
    s.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    s.role = fontRole;
    s.language = languageInUse();
    s.size = rectSize * scale;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.overflow = overflow;
    // Zero is passed through unscaled because TextLayout reads it as half the font size.
    s.minFontSize = minFontSize > 0 ? std::max(1, static_cast<int>(std::lround(minFontSize * scale))) : 0;
    return s;
}

TextLayoutResult Text::Layout() {
    return Layout(rectTransform().size());
}

TextLayoutResult Text::Layout(const glm::vec2& rectSize) {
    return LayoutAtScale(rectSize, 1.0f);
}

// The reference points into cache_, or to a shared empty result when there is no font or text.
// There is one cache entry, so alternating between scales lays the text out again each time.
const TextLayoutResult& Text::LayoutAtScale(const glm::vec2& rectSize, float scale) {
    static const TextLayoutResult kEmpty;
    FontSource* font = UsableFont();
    if (font == nullptr || text_.empty()) {
        return kEmpty;
    }
    const TextSettings s = Settings(rectSize, scale);
    if (!cache_.valid || cache_.font != font || cache_.fontGeneration != FontSource::Generation() ||
        cache_.text != text_ || !Same(cache_.settings, s)) {
        cache_.result = TextLayout::Build(text_, *font, s);
        cache_.text = text_;
        cache_.settings = s;
        cache_.font = font;
        cache_.fontGeneration = FontSource::Generation();
        cache_.valid = true;
    }
    return cache_.result;
}

// Calls Build directly and so leaves the cached layout alone. With wrapping off and plain
// overflow, the zero rect does not affect the extent. At canvas scale 2 a measured 90 by 32 pixels
// returns as 45 by 16 units. An empty string still gets the height of one line.
glm::vec2 Text::PreferredSize() {
    FontSource* font = UsableFont();
    if (font == nullptr) {
        return glm::vec2(0.0f);
    }
    // Measured as drawn, at the canvas's pixel size: an element sized to it fits its glyphs.
    const Canvas* canvas = rectTransform().rootCanvas();
    const float k = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    TextSettings s = Settings(glm::vec2(0.0f), k);
    s.wrap = false;
    s.overflow = TextOverflow::Overflow;
    return TextLayout::Build(text_, *font, s).extent / k;
}

} // namespace engine
