/*
 * Answers the physics world's geometric questions with closed-form tests on spheres and oriented
 * boxes. Swept tests with a sphere reduce to the distance between a segment and a point or box,
 * compared squared to avoid a root. Two boxes are compared by looking for an axis that separates
 * them. Box tests against a segment or ray first move into the box's frame, which relies on its
 * axes being orthonormal.
 */
#include "engine/physics/Collision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine::collision {

Aabb Bounds(const Sphere& s) {
    const glm::vec3 r(s.radius);
    return {s.center - r, s.center + r};
}

Aabb Bounds(const Box& b) {
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Each box axis adds its reach along the world axes. A cube of half extent 1 turned 45
        // degrees about z reaches 0.707 + 0.707 = 1.414 along x and y.
        extent += glm::abs(b.axes[axis]) * b.halfExtents[axis];
    }
    return {b.center - extent, b.center + extent};
}

bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

float SegmentPointDistanceSq(const glm::vec3& from, const glm::vec3& to, const glm::vec3& point) {
    const glm::vec3 path = to - from;
    const float lengthSq = glm::dot(path, path);
    float t = 0.0f;
    // A segment of zero length keeps t at 0 and is measured as a point, which also avoids dividing
    // by zero.
    if (lengthSq > 0.0f) {
        t = std::clamp(glm::dot(point - from, path) / lengthSq, 0.0f, 1.0f);
    }
    const glm::vec3 gap = from + path * t - point;
    return glm::dot(gap, gap);
}

namespace {

// Squared distance from a point in the box's own frame to the box.
float LocalPointBoxDistanceSq(const glm::vec3& p, const glm::vec3& h) {
    // Per axis, only the part beyond the face counts, so a point inside or on the box gives
    // exactly 0.
    const glm::vec3 excess = glm::max(glm::abs(p) - h, glm::vec3(0.0f));
    return glm::dot(excess, excess);
}

} // namespace

float SegmentBoxDistanceSq(const glm::vec3& from, const glm::vec3& to, const Box& box) {
    // In the box's frame the squared distance is, per axis, zero inside the slab and a square outside
    // it, so along the segment it is a quadratic between the points where the segment crosses a slab
    // face. Minimise each piece exactly.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 p0 = toLocal * (from - box.center);
    const glm::vec3 v = toLocal * (to - from);
    const glm::vec3& h = box.halfExtents;

    // Room for both ends and at most two face crossings on each of three axes.
    std::array<float, 8> cuts{};
    std::size_t count = 0;
    cuts[count++] = 0.0f;
    cuts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // No movement along this axis means no crossing, and the division below would fail.
        if (v[i] == 0.0f) {
            continue;
        }
        for (float side : {-1.0f, 1.0f}) {
            const float t = (side * h[i] - p0[i]) / v[i];
            if (t > 0.0f && t < 1.0f) {
                cuts[count++] = t;
            }
        }
    }
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));

    auto distanceAt = [&](float t) { return LocalPointBoxDistanceSq(p0 + v * t, h); };
    float best = std::min(distanceAt(0.0f), distanceAt(1.0f));
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float lo = cuts[k];
        const float hi = cuts[k + 1];
        if (hi <= lo) {
            continue;
        }
        // No face is crossed within a piece, so its midpoint tells for the whole piece which faces
        // the segment lies beyond.
        const glm::vec3 mid = p0 + v * (0.5f * (lo + hi));
        float a = 0.0f;
        float b = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float face = 0.0f;
            if (mid[i] > h[i]) {
                face = h[i];
            } else if (mid[i] < -h[i]) {
                face = -h[i];
            } else {
                continue;
            }
            a += v[i] * v[i];
            // Summing (p0 + v*t - face) squared over the outside axes gives a*t*t + b*t plus a
            // constant, lowest at -b / 2a. For a segment from (-3, 2, 0) to (3, 2, 0) and half
            // extents of 1, the first piece has a = 36 and b = -24, so t = 1/3 and the squared
            // distance is 1.
            b += 2.0f * v[i] * (p0[i] - face);
        }
        // When a is 0 the distance is constant over the piece, and its value is already covered by
        // the segment's ends or by a neighbouring piece clamped to the shared cut.
        if (a > 0.0f) {
            best = std::min(best, distanceAt(std::clamp(-b / (2.0f * a), lo, hi)));
        }
    }
    return best;
}

bool SweptOverlap(const Sphere& a, const Sphere& b, const glm::vec3& motion) {
    const float reach = a.radius + b.radius;
    return SegmentPointDistanceSq(a.center, a.center + motion, b.center) <= reach * reach;
}

bool SweptOverlap(const Sphere& a, const Box& b, const glm::vec3& motion) {
    return SegmentBoxDistanceSq(a.center, a.center + motion, b) <= a.radius * a.radius;
}

bool SweptOverlap(const Box& a, const Sphere& b, const glm::vec3& motion) {
    // The box moving past the sphere is the sphere moving the other way past the box.
    return SegmentBoxDistanceSq(b.center, b.center - motion, a) <= b.radius * b.radius;
}

bool SweptOverlap(const Box& a, const Box& b, const glm::vec3& motion) {
    const glm::vec3 offset = b.center - a.center;
    // Projects both boxes on the axis, with a's interval stretched by its motion. With ra = rb = 1
    // and centres 5 apart, a motion of 2 leaves a gap (4 > 3), while 3 makes them touch (4 > 4 is
    // false). The axis need not be unit length, as both sides scale with it.
    auto separates = [&](const glm::vec3& axis) {
        const float ra = a.halfExtents.x * std::abs(glm::dot(a.axes[0], axis)) +
                         a.halfExtents.y * std::abs(glm::dot(a.axes[1], axis)) +
                         a.halfExtents.z * std::abs(glm::dot(a.axes[2], axis));
        const float rb = b.halfExtents.x * std::abs(glm::dot(b.axes[0], axis)) +
                         b.halfExtents.y * std::abs(glm::dot(b.axes[1], axis)) +
                         b.halfExtents.z * std::abs(glm::dot(b.axes[2], axis));
        const float s = glm::dot(offset, axis);
        const float m = glm::dot(motion, axis);
        return s - rb > ra + std::max(m, 0.0f) || s + rb < -ra + std::min(m, 0.0f);
    };
    // Cross products of (nearly) parallel directions carry no information.
    auto separatesCross = [&](const glm::vec3& u, const glm::vec3& w, float scaleSq) {
        // A skipped axis counts as not separating. The limit scales with the squared lengths of
        // the inputs, so a short motion is not mistaken for a parallel one.
        const glm::vec3 axis = glm::cross(u, w);
        return glm::dot(axis, axis) > 1e-10f * scaleSq && separates(axis);
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(a.axes[i]) || separates(b.axes[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separatesCross(a.axes[i], b.axes[j], 1.0f)) {
                return false;
            }
        }
    }
    const float motionSq = glm::dot(motion, motion);
    if (motionSq > 0.0f) {
        for (int i = 0; i < 3; ++i) {
            if (separatesCross(motion, a.axes[i], motionSq) || separatesCross(motion, b.axes[i], motionSq)) {
                return false;
            }
        }
    }
    return true;
}

std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const Sphere& s) {
    const glm::vec3 m = origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) {
        return RayHit{0.0f, -direction};
    }
    const float b = glm::dot(m, direction);
    const float discriminant = b * b - c;
    // The origin is outside here, so a positive b means the ray is heading away, and a negative
    // discriminant means its line misses the sphere.
    if (b > 0.0f || discriminant < 0.0f) {
        return std::nullopt;
    }
    // The smaller root is the entry point. From (0, 0, -5) along +z at a unit sphere in the
    // origin, b = -5 and c = 24, giving t = 5 - 1 = 4.
    const float t = std::max(-b - std::sqrt(discriminant), 0.0f);
    if (t > maxDistance) {
        return std::nullopt;
    }
    const glm::vec3 outward = origin + direction * t - s.center;
    const float length = glm::length(outward);
    return RayHit{t, length > 0.0f ? outward / length : -direction};
}

std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const Box& b) {
    const glm::mat3 toLocal = glm::transpose(b.axes);
    const glm::vec3 o = toLocal * (origin - b.center);
    const glm::vec3 d = toLocal * direction;
    const glm::vec3& h = b.halfExtents;
    if (LocalPointBoxDistanceSq(o, h) == 0.0f) {
        return RayHit{0.0f, -direction};
    }
    // The ray is inside the box where its spans between the three pairs of faces overlap, so enter
    // keeps the latest entry and exit the earliest way out. Starting exit at maxDistance turns
    // farther hits into misses.
    float enter = 0.0f;
    float exit = maxDistance;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // otherwise the axis sets no limit.
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > h[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    if (enterAxis < 0) {
        return std::nullopt; // only possible when the origin is inside, handled above
    }
    // The normal is that of the face entered last, turned against the ray: travelling along +x,
    // the ray enters through the -x face.
    const float side = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return RayHit{enter, b.axes[enterAxis] * side};
}

} // namespace engine::collision
