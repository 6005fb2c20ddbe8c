/*
 * Turns an element's rect into textured triangles: a full quad, a cut quad, a fan round the centre
 * or a nine-slice grid. The public call without a rect takes it from the RectTransform and hands
 * it to the const overload, which picks the shape from the type and fill settings. Sliced images
 * go through sliceBorder() first, since it fills the cached borders and picture size that
 * BuildSliced() reads. Triangles are appended to the caller's vector, which is not cleared here.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Node.h"
#include "engine/ui/PictureSize.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre at `angle` leaves the unit square [-1, 1]².
glm::vec2 SquareEdge(float angle) {
    // The larger of the two components is at least about 0.707, so the division is never by zero;
    // at 45° both are 0.707 and the result is the corner (1, 1).
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::SetNativeSize() {
    const auto size = PictureSize(Resources::Global(), sprite_);
    if (!size) {
        Log::Warning("Image '" + node().name() + "' has no picture size for: " + sprite_);
        return false;
    }
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(0, static_cast<float>(size->x));
    rt.SetSizeWithCurrentAnchors(1, static_cast<float>(size->y));
    return true;
}

std::optional<glm::vec4> Image::sliceBorder() const {
    // SetSprite() changes only the path, so a stale entry is recognised by comparing paths.
    // Failures are cached too, which keeps the warning to one per sprite change rather than one
    // per mesh.
    if (!slice_ || slice_->sprite != sprite_) {
        Slice s{sprite_, std::nullopt, {1, 1}};
        if (!sprite_.empty()) {
            std::string error;
            s.border = PictureSliceBorder(Resources::Global(), sprite_, &error);
            const auto size = PictureSize(Resources::Global(), sprite_);
            if (!error.empty()) {
                Log::Warning("Slice borders of " + sprite_ + " cannot be read: " + error);
            }
            if (size) {
                s.size = glm::vec2(*size);
            } else {
                // BuildSliced() divides by the picture size, so borders without a known size are
                // dropped and the image draws as a plain quad.
                s.border.reset();
            }
        }
        slice_ = std::move(s);
    }
    return slice_->border;
}

// Nine quads: the borders keep their size on screen (shrunk together along an axis where the rect
// is smaller than the two borders), the rest stretches.
void Image::BuildSliced(std::vector<UiVertex>& out, const Rect& r) const {
    const glm::vec4 b = *slice_->border;
    const glm::vec2 size = slice_->size;
    glm::vec2 lo = glm::vec2(b.x, b.y) * sliceScale;
    glm::vec2 hi = glm::vec2(b.z, b.w) * sliceScale;
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = lo[axis] + hi[axis];
        const float room = r.size()[axis];
        // Borders of 30 and 10 in a room of 20 are scaled by 20 / 40 to 15 and 5, which leaves the
        // middle empty.
        if (sum > room && sum > 0.0f) {
            lo[axis] *= room / sum;
            hi[axis] *= room / sum;
        }
    }
    const float xs[4] = {r.min().x, r.min().x + lo.x, r.max().x - hi.x, r.max().x};
    const float ys[4] = {r.min().y, r.min().y + lo.y, r.max().y - hi.y, r.max().y};
    // Texture cuts use the unscaled border pixels: a 16-pixel border in a 64-pixel picture ends at
    // u = 0.25 whatever sliceScale or the shrinking did.
    const float us[4] = {0.0f, b.x / size.x, 1.0f - b.z / size.x, 1.0f};
    const float vs[4] = {0.0f, b.y / size.y, 1.0f - b.w / size.y, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) {
                continue;
            }
            const UiVertex a{{xs[i], ys[j]}, {us[i], vs[j]}};
            const UiVertex bb{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}};
            const UiVertex c{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}};
            const UiVertex d{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}};
            out.insert(out.end(), {a, bb, c, a, c, d});
        }
    }
}

void Image::BuildMesh(std::vector<UiVertex>& out) {
    BuildMesh(out, rectTransform().rect());
}

void Image::BuildMesh(std::vector<UiVertex>& out, const Rect& r) const {
    auto at = [&](glm::vec2 uv) { return UiVertex{r.min() + uv * r.size(), uv}; };
    auto quad = [&](glm::vec2 lo, glm::vec2 hi) {
        const UiVertex a = at(lo), b = at({hi.x, lo.y}), c = at(hi), d = at({lo.x, hi.y});
        out.insert(out.end(), {a, b, c, a, c, d});
    };
    if (type == Type::Sliced && sliceBorder()) {
        BuildSliced(out, r);
        return;
    }
    const float amount = type == Type::Filled ? fillAmount_ : 1.0f;
    if (amount <= 0.0f) {
        return;
    }
    if (type == Type::Simple || amount >= 1.0f) {
        quad({0, 0}, {1, 1});
        return;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // Position and uv are cut by the same fraction, so the picture is cropped, not squeezed:
        // 0.25 from the right shows u from 0.75 to 1.
        fillOrigin == 1 ? quad({1 - amount, 0}, {1, 1}) : quad({0, 0}, {amount, 1});
        return;
    case FillMethod::Vertical:
        fillOrigin == 1 ? quad({0, 1 - amount}, {1, 1}) : quad({0, 0}, {1, amount});
        return;
    case FillMethod::Radial360:
        break;
    }
    // A fan round the centre from the origin edge's middle, sweeping amount × 360°, in the
    // picture's square so that a quarter reaches a corner whatever the rect's shape.
    static constexpr float kStart[] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi}; // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = (fillClockwise ? -2.0f : 2.0f) * kPi * amount;
    std::vector<float> angles{start};
    // Corners lie at odd multiples of 45°; include those passed so the edges stay straight.
    for (int k = -8; k <= 8; ++k) {
        const float corner = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
        // Dividing by the signed sweep gives progress from 0 to 1 in either direction: starting at
        // -90° with a clockwise sweep of -180°, the corner at -135° is at 0.25.
        const float rel = (corner - start) / sweep;
        if (rel > 0.0f && rel < 1.0f) {
            angles.push_back(corner);
        }
    }
    angles.push_back(start + sweep);
    // The loop finds corners by rising angle, but a clockwise fan needs them falling; ordering by
    // progress serves both, with the two end angles left in place.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    const UiVertex centre = at({0.5f, 0.5f});
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p = SquareEdge(angles[i]) * 0.5f + 0.5f;
        const glm::vec2 q = SquareEdge(angles[i + 1]) * 0.5f + 0.5f;
        out.insert(out.end(), {centre, at(p), at(q)});
    }
}

} // namespace engine
