// The pictures that come in families: made from a generator's SVG text or from the parts in
// assets/Art/_parts, composed with cairo.
//   Game/MotorSkin/motor_{101..122}.png  ball skins (512 × 256, wrapped round the ball), drawn to
//                                         their names by Balls.cpp
//   UI/Ball/ball_{101..122}.png          the same textures on a lit ball (160 × 160), also
//   UI/Mall/MallItem/item_motor_{id}, UI/Mall/MallItem/{id}   as the shop's and the ranking's pictures
//   UI/SortNum/{0..9}.png                 rank digits over the racers: white, dark outline
//   UI/Common/Digits/{0..9}.png           the UI's counter digits: gold, dark outline
//   UI/Common/badge_rank_{1..9}.png       rank badges: gold, silver, bronze, then blue, with the digit

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"

namespace art {

namespace {

namespace fs = std::filesystem;

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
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
    const auto badge = ReadFile(parts / "badge_rank.svg");
    if (!under || !badge) {
        *error = "missing parts under " + parts.string();
        return -1;
    }
    Writer w{out, error};
    // The skins and their icons, drawn pixel by pixel on separate surfaces in parallel: two
    // workers, or as many as the cores.
    constexpr int kSkins = 22;
    const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::string> failures(kSkins);
    std::vector<std::thread> pool;
    for (const char* folder : {"Game/MotorSkin", "UI/Ball", "UI/Mall/MallItem"}) {
        fs::create_directories(out / folder);
    }
    for (unsigned k = 0; k < workers; ++k) {
        pool.emplace_back([&, k] {
            std::string fault;
            cairo_surface_t* shadow = RenderSvg(*under, 160, 160, &fault);
            for (int n = static_cast<int>(k); n < kSkins; n += static_cast<int>(workers)) {
                if (shadow == nullptr) {
                    failures[static_cast<size_t>(n)] = fault;
                    continue;
                }
                const std::string id = std::to_string(101 + n);
                cairo_surface_t* skin = DrawSkin(101 + n, kSkinWidth, kSkinHeight);
                cairo_surface_t* icon = DrawBallIcon(skin, shadow);
                // The shop's and the race's try-out pictures of a skin and the ranking's ball are
                // the same ball icon.
                std::string& failure = failures[static_cast<size_t>(n)];
                if (!WritePng(skin, out / ("Game/MotorSkin/motor_" + id + ".png"), &failure) ||
                    !WritePng(icon, out / ("UI/Ball/ball_" + id + ".png"), &failure) ||
                    !WritePng(icon, out / ("UI/Mall/MallItem/item_motor_" + id + ".png"), &failure) ||
                    !WritePng(icon, out / ("UI/Mall/MallItem/" + id + ".png"), &failure)) {
                    failure = "skin " + id + ": " + failure;
                }
                cairo_surface_destroy(skin);
                cairo_surface_destroy(icon);
            }
            if (shadow != nullptr) {
                cairo_surface_destroy(shadow);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    for (const std::string& failure : failures) {
        if (!failure.empty()) {
            *error = failure;
            return -1;
        }
    }
    w.count += kSkins * 4;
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
