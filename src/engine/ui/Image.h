#pragma once
// A picture in the element's rect: a PNG by resource path (empty: a plain colour), tinted by
// `color`. Filled images show only part of it: horizontally or vertically from an edge, or
// radially round the centre, by fillAmount (0…1). Sliced images are nine-slice pictures: the
// corners keep their size, the edges stretch along and the middle both ways; the borders come
// from the picture's "<path>.slice.json" (picture pixels, one canvas unit each × sliceScale).

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiVertex {
    glm::vec2 position; // element-local (pivot at the origin) or screen pixels, by context
    glm::vec2 uv;       // 0…1 over the picture, v up
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.

    Image() = default;
    explicit Image(std::string spritePath) : sprite_(std::move(spritePath)) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_ = std::move(path); }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced: canvas units per border pixel (0.5 draws the corners at half their picture size).
    float sliceScale = 1.0f;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Resizes the element to the picture's size in pixels (one canvas unit per pixel). Returns
    // false, with a warning, when the picture cannot be read.
    bool SetNativeSize();

    // The triangles to draw, in the element's local space: two for a simple image, the shown part
    // for a filled one (none at fill 0).
    void BuildMesh(std::vector<UiVertex>& out);
    // The same for a rect already worked out (element-local, pivot at the origin).
    void BuildMesh(std::vector<UiVertex>& out, const Rect& rect) const;

    // Sliced: the picture's borders (left, bottom, right, top) and size in pixels; nothing when
    // the picture has no slice file (it then draws as a simple image). Read once per sprite.
    std::optional<glm::vec4> sliceBorder() const;

private:
    void BuildSliced(std::vector<UiVertex>& out, const Rect& r) const;

    std::string sprite_;
    float fillAmount_ = 1.0f;
    struct Slice {
        std::string sprite;
        std::optional<glm::vec4> border;
        glm::vec2 size{1, 1};
    };
    mutable std::optional<Slice> slice_;
};

} // namespace engine
