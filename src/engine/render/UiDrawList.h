#pragma once
// What the UI pass draws in one frame, gathered the same way by every renderer: the root canvases
// bottom first, each laid out, then its active graphics in tree order (later on top). Images give
// triangles with picture coordinates; texts give one quad per glyph for the renderer's glyph
// atlas, laid out at the canvas's scale so one glyph pixel is one screen pixel (and placed on
// whole pixels when the text is drawn unturned at that scale); a text's shadow and outline come
// first, as quads of their own. Positions are screen pixels (origin bottom-left). Items under a RectMask
// carry its clip box. Reuses its storage from frame to frame.

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ui/FontSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class Graphic;

class UiDrawList {
public:
    enum class Kind { Image, Glyph };

    struct Item {
        Kind kind = Kind::Image;
        const Graphic* graphic = nullptr;
        // Image: the picture's resource path, empty for a plain colour.
        const std::string* texture = nullptr;
        Color color;
        int firstVertex = 0;
        int vertexCount = 0; // a triangle list
        // Glyph: its code point and font style (the quad's uv spans the glyph's box), and the
        // outline's width in pixels when the quad is the glyph's outline shape.
        char32_t codepoint = 0;
        FontStyle font;
        int outline = 0;
        bool clipped = false;
        Rect clip;
    };

    void Gather(const Engine& engine);
    const std::vector<Item>& items() const { return items_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

private:
    std::vector<Item> items_;
    std::vector<UiVertex> vertices_;
    std::vector<UiVertex> scratch_;
};

} // namespace engine
