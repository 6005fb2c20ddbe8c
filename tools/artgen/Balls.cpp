// The ball skins and their icons.
//
// A skin is a colour for every direction on the ball, drawn into an equirectangular texture with
// the ball mesh's own mapping (engine MeshData's sphere: u = θ / 2π round the y axis from +x
// towards +z, the picture's top row at the north pole). Each texel is worked out from its
// direction, so the pattern is the same all round the ball: nothing to meet at the seam, nothing
// squeezed at the poles but the texels themselves.
//
// The icon is the same texture on a sphere drawn pixel by pixel: each pixel's direction on the
// ball, looked up in the texture the race uses, lit as the race lights its balls (race/BallLook.h
// and the mesh shader's ambient fill and rim), over the soft shadow of _parts/ball_under.svg.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Art.h"
#include "SoftVec.h"
#include "race/BallLook.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Rgb Scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float Fract(float x) {
    return x - std::floor(x);
}

// About a texel of the 512-wide texture, as an angle on the ball: the soft width of every edge.
constexpr float kEdge = 0.014f;
// 1 where x < 0, 0 where x > 0, blended over an edge's width.
float Inside(float x) {
    return 1.0f - Smooth(-kEdge, kEdge, x);
}

float Hash(int x, int y, int z, int seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
        static_cast<std::uint32_t>(z) * 3266489917u + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise in space: a pattern on the ball is the noise on its surface, with no seam.
float Noise(V3 p, int seed) {
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const int z0 = static_cast<int>(std::floor(p.z));
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = s(p.x - static_cast<float>(x0));
    const float fy = s(p.y - static_cast<float>(y0));
    const float fz = s(p.z - static_cast<float>(z0));
    auto h = [&](int i, int j, int k) { return Hash(x0 + i, y0 + j, z0 + k, seed); };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float a = lerp(lerp(h(0, 0, 0), h(1, 0, 0), fx), lerp(h(0, 1, 0), h(1, 1, 0), fx), fy);
    const float b = lerp(lerp(h(0, 0, 1), h(1, 0, 1), fx), lerp(h(0, 1, 1), h(1, 1, 1), fx), fy);
    return lerp(a, b, fz);
}
float Fbm(V3 p, int seed) {
    return 0.5f * Noise(p, seed) + 0.3f * Noise(p * 2.03f, seed + 1) + 0.2f * Noise(p * 4.1f, seed + 2);
}

// Points spread evenly over the ball (a Fibonacci spiral), jittered by seed.
std::vector<V3> Spread(int n, int seed, float jitter) {
    std::vector<V3> points;
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < n; ++i) {
        const float y = 1.0f - (static_cast<float>(i) + 0.5f) * 2.0f / static_cast<float>(n);
        const float r = std::sqrt(1.0f - y * y);
        const float a = golden * static_cast<float>(i);
        const V3 p{r * std::cos(a), y, r * std::sin(a)};
        const V3 j{Hash(i, 1, 0, seed) - 0.5f, Hash(i, 2, 0, seed) - 0.5f, Hash(i, 3, 0, seed) - 0.5f};
        points.push_back(Norm(p + j * jitter));
    }
    return points;
}

// The nearest of the cells' centres to d and how far the second nearest is beyond it (an angle,
// roughly: 0 on a border between two cells).
struct Cell {
    int index;
    float border;
    float dot; // d · the centre
};
Cell Nearest(const std::vector<V3>& centres, V3 d) {
    float best = -2.0f;
    float second = -2.0f;
    int index = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        const float c = Dot(centres[i], d);
        if (c > best) {
            second = best;
            best = c;
            index = static_cast<int>(i);
        } else if (c > second) {
            second = c;
        }
    }
    return {index, std::acos(std::clamp(second, -1.0f, 1.0f)) - std::acos(std::clamp(best, -1.0f, 1.0f)),
            best};
}

// Where the icon's eye and the race's chasing camera look from: behind the ball (−z) and above.
const V3 kFront = Norm({balls::kIconEye[0], balls::kIconEye[1], balls::kIconEye[2]});

// Coordinates on the face turned to kFront: a to the right, b up, both in [−1, 1] over the
// visible half (negative `facing` on the far half).
struct Face {
    float a, b, facing;
};
Face OnFront(V3 d) {
    const V3 right{1.0f, 0.0f, 0.0f};
    const V3 up = Cross(kFront, right) * -1.0f;
    return {Dot(d, right), Dot(d, up), Dot(d, kFront)};
}

// 1 inside the ellipse of radii (ra, rb) round (ca, cb) turned by `turn` radians, soft-edged.
float Ellipse(float a, float b, float ca, float cb, float ra, float rb, float turn = 0.0f) {
    const float x = a - ca;
    const float y = b - cb;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const float u = (x * c + y * s) / ra;
    const float v = (-x * s + y * c) / rb;
    const float r = std::sqrt(u * u + v * v);
    return Inside((r - 1.0f) * std::min(ra, rb));
}

float Theta(V3 d) {
    return std::atan2(d.z, d.x);
}

using SkinFn = std::function<Rgb(V3)>;

// Classic: a beach ball, eight panels from pole to pole round white caps, the red one facing the eye.
Rgb Classic(V3 d) {
    static constexpr std::array<std::uint32_t, 8> kPanels{0xffd23f, 0xffffff, 0xff4b55, 0xffffff,
                                                          0x2f7cf6, 0xffffff, 0x22b573, 0xffffff};
    constexpr int kCount = 8;
    const float step = 2.0f * kPi / kCount;
    // Half a panel round, so that the texture's seam (θ = 0) runs down a panel's middle.
    const float t = (Theta(d) + kPi) / step + 0.5f;
    const int i = static_cast<int>(std::floor(t)) % kCount;
    const float across = std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
    // The distance to the nearer panel border, along the ball.
    const float f = Fract(t);
    const float toBorder = std::min(f, 1.0f - f) * step * across;
    const int other = f < 0.5f ? (i + kCount - 1) % kCount : (i + 1) % kCount;
    const float mine = Smooth(-kEdge, kEdge, toBorder);
    Rgb c = Mix(Hex(kPanels[static_cast<size_t>(other)]), Hex(kPanels[static_cast<size_t>(i)]),
                0.5f + 0.5f * mine);
    // White caps with a thin ring.
    const float cap = std::acos(std::fabs(d.y));
    c = Mix(c, Hex(0xffffff), Inside(cap - 0.32f));
    c = Mix(c, Hex(0xd9e2ee), Inside(std::fabs(cap - 0.32f) - 0.02f));
    return c;
}

// Ruby: a red gem in a brilliant cut seen from its table, the same from behind: a round table,
// a crown of star and kite facets round it, the pavilion's long facets out to the girdle; each facet
// as bright as it turns to the light, pale edges between them.
Rgb Ruby(V3 d) {
    const Face f = OnFront(d);
    const float alpha = std::acos(std::clamp(std::fabs(f.facing), 0.0f, 1.0f)); // 0 … π/2 from the table
    const float ang = std::atan2(f.b, f.a) + kPi;                               // 0 … 2π round it
    // The ring a facet is in, its index round the ring and the distance to its edges (an angle).
    int ring = 0;
    float turn = 0.0f;
    float edge = 1.0f;
    const std::array<float, 3> rings{0.38f, 0.95f, kPi / 2.0f};
    if (alpha < rings[0]) {
        // The table: its edge where the ring of the crown begins.
        edge = rings[0] - alpha;
        turn = 0.74f;
    } else {
        ring = alpha < rings[1] ? 1 : 2;
        const float count = ring == 1 ? 8.0f : 16.0f;
        const float offset = ring == 1 ? 0.5f : 0.0f;
        const float t = ang / (2.0f * kPi) * count + offset;
        const int index = static_cast<int>(std::floor(t));
        const float fr = Fract(t);
        const float across = std::sin(alpha) * (2.0f * kPi / count);
        edge = std::min({std::min(fr, 1.0f - fr) * across, alpha - rings[static_cast<size_t>(ring - 1)],
                         rings[static_cast<size_t>(ring)] - alpha});
        // A facet's light: the way it faces round the gem, against the light from the upper left,
        // and a little of its own.
        const float mid = (static_cast<float>(index) + 0.5f - offset) / count * 2.0f * kPi - kPi;
        turn = 0.5f + 0.35f * std::cos(mid - 2.3f) +
               0.15f * (Hash(index, ring, f.facing > 0 ? 1 : 2, 11) - 0.5f) * 2.0f;
        turn *= ring == 1 ? 0.95f : 0.75f;
    }
    Rgb c = Mix(Hex(0x5c0013), Hex(0xff2d55), turn);
    c = Mix(c, Hex(0xffb3c1), 0.6f * Smooth(0.78f, 0.95f, turn));
    return Mix(Hex(0xffc2cf), c, Smooth(0.004f, 0.02f, edge));
}

// Ocean: deep blue below, turquoise above, white crests of waves round the ball.
Rgb Ocean(V3 d) {
    const float th = Theta(d);
    const float h = d.y + 0.07f * std::sin(5.0f * th + 2.0f * d.y) + 0.08f * (Fbm(d * 3.0f, 3) - 0.5f);
    Rgb c = Mix(Hex(0x0b3d91), Hex(0x2ec4b6), Smooth(-0.9f, 0.9f, h));
    for (float crest : {-0.55f, -0.1f, 0.35f, 0.78f}) {
        const float x = h - crest;
        // A crest: white on its top edge, the foam fading down into the water.
        c = Mix(c, Hex(0x6fd6ff), 0.5f * Smooth(-0.12f, 0.0f, x) * Inside(x));
        c = Mix(c, Hex(0xffffff), Inside(std::fabs(x - 0.01f) - 0.028f));
    }
    return c;
}

// Lime: a green rind with pores, and the fruit cut open on one face.
Rgb Lime(V3 d) {
    Rgb c = Mix(Hex(0x4f9d2a), Hex(0x9ad84f), Fbm(d * 2.5f, 5));
    c = Mix(c, Hex(0x3f8222), 0.6f * Smooth(0.62f, 0.7f, Noise(d * 40.0f, 6)));
    const Face f = OnFront(d);
    if (f.facing > 0.0f) {
        const float r = std::sqrt(f.a * f.a + f.b * f.b);
        const float slice = Inside(r - 0.62f);
        Rgb cut = Hex(0xf4ffd8); // the pith
        if (r < 0.55f) {
            // Eight segments with pale skins between them round a pale middle.
            const float ang = std::atan2(f.b, f.a);
            const float seg = Fract(ang / (2.0f * kPi) * 8.0f);
            const float toSkin = std::min(seg, 1.0f - seg) * (2.0f * kPi / 8.0f) * r;
            cut = Mix(Hex(0xb8e05a), Hex(0xd8f58a), Smooth(0.45f, 0.1f, r));
            cut = Mix(Hex(0xf4ffd8), cut, Smooth(0.012f, 0.03f, toSkin) * Smooth(0.06f, 0.09f, r));
        }
        cut = Mix(cut, Hex(0xf4ffd8), Smooth(0.52f, 0.56f, r));
        c = Mix(c, cut, slice);
    }
    return c;
}

// Sunset: the evening sky from gold above to violet below, a striped sun going down.
Rgb Sunset(V3 d) {
    const float y = d.y;
    Rgb c = y > 0.3f    ? Mix(Hex(0xff9f1c), Hex(0xffd23f), (y - 0.3f) / 0.7f)
            : y > -0.3f ? Mix(Hex(0xff5a5f), Hex(0xff9f1c), (y + 0.3f) / 0.6f)
                        : Mix(Hex(0x6a3fc0), Hex(0xff5a5f), (y + 1.0f) / 0.7f);
    for (const V3 at : {kFront, V3{0.0f, 0.36f, 1.0f}}) {
        const float r = std::acos(std::clamp(Dot(d, Norm(at)), -1.0f, 1.0f));
        float sun = Inside(r - 0.55f);
        // Gaps across its lower half, widening downwards.
        const float below = Norm(at).y - y;
        if (below > 0.05f) {
            const float band = Fract(below * 9.0f);
            sun *= Smooth(0.0f, 0.04f, band - below * 0.5f);
        }
        c = Mix(c, Mix(Hex(0xfff3b0), Hex(0xffb347), Smooth(-0.4f, 0.5f, below)), sun);
    }
    return c;
}

// Midnight: the night sky, stars of a few sizes and a crescent moon.
Rgb Midnight(V3 d) {
    Rgb c = Mix(Hex(0x0d1b3e), Hex(0x24407a), Smooth(-1.0f, 1.0f, d.y) * 0.6f + 0.4f * Fbm(d * 2.0f, 8));
    static const std::vector<V3> stars = Spread(70, 9, 0.6f);
    const Cell s = Nearest(stars, d);
    const float size = 0.025f + 0.03f * Hash(s.index, 0, 0, 10);
    const float r = std::acos(std::min(s.dot, 1.0f));
    c = Mix(c, Hex(0xfff8e7), Inside(r - size) + 0.3f * Smooth(size * 2.5f, size, r));
    const Face f = OnFront(d);
    if (f.facing > 0.0f) {
        const float moon = Ellipse(f.a, f.b, 0.12f, 0.1f, 0.42f, 0.42f) *
                           (1.0f - Ellipse(f.a, f.b, 0.32f, 0.22f, 0.36f, 0.36f));
        c = Mix(c, Hex(0xffe9a0), moon);
    }
    return c;
}

// Candy: a peppermint, red and white swirling out from the middle of its face round to its back.
Rgb Candy(V3 d) {
    const V3 axis = Norm({0.0f, 0.0f, -1.0f});
    const V3 x{1.0f, 0.0f, 0.0f};
    const V3 y = Cross(axis, x);
    const float from = std::acos(std::clamp(Dot(d, axis), -1.0f, 1.0f));
    const float ang = std::atan2(Dot(d, y), Dot(d, x));
    const float width = 2.0f * kPi / 7.0f * std::max(std::sin(from), 0.05f);
    const float s = Fract(ang / (2.0f * kPi) * 7.0f + from * 1.1f);
    const float across = std::min(s, 1.0f - s) * width;
    Rgb c = Mix(Hex(0xe8203a), Hex(0xffffff), Smooth(0.25f * width - kEdge, 0.25f * width + kEdge, across));
    return Mix(c, Hex(0xffffff), Inside(std::min(from, kPi - from) - 0.16f));
}

// Stripes that wander, break and taper, as on a big cat or a zebra: `count` of them across the ball
// from one side (−x) to the other, wrapping over its top and underside.
float WildStripes(V3 d, float count, int seed, float width) {
    const float across = std::acos(std::clamp(d.x, -1.0f, 1.0f)) / kPi;
    const float warp = 1.1f * (Fbm(d * 1.6f, seed) - 0.5f) + 0.12f * std::sin(4.0f * d.y + 2.0f * d.z);
    const float s = Fract(across * count + warp);
    // Each stripe thins to a point and breaks where the noise is low.
    const float thick = width * Smooth(0.28f, 0.62f, Noise(d * 2.6f + V3{7, 1, 3}, seed + 5));
    return Inside((std::fabs(s - 0.5f) - thick) * kPi / count + kEdge);
}

// Tiger: orange fur, black stripes and a cream belly.
Rgb Tiger(V3 d) {
    Rgb c = Mix(Hex(0xe86a10), Hex(0xff9f1c), Fbm(d * 3.0f, 12));
    c = Mix(c, Hex(0xfff3d6), Smooth(-0.55f, -0.8f, d.y));
    return Mix(c, Hex(0x1b1410), WildStripes(d, 10.0f, 13, 0.2f));
}

// Zebra: white with black stripes.
Rgb Zebra(V3 d) {
    return Mix(Hex(0xfbfbf7), Hex(0x141414), WildStripes(d, 12.0f, 21, 0.3f));
}

// Panda: white fur, black ears, eye patches and nose on the face.
Rgb Panda(V3 d) {
    Rgb c = Mix(Hex(0xffffff), Hex(0xe9edf2), Fbm(d * 4.0f, 14) * 0.6f);
    const Face f = OnFront(d);
    const Rgb black = Hex(0x1c1c24);
    // Ears on the crown, seen from above as well as from the front.
    for (float side : {-1.0f, 1.0f}) {
        const V3 ear = Norm({side * 0.55f, 0.78f, -0.3f});
        const float r = std::acos(std::clamp(Dot(d, ear), -1.0f, 1.0f));
        c = Mix(c, black, Inside(r - 0.3f));
    }
    if (f.facing > 0.0f) {
        for (float side : {-1.0f, 1.0f}) {
            c = Mix(c, black, Ellipse(f.a, f.b, side * 0.26f, 0.04f, 0.14f, 0.2f, side * -0.55f));
            c = Mix(c, Hex(0xffffff), Ellipse(f.a, f.b, side * 0.24f, 0.08f, 0.05f, 0.05f));
            c = Mix(c, black, Ellipse(f.a, f.b, side * 0.24f, 0.085f, 0.026f, 0.026f));
        }
        c = Mix(c, black, Ellipse(f.a, f.b, 0.0f, -0.14f, 0.08f, 0.05f));
        // The mouth: two small arcs under the nose.
        for (float side : {-1.0f, 1.0f}) {
            const float r = std::hypot(f.a - side * 0.05f, f.b + 0.2f);
            c = Mix(c, black, Inside(std::fabs(r - 0.05f) - 0.008f) * Inside(f.b + 0.2f));
        }
    }
    return c;
}

// Football: twelve black pentagons among twenty white hexagons (the truncated icosahedron), with
// grey seams. Each face is a plane at its own distance: the face under d is the one its ray meets
// first, the largest d · normal / distance.
Rgb Football(V3 d) {
    static const std::vector<std::pair<V3, bool>> faces = [] {
        std::vector<std::pair<V3, bool>> list;
        const float p = (1.0f + std::sqrt(5.0f)) / 2.0f;
        const std::array<V3, 12> ico{V3{0, 1, p}, V3{0, -1, p}, V3{0, 1, -p}, V3{0, -1, -p},
                                     V3{1, p, 0}, V3{-1, p, 0}, V3{1, -p, 0}, V3{-1, -p, 0},
                                     V3{p, 0, 1}, V3{-p, 0, 1}, V3{p, 0, -1}, V3{-p, 0, -1}};
        for (const V3& v : ico) {
            list.emplace_back(Norm(v), true);
        }
        // The icosahedron's twenty faces: the triples of vertices two edges long apart.
        for (size_t i = 0; i < 12; ++i) {
            for (size_t j = i + 1; j < 12; ++j) {
                for (size_t k = j + 1; k < 12; ++k) {
                    auto edge = [&](size_t a, size_t b) {
                        const V3 e = ico[a] - ico[b];
                        return std::fabs(Dot(e, e) - 4.0f) < 0.01f;
                    };
                    if (edge(i, j) && edge(j, k) && edge(i, k)) {
                        list.emplace_back(Norm(ico[i] + ico[j] + ico[k]), false);
                    }
                }
            }
        }
        return list;
    }();
    // Face distances from the middle for unit edges: pentagons 2.3274, hexagons 2.2672.
    float best = -1.0f;
    float second = -1.0f;
    bool pentagon = false;
    for (const auto& [n, five] : faces) {
        const float s = Dot(d, n) / (five ? 2.3274f : 2.2672f);
        if (s > best) {
            second = best;
            best = s;
            pentagon = five;
        } else if (s > second) {
            second = s;
        }
    }
    const float seam = (best - second) * 2.3f / std::max(best, 0.01f);
    Rgb c = pentagon ? Hex(0x1d2230) : Mix(Hex(0xffffff), Hex(0xeef1f6), Noise(d * 6.0f, 15));
    return Mix(Hex(0x8a93a6), c, Smooth(0.008f, 0.022f, seam));
}

// Basketball: pebbled orange, the four black lines.
Rgb Basketball(V3 d) {
    Rgb c = Mix(Hex(0xd9561a), Hex(0xf47a20), Fbm(d * 3.0f, 16));
    c = Scale(c, 0.92f + 0.08f * Noise(d * 55.0f, 17));
    float line = std::min(std::fabs(d.y), std::fabs(d.x));
    // The two curved lines, round the ends of the ball's x axis.
    const float curve = std::fabs(std::fabs(d.x) - 0.42f - 0.38f * d.y * d.y);
    line = std::min(line, curve * 0.8f);
    return Mix(c, Hex(0x1a120d), Inside(line - 0.022f));
}

// Watermelon: dark green stripes from stem to tip on a lighter rind.
Rgb Watermelon(V3 d) {
    Rgb c = Mix(Hex(0x6abf4b), Hex(0x8fd46a), Fbm(d * 3.0f, 18));
    const float across = std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
    const float wobble = 0.25f * std::sin(d.y * 7.0f) + 0.5f * (Fbm(d * 4.0f, 19) - 0.5f);
    const float s = Fract((Theta(d) + kPi) / (2.0f * kPi) * 9.0f + wobble * 0.5f);
    const float toMid = std::fabs(s - 0.5f) * (2.0f * kPi / 9.0f) * std::max(across, 0.05f);
    const float half = 0.09f * std::max(across, 0.05f) * (0.8f + 0.5f * Noise(d * 9.0f, 20));
    c = Mix(c, Hex(0x1f6b2a), Inside(toMid - half));
    // The stem and the flower's mark.
    c = Mix(c, Hex(0x8a6a2a), Inside(std::acos(d.y) - 0.07f));
    return Mix(c, Hex(0xc9d98a), Inside(std::acos(-d.y) - 0.06f));
}

// Planet: a gas giant's bands and its great red spot.
Rgb Planet(V3 d) {
    static constexpr std::array<std::uint32_t, 6> kBands{0xf3e1c0, 0xd9a066, 0xf7ecd6,
                                                         0xb8713a, 0xe8c28e, 0xfaf0dc};
    const float h =
        (d.y + 1.0f) * 0.5f * 9.0f + 0.6f * (Fbm(V3{d.x * 2.0f, d.y * 6.0f, d.z * 2.0f}, 22) - 0.5f);
    const int i = static_cast<int>(std::floor(h));
    const float f = Fract(h);
    Rgb c = Mix(Hex(kBands[static_cast<size_t>(i % 6)]), Hex(kBands[static_cast<size_t>((i + 1) % 6)]),
                Smooth(0.7f, 1.0f, f));
    const Face face = OnFront(d);
    if (face.facing > 0.0f) {
        const float spot = Ellipse(face.a, face.b, 0.25f, -0.28f, 0.22f, 0.12f);
        const float ring = Ellipse(face.a, face.b, 0.25f, -0.28f, 0.27f, 0.16f);
        c = Mix(c, Hex(0xf7ecd6), ring * 0.7f);
        c = Mix(c, Mix(Hex(0xc0392b), Hex(0xe2674a), Fbm(d * 8.0f, 23)), spot);
    }
    return c;
}

// Lava: dark cooled crust cracked open on the glow beneath.
Rgb Lava(V3 d) {
    static const std::vector<V3> crust = Spread(38, 24, 0.5f);
    const Cell cell = Nearest(crust, d);
    const float crack = cell.border + 0.04f * (Fbm(d * 6.0f, 25) - 0.5f);
    Rgb c = Mix(Hex(0x2a1512), Hex(0x4a2418), Fbm(d * 5.0f, 26));
    const Rgb glow = Mix(Hex(0xffe066), Hex(0xff5a1f), Smooth(0.0f, 0.06f, crack));
    return Mix(glow, c, Smooth(0.03f, 0.09f, crack));
}

// Ice: pale frozen facets, white cracks and frost.
Rgb Ice(V3 d) {
    static const std::vector<V3> shards = Spread(30, 27, 0.45f);
    const Cell cell = Nearest(shards, d);
    Rgb c = Mix(Hex(0x8fd3ff), Hex(0xd6f1ff), 0.4f + 0.6f * Hash(cell.index, 0, 0, 28));
    c = Mix(c, Hex(0xffffff), 0.5f * Smooth(0.55f, 0.8f, Fbm(d * 5.0f, 29)));
    return Mix(Hex(0xffffff), c, Smooth(0.006f, 0.02f, cell.border));
}

// Galaxy: a violet and pink nebula on deep space, full of stars.
Rgb Galaxy(V3 d) {
    const float n = Fbm(d * 2.2f + V3{3, 1, 2} * Fbm(d * 1.5f, 30), 31);
    Rgb c = Mix(Hex(0x120a33), Hex(0x5e3ac9), Smooth(0.3f, 0.65f, n));
    c = Mix(c, Hex(0xf15bb5), Smooth(0.58f, 0.8f, n));
    c = Mix(c, Hex(0x7de2ff), 0.6f * Smooth(0.72f, 0.9f, Fbm(d * 3.0f, 32)));
    static const std::vector<V3> stars = Spread(110, 33, 0.7f);
    const Cell s = Nearest(stars, d);
    const float size = 0.012f + 0.022f * Hash(s.index, 0, 0, 34);
    const float r = std::acos(std::min(s.dot, 1.0f));
    return Mix(c, Hex(0xffffff), Inside(r - size) + 0.35f * Smooth(size * 3.0f, size, r));
}

// Gold Rush: a ball of gold nuggets, each lit on its top, with sparkles.
Rgb GoldRush(V3 d) {
    static const std::vector<V3> nuggets = Spread(44, 35, 0.4f);
    const Cell cell = Nearest(nuggets, d);
    const V3 centre = nuggets[static_cast<size_t>(cell.index)];
    // The nugget's bulge: its top (towards +y of the ball's surface) lighter, its foot darker.
    const V3 off = d - centre;
    const float lift =
        std::clamp(Dot(off, Norm(V3{0.0f, 1.0f, 0.001f} - centre * centre.y)) * 6.0f, -1.0f, 1.0f);
    Rgb c = Mix(Hex(0xc98a12), Hex(0xffd23f), 0.55f + 0.45f * lift);
    c = Mix(Hex(0x8a5a06), c, Smooth(0.0f, 0.05f, cell.border));
    c = Mix(c, Hex(0xfff3b0), 0.4f * Smooth(0.7f, 0.85f, Noise(d * 14.0f, 36)));
    // Four-pointed sparkles.
    static const std::vector<V3> sparks = Spread(14, 37, 0.8f);
    const Cell s = Nearest(sparks, d);
    const V3 sc = sparks[static_cast<size_t>(s.index)];
    const V3 sx = Norm(Cross(sc, {0.0f, 1.0f, 0.0f}));
    const V3 sy = Cross(sx, sc);
    const float a = std::fabs(Dot(d - sc, sx));
    const float b = std::fabs(Dot(d - sc, sy));
    const float star = Inside(std::sqrt(a) + std::sqrt(b) - 0.32f);
    return Mix(c, Hex(0xffffff), star);
}

// Neon: glowing cyan and pink rings round a dark ball.
Rgb Neon(V3 d) {
    Rgb c = Mix(Hex(0x0c0820), Hex(0x1d1245), Smooth(-1.0f, 1.0f, d.y));
    const std::array<std::pair<V3, std::uint32_t>, 4> rings{{{Norm({0.0f, 1.0f, 0.0f}), 0x2ef2ff},
                                                             {Norm({1.0f, 0.15f, 0.3f}), 0xff3fd0},
                                                             {Norm({-0.4f, 0.3f, 1.0f}), 0x2ef2ff},
                                                             {Norm({0.5f, -0.8f, -0.6f}), 0xb6ff3f}}};
    for (const auto& [n, colour] : rings) {
        const float x = std::fabs(Dot(d, n));
        c = Mix(c, Hex(colour), 0.55f * std::exp(-x * x / 0.004f));
        c = Mix(c, Mix(Hex(colour), Hex(0xffffff), 0.6f), Inside(x - 0.018f));
    }
    return c;
}

// Camo: blotches of olive, brown, dark green and sand.
Rgb Camo(V3 d) {
    const float a = Fbm(d * 2.4f, 38);
    const float b = Fbm(d * 2.8f + V3{5, 5, 5}, 39);
    Rgb c = Hex(0x8a7a4a);
    c = Mix(c, Hex(0x556b2f), Smooth(0.48f - 0.01f, 0.48f + 0.01f, a));
    c = Mix(c, Hex(0x2f3b1f), Smooth(0.56f - 0.01f, 0.56f + 0.01f, b));
    c = Mix(c, Hex(0xc2b280), Smooth(0.36f + 0.01f, 0.36f - 0.01f, a));
    return c;
}

// Dragon: green scales edged with gold, each darker at its foot.
Rgb Dragon(V3 d) {
    static const std::vector<V3> scales = Spread(260, 40, 0.15f);
    const Cell cell = Nearest(scales, d);
    const V3 centre = scales[static_cast<size_t>(cell.index)];
    // Scales overlap downwards: light at the top of each, dark at its foot.
    const V3 down = Norm(V3{0.0f, -1.0f, 0.0f} + centre * centre.y + V3{0.0f, 0.0f, 0.001f});
    const float foot = std::clamp(Dot(d - centre, down) * 9.0f, -1.0f, 1.0f);
    Rgb c = Mix(Hex(0x3fbf6a), Hex(0x0f5a32), 0.5f + 0.5f * foot);
    c = Mix(c, Hex(0x1f8f4e), 0.3f * Hash(cell.index, 0, 0, 41));
    return Mix(Hex(0xffc83d), c, Smooth(0.004f, 0.018f, cell.border));
}

// Rainbow: the rainbow's bands round a tilted axis, with thin white lines between them.
Rgb Rainbow(V3 d) {
    static constexpr std::array<std::uint32_t, 7> kBands{0xff4b55, 0xff9f1c, 0xffd23f, 0x3ecf8e,
                                                         0x2ec4b6, 0x3a86ff, 0x9b5de5};
    const V3 axis = Norm({0.5f, 0.8f, 0.35f});
    const float t = std::acos(std::clamp(Dot(d, axis), -1.0f, 1.0f)) / kPi * 7.0f;
    const int i = std::clamp(static_cast<int>(std::floor(t)), 0, 6);
    const float f = Fract(t);
    const float toLine = std::min(f, 1.0f - f) * kPi / 7.0f;
    const Rgb c = Hex(kBands[static_cast<size_t>(i)]);
    return (i == 0 && f < 0.5f) || (i == 6 && f >= 0.5f)
               ? c
               : Mix(Hex(0xffffff), c, Smooth(0.008f, 0.022f, toLine));
}

// The skins by id, 101 first.
const std::array<SkinFn, 22>& Skins() {
    static const std::array<SkinFn, 22> kSkins{
        Classic,    Ruby,       Ocean,  Lime, Sunset, Midnight, Candy,    Tiger, Zebra, Panda,  Football,
        Basketball, Watermelon, Planet, Lava, Ice,    Galaxy,   GoldRush, Neon,  Camo,  Dragon, Rainbow};
    return kSkins;
}

// The direction on the ball of texel (x, y) of a w × h skin: the sphere mesh's mapping.
V3 TexelDirection(int x, int y, int w, int h) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    const float theta = u * 2.0f * kPi;
    const float phi = v * kPi;
    return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

std::uint32_t Pack(Rgb c, float alpha = 1.0f) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Cairo's ARGB32 is premultiplied.
    return byte(alpha) << 24 | byte(c.r * alpha) << 16 | byte(c.g * alpha) << 8 | byte(c.b * alpha);
}

Rgb Unpack(std::uint32_t p) {
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f, static_cast<float>((p >> 8) & 0xff) / 255.0f,
            static_cast<float>(p & 0xff) / 255.0f};
}

// The texture's colour in direction d, read as the GPU does: bilinear, wrapping round the ball.
Rgb Sample(cairo_surface_t* skin, V3 d) {
    const int w = cairo_image_surface_get_width(skin);
    const int h = cairo_image_surface_get_height(skin);
    const int stride = cairo_image_surface_get_stride(skin);
    const unsigned char* data = cairo_image_surface_get_data(skin);
    float theta = std::atan2(d.z, d.x);
    if (theta < 0.0f) {
        theta += 2.0f * kPi;
    }
    const float x = theta / (2.0f * kPi) * static_cast<float>(w) - 0.5f;
    const float y = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kPi * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        const int cx = ((i % w) + w) % w;
        const int cy = std::clamp(j, 0, h - 1);
        return Unpack(reinterpret_cast<const std::uint32_t*>(data + cy * stride)[cx]);
    };
    return Mix(Mix(at(x0, y0), at(x0 + 1, y0), fx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

} // namespace

cairo_surface_t* DrawSkin(int id, int w, int h) {
    const SkinFn& skin = Skins()[static_cast<size_t>(std::clamp(id - 101, 0, 21))];
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            row[x] = Pack(skin(TexelDirection(x, y, w, h)));
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_surface_t* DrawBallIcon(cairo_surface_t* skin, cairo_surface_t* under) {
    constexpr int kSize = 160;
    constexpr float kCx = 80.0f;
    constexpr float kCy = 76.0f;
    constexpr float kRadius = 68.0f;
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    {
        cairo_t* cr = cairo_create(icon);
        cairo_set_source_surface(cr, under, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(icon);
    cairo_surface_flush(skin);
    unsigned char* data = cairo_image_surface_get_data(icon);
    const int stride = cairo_image_surface_get_stride(icon);
    // The eye looks at the ball from kFront; the picture's x is the world's x, its up the eye's up.
    const V3 toEye = kFront;
    const V3 right{1.0f, 0.0f, 0.0f};
    const V3 up = Cross(toEye, right) * -1.0f;
    for (int py = 0; py < kSize; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
        for (int px = 0; px < kSize; ++px) {
            const float sx = (static_cast<float>(px) + 0.5f - kCx) / kRadius;
            const float sy = (kCy - static_cast<float>(py) - 0.5f) / kRadius;
            const float r = std::sqrt(sx * sx + sy * sy);
            const float cover = std::clamp((1.0f - r) * kRadius + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) {
                continue;
            }
            const float k = std::min(r, 0.999f) / std::max(r, 1e-6f);
            const float ax = sx * k;
            const float ay = sy * k;
            const float az = std::sqrt(std::max(0.0f, 1.0f - ax * ax - ay * ay));
            const V3 n = Norm(right * ax + up * ay + toEye * az);
            // The mesh shader with the race's light: the ambient fill, a little stronger facing
            // up, times the lifted skin; the rim brightening the outline.
            const float fill = balls::kAmbient * (0.8f + 0.35f * n.y);
            const float rim = std::pow(1.0f - std::max(Dot(n, toEye), 0.0f), 3.0f);
            const Rgb texel = Sample(skin, n);
            const float add = (balls::kAmbient + 0.25f) * 0.35f * rim;
            const Rgb lit{texel.r * balls::kSkinLift * fill + add, texel.g * balls::kSkinLift * fill + add,
                          texel.b * balls::kSkinLift * fill + add};
            // Over what the shadow part drew there (premultiplied).
            const std::uint32_t below = row[px];
            const Rgb b = Unpack(below);
            const float ba = static_cast<float>(below >> 24) / 255.0f;
            const float a = cover + ba * (1.0f - cover);
            const Rgb mixed{std::clamp(lit.r, 0.0f, 1.0f) * cover + b.r * (1.0f - cover),
                            std::clamp(lit.g, 0.0f, 1.0f) * cover + b.g * (1.0f - cover),
                            std::clamp(lit.b, 0.0f, 1.0f) * cover + b.b * (1.0f - cover)};
            row[px] = 0;
            auto byte = [](float v) {
                return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            row[px] = byte(a) << 24 | byte(mixed.r) << 16 | byte(mixed.g) << 8 | byte(mixed.b);
        }
    }
    cairo_surface_mark_dirty(icon);
    return icon;
}

} // namespace art
