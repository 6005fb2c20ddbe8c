// The race's surfaces, drawn pixel by pixel from small procedural patterns (tileable value noise,
// soft-edged bands and tiles) and written as PNGs:
//   Game/RoadSkin/{1..5}/road     a road piece's top (512 × 512, x −2.5 … 2.5 by z 0 … 5): the
//                                 surface, the lane marks and the edge lines of the theme
//   Game/RoadSkin/{1..5}/kerb     a kerb's faces (64 × 256 along its 5 units): the two colours
//   Game/RoadSkin/{1..5}/ground_left, ground_right   the ground beside a piece, from the kerb out
//                                 (512 × 128 each: x −30 … −2.8 and 2.8 … 30 by z 0 … 5)
//   Game/Scenery/crowd            seats full of spectators (stands, grandstands)
//   Game/Scenery/windows          a facade's window grid (white: the building's colour tints it)
//   Game/Scenery/tyres            a tyre wall's face, red and white bands
//   Game/Scenery/banner           a banner of chevrons and checks
//   Game/Scenery/tower            glass with glowing bands (white: tinted per tower)
//   Game/Scenery/trunk            a palm trunk's rings
//   Game/Obstacle/{1..5}/block    a stacked obstacle's faces (128 × 128 a cube face): crate,
//                                 striped barrier, beach hut, circuit wall, force field
//   Game/Obstacle/{1..5}/prop     a lone obstacle's side (128 × 128 round it): crate, traffic
//                                 cone, oil drum, tyre, crystal
//   Game/Obstacle/rail            a letter's stroke: an outlined rail
//   Game/Obstacle/stripes         hazard stripes on the feet and bases of letters and figures
//   Game/Obstacle/pad             a speed pad's top: a rim and chevrons pointing down the road
// The obstacles' and the pad's textures are white and greys: the part's colour tints them, so the
// colour-vision setting still picks the colour while the pattern and rim tell the kind.
// Every texture repeats seamlessly along both axes, so pieces laid end to end show no seams.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "track/RoadSurface.h"

namespace art {

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;
};

constexpr Rgb Hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
            static_cast<float>(v & 0xff) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}

float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise over [0, 1)², `cells` cells each way, repeating at the edges.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    auto at = [&](int i, int j) {
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Three octaves of noise in [0, 1].
float Fbm(float u, float v, int cells, int seed) {
    return 0.55f * Noise(u, v, cells, seed) + 0.3f * Noise(u, v, cells * 2, seed + 1) +
           0.15f * Noise(u, v, cells * 4, seed + 2);
}

// 1 inside [a, b], fading to 0 over `soft` outside it.
float Band(float x, float a, float b, float soft) {
    const float inside = std::min(x - a, b - x);
    return std::clamp(0.5f + inside / soft, 0.0f, 1.0f);
}

// Distance of x to the nearest multiple of `step`.
float ToGrid(float x, float step) {
    const float m = std::fmod(std::fabs(x), step);
    return std::min(m, step - m);
}

class Tex {
public:
    Tex(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}

    // f(u, v) → colour for every pixel, u and v at the pixel's centre in [0, 1).
    void Paint(const std::function<Rgb(float, float)>& f) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                px_[static_cast<size_t>(y * w_ + x)] =
                    f((static_cast<float>(x) + 0.5f) / static_cast<float>(w_),
                      (static_cast<float>(y) + 0.5f) / static_cast<float>(h_));
            }
        }
    }

    bool Write(const fs::path& png, std::string* error) const {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        auto byte = [](float c) {
            return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        for (int y = 0; y < h_; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < w_; ++x) {
                const Rgb& c = px_[static_cast<size_t>(y * w_ + x)];
                row[x] = 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
            }
        }
        cairo_surface_mark_dirty(s);
        const bool ok = WritePng(s, png, error);
        cairo_surface_destroy(s);
        return ok;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// How a theme's surfaces look.
struct Look {
    Rgb road;        // the road's surface
    Rgb mark;        // lane marks
    Rgb edge;        // the edge lines
    bool solidMarks; // lane lines drawn whole (the stadium's running track) instead of dashed
    Rgb kerb, kerbAlt;
    bool glow; // marks glow (the night theme)
};

// Themes 1 … 5: stadium running track, city street, beach boardwalk, race circuit, neon grid.
const Look kLooks[5] = {
    {Hex(kRoadSurfaceColours[0]), Hex(0xffffff), Hex(0xffffff), true, Hex(0xffffff), Hex(0x2a9d5c), false},
    {Hex(kRoadSurfaceColours[1]), Hex(0xffffff), Hex(0xffd23f), false, Hex(0xb9bcc4), Hex(0x9a9ea8), false},
    {Hex(kRoadSurfaceColours[2]), Hex(0x2f6fe0), Hex(0x3a86ff), false, Hex(0x3a86ff), Hex(0xffffff), false},
    {Hex(kRoadSurfaceColours[3]), Hex(0xffffff), Hex(0xffffff), false, Hex(0xe63946), Hex(0xffffff), false},
    {Hex(kRoadSurfaceColours[4]), Hex(0x3ef2ff), Hex(0xd44dff), false, Hex(0xd44dff), Hex(0x3ef2ff), true},
};

// The road's top: u across (x = 5u − 2.5), v along (z = 5v).
Rgb RoadTexel(int theme, float u, float v) {
    const Look& look = kLooks[theme - 1];
    const float x = u * 5.0f - 2.5f;
    const float z = v * 5.0f;
    const float grain = Fbm(u, v, 64, theme * 7) - 0.5f;
    const float blotch = Fbm(u, v, 4, theme * 7 + 3) - 0.5f;
    Rgb c = Scale(look.road, 1.0f + 0.22f * grain + 0.12f * blotch);
    if (theme == 3) { // boardwalk: planks across the road, a dark seam every half unit
        const float seam = ToGrid(z, 0.5f);
        const float plank = Hash(static_cast<int>(z / 0.5f), 0, 5) - 0.5f;
        const float fibre = Noise(u * 0.25f, v, 128, 9) - 0.5f;
        c = Scale(c,
                  (1.0f + 0.16f * plank + 0.12f * fibre) * (1.0f - 0.45f * Band(seam, -1.0f, 0.02f, 0.02f)));
    } else if (theme == 5) { // metal plates with thin seams
        const float seam = std::min(ToGrid(x + 2.5f, 1.25f), ToGrid(z, 1.25f));
        c = Mix(c, Hex(0x2b3470), 0.8f * Band(seam, -1.0f, 0.02f, 0.015f));
    } else if (theme == 1) { // tartan: a fine rubber speckle
        c = Scale(c, 1.0f + 0.18f * (Hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 3) - 0.5f));
    }
    // Lane marks between the lanes, then the edge lines.
    float mark = 0.0f;
    for (float lx : {-1.5f, -0.5f, 0.5f, 1.5f}) {
        float m = Band(x, lx - 0.045f, lx + 0.045f, 0.02f);
        if (!look.solidMarks) {
            m *= Band(z, 0.35f, 2.85f, 0.03f);
        }
        mark = std::max(mark, m);
    }
    const float edge = Band(std::fabs(x), 2.3f, 2.4f, 0.02f);
    if (look.glow) {
        float halo = 0.0f;
        for (float lx : {-1.5f, -0.5f, 0.5f, 1.5f}) {
            halo = std::max(halo, std::exp(-std::pow((x - lx) / 0.12f, 2.0f)) * Band(z, 0.35f, 2.85f, 0.3f));
        }
        c = Mix(c, look.mark, 0.45f * halo);
        c = Mix(c, look.edge, 0.5f * std::exp(-std::pow((std::fabs(x) - 2.35f) / 0.15f, 2.0f)));
    }
    const float wear = 0.85f + 0.15f * Noise(u, v, 32, 11);
    c = Mix(c, look.mark, mark * wear);
    c = Mix(c, look.edge, edge * wear);
    return c;
}

// A kerb's faces: u across, v along its 5 units, four blocks of the two colours.
Rgb KerbTexel(int theme, float u, float v) {
    const Look& look = kLooks[theme - 1];
    const float z = v * 5.0f;
    const bool alt = static_cast<int>(z / 1.25f) % 2 == 1;
    Rgb c = alt ? look.kerbAlt : look.kerb;
    const float seam = ToGrid(z, 1.25f);
    // A rounded top: lighter in the middle of the face, a darker joint between the blocks.
    const float round = 1.0f - 0.25f * std::pow(2.0f * u - 1.0f, 2.0f);
    c = Scale(c, round * (1.0f - 0.35f * Band(seam, -1.0f, 0.03f, 0.02f)) *
                     (1.0f + 0.08f * (Fbm(u, v, 16, theme) - 0.5f)));
    if (look.glow) {
        c = Mix(c, Hex(0xffffff), 0.35f * std::exp(-std::pow((u - 0.5f) / 0.15f, 2.0f)));
    }
    return c;
}

// Grass with mown stripes `stripe` units long.
Rgb Grass(float u, float v, float z, Rgb light, Rgb dark, float stripe, int seed) {
    const bool lightStripe = static_cast<int>(std::floor(z / stripe)) % 2 == 0;
    Rgb c = lightStripe ? light : dark;
    return Scale(c, 1.0f + 0.2f * (Fbm(u, v, 96, seed) - 0.5f) + 0.1f * (Fbm(u, v, 8, seed + 5) - 0.5f));
}

// The ground beside a piece at x (−30 … 30, the road's middle at 0); u and v over the texture.
Rgb GroundTexel(int theme, float x, float u, float v) {
    const float ax = std::fabs(x);
    const float z = v * 5.0f;
    const float grain = Fbm(u, v, 128, theme * 13) - 0.5f;
    switch (theme) {
    case 1: { // the pitch round the running track, a white line along it
        Rgb c = Grass(u, v, z, Hex(0x5cc05a), Hex(0x48a84a), 2.5f, 21);
        c = Mix(c, kLooks[0].road, Band(ax, 0.0f, 3.2f, 0.05f));
        return Mix(c, Hex(0xffffff), Band(ax, 4.3f, 4.45f, 0.04f));
    }
    case 2: { // pavement slabs, a kerb stone, then the plaza of the city blocks
        Rgb slab =
            Scale(Hex(0xc9c6c0),
                  1.0f + 0.12f * grain + 0.1f * (Hash(static_cast<int>(x), static_cast<int>(z), 4) - 0.5f));
        const float joint = std::min(ToGrid(x, 1.0f), ToGrid(z, 1.0f));
        slab = Scale(slab, 1.0f - 0.3f * Band(joint, -1.0f, 0.03f, 0.02f));
        Rgb plaza = Scale(Hex(0x9b9a98), 1.0f + 0.15f * grain);
        const float tile = std::min(ToGrid(x, 2.5f), ToGrid(z, 2.5f));
        plaza = Scale(plaza, 1.0f - 0.2f * Band(tile, -1.0f, 0.04f, 0.03f));
        Rgb c = Mix(plaza, slab, Band(ax, 0.0f, 7.0f, 0.05f));
        // Flower beds along the pavement's outer edge, every other slab.
        const float bed = Band(ax, 6.2f, 6.9f, 0.05f) * Band(ToGrid(z - 1.25f, 5.0f), -1.0f, 0.9f, 0.05f);
        c = Mix(c, Mix(Hex(0x3e8e41), Hex(0xff5a5f), Noise(u, v, 200, 8) > 0.7f ? 1.0f : 0.0f), bed);
        return c;
    }
    case 3: { // sand with ripples; on the right a wet shore, foam and the sea
        const float ripple = std::sin((z * 2.6f + 0.6f * std::sin(x * 0.7f)) * 3.14159f) * 0.5f + 0.5f;
        Rgb sand = Scale(Hex(0xf2d59b), 1.0f + 0.14f * grain + 0.06f * ripple);
        const float wet = Band(x, 9.0f, 40.0f, 0.8f);
        sand = Mix(sand, Hex(0xc9a877), wet);
        const float shore = 10.0f + 0.35f * std::sin(z / 5.0f * 6.2832f);
        const float depth = std::clamp((x - shore) / 14.0f, 0.0f, 1.0f);
        Rgb sea = Mix(Hex(0x49d6d2), Hex(0x1f78c8), std::sqrt(depth));
        const float wave = std::sin((x * 1.3f + 0.8f * std::sin(z / 5.0f * 6.2832f * 2.0f)) * 2.0f);
        sea = Mix(sea, Hex(0xffffff), 0.25f * std::max(0.0f, wave - 0.8f) * 5.0f * (1.0f - depth * 0.6f));
        Rgb c = Mix(sand, sea, Band(x, shore, 60.0f, 0.1f));
        const float foam = std::exp(-std::pow((x - shore - 0.2f) / 0.18f, 2.0f));
        return Mix(c, Hex(0xffffff), 0.85f * foam);
    }
    case 4: { // tarmac run-off, a gravel trap on the right, grass beyond
        Rgb c = Grass(u, v, z, Hex(0x63b84f), Hex(0x56a845), 5.0f / 2.0f, 41);
        Rgb tarmac = Scale(Hex(0x55585f), 1.0f + 0.2f * grain);
        const float gravelNoise = Hash(static_cast<int>(u * 1024), static_cast<int>(v * 128), 6);
        Rgb gravel = Scale(Hex(0xd9c79b), 0.85f + 0.3f * gravelNoise);
        c = Mix(c, gravel, Band(x, 4.2f, 9.0f, 0.15f));
        c = Mix(c, tarmac, Band(x, -4.6f, 4.3f, 0.05f));
        // A white line where the run-off meets the grass.
        return Mix(c, Hex(0xf4f4f4), Band(x, -4.6f, -4.45f, 0.03f));
    }
    default: { // dark plates and a glowing grid
        Rgb c = Scale(Hex(0x101536), 1.0f + 0.25f * grain);
        const float line = std::min(ToGrid(x + 2.5f, 2.5f), ToGrid(z, 2.5f));
        c = Mix(c, Hex(0x3ef2ff),
                0.9f * Band(line, -1.0f, 0.03f, 0.03f) + 0.25f * std::exp(-line * line / 0.04f));
        // Every third plate of the outer rows glows faintly in violet.
        const bool lit = Hash(static_cast<int>(std::floor((x + 2.5f) / 2.5f)), 1, 17) > 0.72f;
        return Mix(c, Hex(0x6a3cff), lit && ax > 5.0f ? 0.18f : 0.0f);
    }
    }
}

// Textures seen upright (stands, facades) have v = 0 at their bottom: their first row is the lowest.
Rgb CrowdTexel(float u, float vUp) {
    // 8 rows of seats, 32 spectators a row, each a dot of a shirt colour over a seat.
    const float v = 1.0f - vUp;
    static const Rgb kShirts[] = {Hex(0xff5a5f), Hex(0x3a86ff), Hex(0xffd23f), Hex(0xffffff),
                                  Hex(0x22b573), Hex(0xff9f1c), Hex(0x9b5de5), Hex(0x1d3557)};
    const float row = v * 8.0f;
    const float col = u * 32.0f;
    const int r = static_cast<int>(row);
    const float fy = row - static_cast<float>(r);
    const float offset = (r % 2) * 0.5f;
    const int c = static_cast<int>(col + offset);
    const float fx = col + offset - static_cast<float>(c);
    Rgb seat = Mix(Hex(0x8a93a6), Hex(0x5b6478), fy > 0.75f ? 1.0f : 0.0f);
    const float body = std::hypot((fx - 0.5f) / 0.32f, (fy - 0.55f) / 0.3f);
    const float head = std::hypot((fx - 0.5f) / 0.16f, (fy - 0.22f) / 0.16f);
    const bool empty = Hash(c, r, 31) < 0.12f;
    if (!empty && body < 1.0f) {
        return kShirts[static_cast<int>(Hash(c, r, 37) * 8.0f) % 8];
    }
    if (!empty && head < 1.0f) {
        return Mix(Hex(0xf1c27d), Hex(0x8d5524), Hash(c, r, 41));
    }
    return seat;
}

Rgb WindowsTexel(float u, float vUp) {
    const float v = 1.0f - vUp;
    // 4 × 6 windows on a light wall, glass darker at the bottom, a bright corner reflection.
    const float fx = u * 4.0f - std::floor(u * 4.0f);
    const float fy = v * 6.0f - std::floor(v * 6.0f);
    const float glass = Band(fx, 0.18f, 0.82f, 0.03f) * Band(fy, 0.2f, 0.78f, 0.03f);
    Rgb wall = Scale(Hex(0xf4efe6), 0.92f + 0.08f * Fbm(u, v, 16, 3));
    Rgb pane = Mix(Hex(0x9fd3ff), Hex(0x2d5b8c), fy);
    pane = Mix(pane, Hex(0xffffff), 0.5f * Band(fx - fy * 0.6f, 0.05f, 0.2f, 0.03f));
    if (Hash(static_cast<int>(u * 4.0f), static_cast<int>(v * 6.0f), 12) > 0.8f) {
        pane = Hex(0xffe7a3); // a lit window
    }
    return Mix(wall, pane, glass);
}

Rgb TyresTexel(float u, float v) {
    // 64 tyres side by side, two rows, painted in red and white bands of four.
    const float fx = u * 64.0f - std::floor(u * 64.0f);
    const float fy = v * 2.0f - std::floor(v * 2.0f);
    const bool red = static_cast<int>(u * 16.0f) % 2 == 0;
    const float r = std::hypot(fx - 0.5f, fy - 0.5f);
    Rgb tread = red ? Hex(0xe63946) : Hex(0xf4f4f4);
    tread = Scale(tread, 1.0f - 0.5f * r);
    const Rgb hole = Hex(0x1b1b1f);
    return Mix(Mix(hole, tread, Band(r, 0.18f, 0.47f, 0.03f)), Hex(0x202024), r > 0.49f ? 1.0f : 0.0f);
}

Rgb BannerTexel(float u, float v) {
    // White with a band of chevrons, a chequered end and a coloured stripe top and bottom.
    Rgb c = Hex(0xffffff);
    const float x = u * 8.0f;
    const float chevron = std::fmod(x + std::fabs(v - 0.5f) * 1.2f, 1.0f);
    if (v > 0.25f && v < 0.75f && u > 0.12f && u < 0.88f) {
        c = chevron < 0.5f ? Hex(0xe63946) : Hex(0xffffff);
    }
    if (u < 0.1f || u > 0.9f) {
        const bool check = (static_cast<int>(u * 80.0f) + static_cast<int>(v * 8.0f)) % 2 == 0;
        c = check ? Hex(0x1d3557) : Hex(0xffffff);
    }
    if (v < 0.12f || v > 0.88f) {
        c = Hex(0x3a86ff);
    }
    return c;
}

Rgb TowerTexel(float u, float v) {
    // Dark glass with glowing bands and a lit frame (white, tinted per tower).
    const float band = std::exp(-std::pow((v * 10.0f - std::floor(v * 10.0f) - 0.5f) / 0.08f, 2.0f));
    const float frame = std::max(Band(ToGrid(u, 0.25f), -1.0f, 0.01f, 0.01f) * 0.5f, band);
    return Mix(Hex(0x171a33), Hex(0xffffff),
               std::clamp(frame, 0.0f, 1.0f) * (0.7f + 0.3f * Noise(u, v, 8, 2)));
}

Rgb TrunkTexel(float u, float v) {
    const float ring = ToGrid(v * 12.0f, 1.0f);
    return Scale(Mix(Hex(0x8b5a2b), Hex(0xb07b45), Fbm(u, v, 16, 4)),
                 1.0f - 0.4f * Band(ring, -1.0f, 0.12f, 0.06f));
}

// --- obstacles ---------------------------------------------------------------------------------

Rgb Grey(float k) {
    return {k, k, k};
}

// Distance of (u, v) to the nearest edge of the face.
float Edge(float u, float v) {
    return std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
}

// A rim round the face: `outer` at the edge for `width`, then a thin line of `line` inside it.
Rgb Rim(Rgb body, float u, float v, float width, float outer, float line) {
    const float e = Edge(u, v);
    if (e < width) {
        return Grey(outer);
    }
    if (e < width + 0.03f) {
        return Grey(line);
    }
    return body;
}

// Diagonal hazard stripes, `count` pairs across the face: 1 and `dark`.
float Stripes(float u, float v, float count, float dark) {
    const float t = (u + v) * count;
    return Band(t - std::floor(t), 0.0f, 0.5f, 0.04f) > 0.5f ? 1.0f : dark;
}

// Stadium: a wooden crate, planks across in a dark-edged frame with a brace corner to corner.
Rgb CrateTexel(float u, float v) {
    const float grain = 0.84f + 0.12f * Fbm(u * 0.25f, v, 16, 31);
    float k = grain * (1.0f - 0.45f * Band(ToGrid(v, 0.25f), -1.0f, 0.015f, 0.01f));
    const float brace = std::fabs(u - v);
    if (brace < 0.09f) {
        k = brace > 0.07f ? 0.3f : 0.97f;
    }
    const float e = Edge(u, v);
    if (e < 0.16f) {
        k = e < 0.035f ? 0.16f : (e > 0.135f ? 0.3f : 0.95f);
    }
    return Grey(k);
}

// Street: a road barrier, bold hazard stripes inside a bright rim.
Rgb BarrierTexel(float u, float v) {
    return Rim(Grey(Stripes(u, v, 2.0f, 0.2f)), u, v, 0.08f, 1.0f, 0.12f);
}

// Beach: a hut's painted boards with dark gaps, a porthole, a dark rim against the pale planks.
Rgb HutTexel(float u, float v) {
    float k = (0.86f + 0.1f * Fbm(u, v * 0.2f, 16, 33)) *
              (1.0f - 0.5f * Band(ToGrid(u, 0.2f), -1.0f, 0.015f, 0.01f));
    const float r = std::hypot(u - 0.5f, v - 0.55f);
    if (r < 0.19f) {
        k = r > 0.14f ? 0.25f : 0.55f + 0.35f * Band(u - v, -0.12f, -0.04f, 0.02f);
    }
    return Rim(Grey(k), u, v, 0.07f, 0.18f, 1.0f);
}

// Circuit: a wall block in bold squares of colour and dark, a bright rim.
Rgb WallTexel(float u, float v) {
    const bool light = (static_cast<int>(u * 3.0f) + static_cast<int>(v * 3.0f)) % 2 == 0;
    return Rim(Grey(light ? 1.0f : 0.24f), u, v, 0.08f, 1.0f, 0.1f);
}

// Science: a force field, a glowing grid over a dimmer body that flickers in scan lines.
Rgb FieldTexel(float u, float v) {
    const float grid =
        std::max(Band(ToGrid(u, 0.25f), -1.0f, 0.02f, 0.015f), Band(ToGrid(v, 0.25f), -1.0f, 0.02f, 0.015f));
    const float scan = 0.5f + 0.5f * std::sin(v * 80.0f);
    const float k = std::max(0.45f + 0.12f * scan, grid);
    return Rim(Grey(k), u, v, 0.07f, 1.0f, 0.3f);
}

Rgb BlockTexel(int theme, float u, float v) {
    switch (theme) {
    case 2:
        return BarrierTexel(u, v);
    case 3:
        return HutTexel(u, v);
    case 4:
        return WallTexel(u, v);
    case 5:
        return FieldTexel(u, v);
    default:
        return CrateTexel(u, v);
    }
}

// A lone obstacle's side, u round it and v up.
Rgb PropTexel(int theme, float u, float v) {
    switch (theme) {
    case 2: { // a traffic cone: two bright bands on a darker body, a dark foot
        const float band = std::max(Band(v, 0.28f, 0.42f, 0.01f), Band(v, 0.58f, 0.7f, 0.01f));
        return Grey(v < 0.08f ? 0.2f : 0.62f + 0.38f * band);
    }
    case 3: { // an oil drum: two ribs, a shine down one side, dark rims
        const float rib = std::max(Band(v, 0.3f, 0.36f, 0.01f), Band(v, 0.64f, 0.7f, 0.01f));
        const float shine = 0.15f * Band(u, 0.2f, 0.3f, 0.05f);
        float k = (0.82f + shine) * (1.0f - 0.55f * rib);
        if (v < 0.06f || v > 0.94f) {
            k = 0.2f;
        }
        return Grey(k);
    }
    case 4: { // a tyre: a tread of dark grooves, dark shoulders
        const float groove = Band(ToGrid(u, 1.0f / 24.0f), -1.0f, 0.006f, 0.004f);
        float k = 1.0f - 0.7f * groove;
        if (v < 0.14f || v > 0.86f) {
            k = 0.28f;
        }
        return Grey(k);
    }
    case 5: { // a crystal: facets shaded bright to dim round it, with glowing edges
        const float f = u * 8.0f - std::floor(u * 8.0f);
        return Grey(f < 0.06f ? 1.0f : 0.62f + 0.36f * f);
    }
    default:
        return CrateTexel(u, v);
    }
}

Rgb RailTexel(float u, float v) {
    return Rim(Grey(0.95f), u, v, 0.1f, 0.25f, 0.95f);
}

Rgb StripesTexel(float u, float v) {
    return Rim(Grey(Stripes(u, v, 2.0f, 0.2f)), u, v, 0.06f, 0.2f, 0.2f);
}

// The pad's top, v down the road: a dark rim round a bright band, chevrons on the body.
Rgb PadTexel(float u, float v) {
    const float e = std::min(std::min(u, 1.0f - u) * 2.0f, std::min(v, 1.0f - v) * 4.0f) / 2.0f;
    if (e < 0.03f) {
        return Grey(0.2f);
    }
    if (e < 0.07f) {
        return Grey(1.0f);
    }
    const float t = v * 4.0f - std::fabs(u - 0.5f) * 1.6f;
    const float chevron = Band(t - std::floor(t), 0.45f, 0.75f, 0.03f);
    return Grey(0.72f + 0.28f * chevron);
}

} // namespace

int WriteTextures(const fs::path& out, std::string* error) {
    int written = 0;
    auto write = [&](int w, int h, const std::function<Rgb(float, float)>& f, const std::string& path) {
        Tex t(w, h);
        t.Paint(f);
        if (!t.Write(out / (path + ".png"), error)) {
            return false;
        }
        ++written;
        return true;
    };
    for (int theme = 1; theme <= 5; ++theme) {
        const std::string dir = "Game/RoadSkin/" + std::to_string(theme) + "/";
        if (!write(
                512, 512, [theme](float u, float v) { return RoadTexel(theme, u, v); }, dir + "road") ||
            !write(
                64, 256, [theme](float u, float v) { return KerbTexel(theme, u, v); }, dir + "kerb") ||
            !write(
                512, 128, [theme](float u, float v) { return GroundTexel(theme, -30.0f + 27.2f * u, u, v); },
                dir + "ground_left") ||
            !write(
                512, 128, [theme](float u, float v) { return GroundTexel(theme, 2.8f + 27.2f * u, u, v); },
                dir + "ground_right")) {
            return -1;
        }
    }
    if (!write(512, 256, CrowdTexel, "Game/Scenery/crowd") ||
        !write(256, 256, WindowsTexel, "Game/Scenery/windows") ||
        !write(1024, 64, TyresTexel, "Game/Scenery/tyres") ||
        !write(512, 64, BannerTexel, "Game/Scenery/banner") ||
        !write(128, 256, TowerTexel, "Game/Scenery/tower") ||
        !write(64, 128, TrunkTexel, "Game/Scenery/trunk")) {
        return -1;
    }
    for (int theme = 1; theme <= 5; ++theme) {
        const std::string dir = "Game/Obstacle/" + std::to_string(theme) + "/";
        if (!write(
                128, 128, [theme](float u, float v) { return BlockTexel(theme, u, v); }, dir + "block") ||
            !write(
                128, 128, [theme](float u, float v) { return PropTexel(theme, u, v); }, dir + "prop")) {
            return -1;
        }
    }
    if (!write(64, 64, RailTexel, "Game/Obstacle/rail") ||
        !write(64, 64, StripesTexel, "Game/Obstacle/stripes") ||
        !write(64, 128, PadTexel, "Game/Obstacle/pad")) {
        return -1;
    }
    return written;
}

} // namespace art
