// The pictures that come in families: made from a generator's SVG text or from the parts in
// assets/Art/_parts, composed with cairo.
//   Game/MotorSkin/motor_{101..122}.png  ball skins (256 × 128, wrapped round the ball): a base
//                                         colour and a pattern, one look per id
//   UI/Ball/ball_{101..122}.png          the same skins as shaded ball icons (160 × 160), also
//   UI/Mall/MallItem/item_motor_{id}, UI/Mall/MallItem/{id}   as the shop's and the ranking's pictures
//   UI/SortNum/{0..9}.png                 rank digits over the racers: white, dark outline
//   UI/Common/Digits/{0..9}.png           the UI's counter digits: gold, dark outline
//   UI/Common/badge_rank_{1..9}.png       rank badges: gold, silver, bronze, then blue, with the digit

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Art.h"

namespace art {

namespace {

namespace fs = std::filesystem;

// The look's palette (docs/art.md).
constexpr std::array<const char*, 11> kSkinColours{"#ff5a5f", "#3a86ff", "#3ecf8e", "#ffd23f",
                                                   "#9b5de5", "#ff9f1c", "#2ec4b6", "#f15bb5",
                                                   "#5e60ce", "#ffffff", "#1d3557"};

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A skin's SVG: 256 × 128, u round the ball, v from pole to pole.
std::string SkinSvg(int id) {
    const int n = id - 101;
    // Each base colour with three partners that stand out on it, taken in turn.
    static constexpr std::array<std::array<size_t, 3>, 9> kPartners{{{9, 3, 10},
                                                                     {9, 3, 0},
                                                                     {9, 10, 0},
                                                                     {10, 0, 1},
                                                                     {3, 9, 2},
                                                                     {10, 9, 1},
                                                                     {9, 3, 10},
                                                                     {9, 3, 10},
                                                                     {3, 9, 2}}};
    const size_t b = static_cast<size_t>(n) % 9;
    const std::string base = kSkinColours[b];
    const std::string accent = kSkinColours[kPartners[b][static_cast<size_t>(n / 9) % 3]];
    std::string body;
    switch (n % 6) {
    case 0: { // stripes round the ball
        const int bands = 4 + (n / 6) % 3 * 2;
        const double w = 256.0 / (2 * bands);
        for (int i = 0; i < bands; ++i) {
            body += "<rect x='" + Num(2 * i * w) + "' y='0' width='" + Num(w) + "' height='128' fill='" +
                    accent + "'/>";
        }
        break;
    }
    case 1: // a wide band at the equator with two thin ones
        body = "<rect x='0' y='48' width='256' height='32' fill='" + accent + "'/>" +
               "<rect x='0' y='34' width='256' height='6' fill='" + accent + "'/>" +
               "<rect x='0' y='88' width='256' height='6' fill='" + accent + "'/>";
        break;
    case 2: // dots
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 8; ++col) {
                const double x = col * 32 + (row % 2) * 16 + 8;
                body += "<circle cx='" + Num(x) + "' cy='" + Num(row * 32 + 16) + "' r='9' fill='" + accent +
                        "'/>";
            }
        }
        break;
    case 3: // checks
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 8; ++col) {
                if ((row + col) % 2 == 0) {
                    body += "<rect x='" + std::to_string(col * 32) + "' y='" + std::to_string(row * 32) +
                            "' width='32' height='32' fill='" + accent + "'/>";
                }
            }
        }
        break;
    case 4: { // a zigzag round the middle
        std::string points;
        for (int i = 0; i <= 16; ++i) {
            points += Num(i * 16) + "," + (i % 2 == 0 ? "44 " : "84 ");
        }
        body = "<polyline points='" + points + "' fill='none' stroke='" + accent +
               "' stroke-width='16' stroke-linejoin='round'/>";
        break;
    }
    default: // stars, two staggered rows round the ball, big enough to read from behind
        // (the second row's last star sits on the seam: it is drawn at both ends)
        for (int i = 0; i < 9; ++i) {
            const double cx = i == 8 ? 0 : (i % 4) * 64 + 32 + (i / 4) * 32;
            const double cy = i < 4 ? 38 : 90;
            std::string points;
            for (int k = 0; k < 10; ++k) {
                const double r = k % 2 == 0 ? 24 : 10;
                const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
                points += Num(cx + r * std::cos(a)) + "," + Num(cy + r * std::sin(a)) + " ";
            }
            body += "<polygon points='" + points + "' fill='" + accent + "'/>";
        }
        break;
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='128'><rect width='256' height='128' "
           "fill='" +
           base + "'/>" + body + "</svg>";
}

std::string DigitSvg(int d, int w, int h, const std::string& fill, const std::string& stroke) {
    const double size = h * 0.92;
    const std::string gradient = fill == "gold" ? "<defs><linearGradient id='g' x1='0' y1='0' x2='0' "
                                                  "y2='1'><stop offset='0' stop-color='#fff3b0'/>"
                                                  "<stop offset='0.55' stop-color='#ffd23f'/><stop "
                                                  "offset='1' stop-color='#ff9f1c'/></linearGradient></defs>"
                                                : "";
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + gradient + "<text x='" + Num(w / 2.0) + "' y='" + Num(h * 0.83) +
           "' font-family='DejaVu Sans' font-weight='bold' font-size='" + Num(size) +
           "' text-anchor='middle' fill='" + (fill == "gold" ? std::string("url(#g)") : fill) + "' stroke='" +
           stroke + "' stroke-width='" + Num(h * 0.11) + "' stroke-linejoin='round' paint-order='stroke'>" +
           std::to_string(d) + "</text></svg>";
}

struct Writer {
    const fs::path& out;
    std::string* error;
    int count = 0;

    bool Svg(const std::string& svg, const std::string& rel) {
        if (!RenderSvgFile(svg, out / (rel + ".png"), error)) {
            *error = rel + ": " + *error;
            return false;
        }
        ++count;
        return true;
    }
    bool Surface(cairo_surface_t* s, const std::string& rel) {
        const bool ok = WritePng(s, out / (rel + ".png"), error);
        cairo_surface_destroy(s);
        count += ok ? 1 : 0;
        return ok;
    }
};

// The skin seen as a ball: shadow and rim under it, the front half of the skin in a circle, the
// shading over it.
cairo_surface_t* BallIcon(const std::string& skin, const std::string& under, const std::string& shade,
                          std::string* error) {
    constexpr int kSize = 160;
    cairo_surface_t* pattern = RenderSvg(skin, 0, 0, error);
    cairo_surface_t* below = RenderSvg(under, kSize, kSize, error);
    cairo_surface_t* above = RenderSvg(shade, kSize, kSize, error);
    if (pattern == nullptr || below == nullptr || above == nullptr) {
        for (cairo_surface_t* s : {pattern, below, above}) {
            if (s != nullptr) {
                cairo_surface_destroy(s);
            }
        }
        return nullptr;
    }
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(icon);
    cairo_set_source_surface(cr, below, 0, 0);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_arc(cr, 80, 76, 68, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    // The front half of the skin (u 64…192) across the ball's 136 pixels.
    const double scale = 136.0 / 128.0;
    cairo_translate(cr, 12, 8);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, pattern, -64, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_surface(cr, above, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (cairo_surface_t* s : {pattern, below, above}) {
        cairo_surface_destroy(s);
    }
    return icon;
}

// A badge with a digit in its middle.
cairo_surface_t* Badge(const std::string& badge, const std::string& digit, std::string* error) {
    cairo_surface_t* back = RenderSvg(badge, 0, 0, error);
    if (back == nullptr) {
        return nullptr;
    }
    cairo_surface_t* front = RenderSvg(digit, 0, 0, error);
    if (front == nullptr) {
        cairo_surface_destroy(back);
        return nullptr;
    }
    cairo_t* cr = cairo_create(back);
    const int x = (cairo_image_surface_get_width(back) - cairo_image_surface_get_width(front)) / 2;
    const int y = (cairo_image_surface_get_height(back) - cairo_image_surface_get_height(front)) / 2;
    cairo_set_source_surface(cr, front, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(front);
    return back;
}

} // namespace

int WriteFamilies(const fs::path& parts, const fs::path& out, std::string* error) {
    const auto under = ReadFile(parts / "ball_under.svg");
    const auto shade = ReadFile(parts / "ball_shade.svg");
    const auto badge = ReadFile(parts / "badge_rank.svg");
    if (!under || !shade || !badge) {
        *error = "missing parts under " + parts.string();
        return -1;
    }
    Writer w{out, error};
    for (int id = 101; id <= 122; ++id) {
        const std::string skin = SkinSvg(id);
        if (!w.Svg(skin, "Game/MotorSkin/motor_" + std::to_string(id))) {
            return -1;
        }
        cairo_surface_t* icon = BallIcon(skin, *under, *shade, error);
        if (icon == nullptr) {
            return -1;
        }
        // The shop's and the race's try-out pictures of a skin and the ranking's ball are the same
        // ball icon (each write releases one reference).
        cairo_surface_reference(icon);
        cairo_surface_reference(icon);
        if (!w.Surface(icon, "UI/Ball/ball_" + std::to_string(id)) ||
            !w.Surface(icon, "UI/Mall/MallItem/item_motor_" + std::to_string(id)) ||
            !w.Surface(icon, "UI/Mall/MallItem/" + std::to_string(id))) {
            return -1;
        }
    }
    for (int d = 0; d <= 9; ++d) {
        if (!w.Svg(DigitSvg(d, 48, 64, "#ffffff", "#1d3557"), "UI/SortNum/" + std::to_string(d)) ||
            !w.Svg(DigitSvg(d, 64, 84, "gold", "#7a3e00"), "UI/Common/Digits/" + std::to_string(d))) {
            return -1;
        }
    }
    // Gold, silver and bronze for the podium, the look's blue for the rest.
    static constexpr std::array<std::array<const char*, 3>, 4> kMedals{{{"#ffe066", "#ffb703", "#b86e00"},
                                                                        {"#f1f3f5", "#b8c1cc", "#66707d"},
                                                                        {"#f4b183", "#d0743c", "#7f3b12"},
                                                                        {"#8ec5ff", "#3a86ff", "#1d3557"}}};
    for (int rank = 1; rank <= 9; ++rank) {
        const auto& c = kMedals[static_cast<size_t>(std::min(rank, 4) - 1)];
        const std::string svg = Fill(Fill(Fill(*badge, "light", c[0]), "fill", c[1]), "rim", c[2]);
        cairo_surface_t* s = Badge(svg, DigitSvg(rank, 48, 64, "#ffffff", c[2]), error);
        if (s == nullptr || !w.Surface(s, "UI/Common/badge_rank_" + std::to_string(rank))) {
            return -1;
        }
    }
    return w.count;
}

} // namespace art
