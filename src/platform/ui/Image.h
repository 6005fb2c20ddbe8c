#pragma once
// A picture in the element's rect: a PNG by resource path (empty: a plain colour), tinted by
// `color`. Filled images show only part of it: horizontally or vertically from an edge, or
// radially round the centre, by fillAmount (0…1).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct UiVertex {
    glm::vec2 position; // element-local (pivot at the origin) or screen pixels, by context
    glm::vec2 uv;       // 0…1 over the picture, v up
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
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

private:
    std::string sprite_;
    float fillAmount_ = 1.0f;
};

} // namespace engine
