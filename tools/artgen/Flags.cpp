// The countries' flags, drawn from the system's ISO flag SVGs (4 × 3) and from our own sources:
//   UI/Flag/{id}.png                  the rectangular flag (160 × 120, round corners, a thin rim)
//   UI/FlagBall/flagball-{id}.png     the flag on a shaded ball (160 × 160, like the ball icons)
//   UI/Flag/neutral.png, UI/FlagBall/flagball-neutral.png   for a country id the table lacks
// A country's ISO code is its row's "Explain" in the country table; a code the ISO folder lacks is
// looked for in our own folder (<code>.svg, lower case), which also holds neutral.svg.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <string_view>

#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Art.h"

namespace art {

namespace {

namespace fs = std::filesystem;

constexpr int kFlagW = 160;
constexpr int kFlagH = 120;
constexpr int kBall = 160;
// The ball's face: the circle of the ball icons.
constexpr double kBallX = 80;
constexpr double kBallY = 76;
constexpr double kBallR = 68;

// Lighter than the skins' shading, so that a flag's colours stay true to the eye.
const char* const kBallShade =
    "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='160'><defs>"
    "<radialGradient id='s' cx='0.38' cy='0.34' r='0.72'>"
    "<stop offset='0' stop-color='#ffffff' stop-opacity='0.22'/>"
    "<stop offset='0.6' stop-color='#000000' stop-opacity='0'/>"
    "<stop offset='1' stop-color='#0b1a33' stop-opacity='0.38'/></radialGradient>"
    "<radialGradient id='h' cx='0.5' cy='0.5' r='0.5'>"
    "<stop offset='0' stop-color='#ffffff' stop-opacity='0.85'/>"
    "<stop offset='1' stop-color='#ffffff' stop-opacity='0'/></radialGradient></defs>"
    "<circle cx='80' cy='76' r='68' fill='url(#s)'/>"
    "<ellipse cx='56' cy='46' rx='20' ry='12' fill='url(#h)' transform='rotate(-30 56 46)'/>"
    "<circle cx='80' cy='76' r='67' fill='none' stroke='#ffffff' stroke-opacity='0.35' stroke-width='2'/>"
    "</svg>";

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The flag with round corners and a thin navy rim, so white flags keep an edge on a cream panel.
cairo_surface_t* FlagPicture(const std::string& svg, std::string* error) {
    cairo_surface_t* flag = RenderSvg(svg, kFlagW, kFlagH, error);
    if (flag == nullptr) {
        return nullptr;
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFlagW, kFlagH);
    cairo_t* cr = cairo_create(out);
    RoundRect(cr, 0, 0, kFlagW, kFlagH, 12);
    cairo_clip(cr);
    cairo_set_source_surface(cr, flag, 0, 0);
    cairo_paint(cr);
    cairo_reset_clip(cr);
    RoundRect(cr, 1.5, 1.5, kFlagW - 3, kFlagH - 3, 10.5);
    cairo_set_source_rgba(cr, 0x1d / 255.0, 0x35 / 255.0, 0x57 / 255.0, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(flag);
    return out;
}

// The flag on the ball: its middle fills the ball's face (the flag's height is the ball's width,
// so a flag's central emblem sits in the middle), between the icons' shadow and the shading.
// Flags whose mark sits in the canton (a star, a sun, a cross) show their hoist half on the ball:
// the middle of them is a plain field.
bool HoistOnBall(const std::string& code) {
    static const std::array<std::string_view, 10> kHoist{"cn", "us", "my", "lr", "tg",
                                                         "uy", "cl", "gr", "ws", "mh"};
    return std::find(kHoist.begin(), kHoist.end(), code) != kHoist.end();
}

cairo_surface_t* FlagBallPicture(const std::string& svg, const std::string& under, bool hoist,
                                 std::string* error) {
    const int h = static_cast<int>(2 * kBallR);
    const int w = h * 4 / 3;
    cairo_surface_t* flag = RenderSvg(svg, w, h, error);
    cairo_surface_t* below = flag != nullptr ? RenderSvg(under, kBall, kBall, error) : nullptr;
    cairo_surface_t* above = below != nullptr ? RenderSvg(kBallShade, kBall, kBall, error) : nullptr;
    cairo_surface_t* out = nullptr;
    if (above != nullptr) {
        out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBall, kBall);
        cairo_t* cr = cairo_create(out);
        cairo_set_source_surface(cr, below, 0, 0);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_arc(cr, kBallX, kBallY, kBallR, 0, 2 * std::numbers::pi);
        cairo_clip(cr);
        cairo_set_source_surface(cr, flag, hoist ? kBallX - kBallR : kBallX - w / 2.0, kBallY - kBallR);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_surface(cr, above, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    for (cairo_surface_t* s : {flag, below, above}) {
        if (s != nullptr) {
            cairo_surface_destroy(s);
        }
    }
    return out;
}

struct Country {
    std::string id;  // "101", or "neutral"
    fs::path source; // the flag's SVG
    bool hoist = false;
};

// (id, ISO code) of every row of the country table, in file order.
std::vector<std::pair<std::string, std::string>> ReadTable(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    const std::regex row(R"re(\{[^{}]*?"ID"\s*:\s*"?(\d+)"?[^{}]*?"Explain"\s*:\s*"([A-Za-z]{2})")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
        rows.emplace_back((*it)[1].str(), (*it)[2].str());
    }
    return rows;
}

// Draws one country's two pictures; "" when done, else the reason.
std::string DrawCountry(const Country& c, const std::string& under, const fs::path& out) {
    std::string error;
    const auto svg = ReadFile(c.source);
    if (!svg) {
        return "cannot read " + c.source.string();
    }
    cairo_surface_t* flag = FlagPicture(*svg, &error);
    if (flag == nullptr) {
        return c.source.string() + ": " + error;
    }
    const bool flagOk = WritePng(flag, out / "UI/Flag" / (c.id + ".png"), &error);
    cairo_surface_destroy(flag);
    if (!flagOk) {
        return error;
    }
    cairo_surface_t* ball = FlagBallPicture(*svg, under, c.hoist, &error);
    if (ball == nullptr) {
        return c.source.string() + ": " + error;
    }
    const bool ballOk = WritePng(ball, out / "UI/FlagBall" / ("flagball-" + c.id + ".png"), &error);
    cairo_surface_destroy(ball);
    return ballOk ? "" : error;
}

} // namespace

int WriteFlags(const fs::path& table, const fs::path& isoDir, const fs::path& ownDir, const fs::path& parts,
               const fs::path& out, std::string* error) {
    const auto text = ReadFile(table);
    const auto under = ReadFile(parts / "ball_under.svg");
    if (!text || !under) {
        *error = "cannot read " + (text ? (parts / "ball_under.svg") : table).string();
        return -1;
    }
    std::vector<Country> countries;
    for (const auto& [id, code] : ReadTable(*text)) {
        std::string lower = code;
        for (char& ch : lower) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        fs::path source = isoDir / (lower + ".svg");
        if (!fs::exists(source)) {
            source = ownDir / (lower + ".svg");
        }
        if (!fs::exists(source)) {
            *error = "no flag for country " + id + " (" + code + ") in " + isoDir.string() + " or " +
                     ownDir.string();
            return -1;
        }
        countries.push_back({id, source, HoistOnBall(lower)});
    }
    if (countries.empty()) {
        *error = "no countries in " + table.string();
        return -1;
    }
    countries.push_back({"neutral", ownDir / "neutral.svg"});

    std::filesystem::create_directories(out / "UI/Flag");
    std::filesystem::create_directories(out / "UI/FlagBall");
    // librsvg and cairo draw on separate surfaces in parallel; two workers, or as many as the cores.
    const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::string> failures(countries.size());
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&, w] {
            for (size_t i = w; i < countries.size(); i += workers) {
                failures[i] = DrawCountry(countries[i], *under, out);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    for (size_t i = 0; i < countries.size(); ++i) {
        if (!failures[i].empty()) {
            *error = "country " + countries[i].id + ": " + failures[i];
            return -1;
        }
    }
    return static_cast<int>(countries.size() * 2);
}

} // namespace art
