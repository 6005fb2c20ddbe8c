// The shop's road pictures, UI/Mall/MallItem/{1..5} (320 × 200, round corners): each theme's road
// as the race shows it, seen from behind the ball, drawn by casting a ray per pixel into a small
// copy of the theme's scene. The road, kerb, ground and scenery textures are the ones this run just
// wrote (Textures.cpp), laid as the game lays them (scenes/RoadSkinTemplates.cpp and
// SceneryTemplates.cpp: a face of a box takes its texture once, a road piece is 5 units long);
// the props are the theme's own boxes and balls at their places and in their colours; the light is
// the race's (the ambient fill, stronger on faces turned up), the haze its fog in the colour of the
// theme's horizon, the sky its gradient from the theme's tint.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "SoftVec.h"
#include "race/BallLook.h"
#include "track/ThemeSky.h"

namespace art {

namespace {

namespace fs = std::filesystem;

constexpr float kPi = std::numbers::pi_v<float>;

Rgb Times(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// A texture read back from the PNG the run wrote, sampled as the GPU samples it: repeating, the
// picture's top row at v = 1.
class Picture {
public:
    explicit Picture(const fs::path& png) : s_(cairo_image_surface_create_from_png(png.c_str())) {}
    ~Picture() { cairo_surface_destroy(s_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }

    Rgb At(float u, float v) const {
        const int w = cairo_image_surface_get_width(s_);
        const int h = cairo_image_surface_get_height(s_);
        const float x = (u - std::floor(u)) * static_cast<float>(w) - 0.5f;
        const float y = (1.0f - (v - std::floor(v))) * static_cast<float>(h) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        return Mix(Mix(Texel(x0, y0, w, h), Texel(x0 + 1, y0, w, h), fx),
                   Mix(Texel(x0, y0 + 1, w, h), Texel(x0 + 1, y0 + 1, w, h), fx), fy);
    }

    // The mean colour of the columns u0 … u1.
    Rgb Mean(float u0, float u1) const {
        const int w = cairo_image_surface_get_width(s_);
        const int h = cairo_image_surface_get_height(s_);
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int y = 0; y < h; y += 2) {
            for (int x = static_cast<int>(u0 * static_cast<float>(w));
                 x < static_cast<int>(u1 * static_cast<float>(w)); x += 2) {
                const Rgb c = Texel(x, y, w, h);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
        }
        const float k = 1.0f / static_cast<float>(std::max(n, 1));
        return {sum.r * k, sum.g * k, sum.b * k};
    }

private:
    Rgb Texel(int x, int y, int w, int h) const {
        const auto* data = cairo_image_surface_get_data(s_);
        const int stride = cairo_image_surface_get_stride(s_);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + std::clamp(y, 0, h - 1) *
                                                                                  stride)[((x % w) + w) % w];
        return Hex(p & 0xffffff);
    }

    cairo_surface_t* s_;
};

// A flat four-cornered face: p0 at uv (0, 0), p0 + du at (1, 0), p0 + dv at (0, 1), the texture
// repeated `repeat` times along du and dv.
struct Face {
    V3 p0, du, dv;
    Rgb tint;
    const Picture* texture = nullptr;
    float repeatU = 1.0f, repeatV = 1.0f;
    bool glow = false; // unlit (the night's lights)
};

// A ball, or a dome where `squash` flattens it upright (the beach's umbrellas, drawn as cones in
// the race: seen from the road, the same shape of colour).
struct Ball {
    V3 centre;
    float radius;
    Rgb colour;
    bool glow = false;
    float squash = 1.0f;
};

struct Scene {
    std::vector<Face> faces;
    std::vector<Ball> balls;
};

// Turns by Euler angles in degrees as the engine does: z first, then x, then y.
V3 Turn(V3 p, V3 euler) {
    const float ax = euler.x * kPi / 180.0f;
    const float ay = euler.y * kPi / 180.0f;
    const float az = euler.z * kPi / 180.0f;
    p = {p.x * std::cos(az) - p.y * std::sin(az), p.x * std::sin(az) + p.y * std::cos(az), p.z};
    p = {p.x, p.y * std::cos(ax) - p.z * std::sin(ax), p.y * std::sin(ax) + p.z * std::cos(ax)};
    return {p.x * std::cos(ay) + p.z * std::sin(ay), p.y, -p.x * std::sin(ay) + p.z * std::cos(ay)};
}

// The engine's box (MeshData): every face but the bottom one, each taking the texture once.
void AddBox(Scene& s, V3 centre, V3 size, Rgb tint, const Picture* texture = nullptr, V3 euler = {0, 0, 0},
            bool glow = false) {
    constexpr float h = 0.5f;
    const std::array<std::array<V3, 4>, 5> corners{{
        {V3{h, -h, -h}, V3{h, -h, h}, V3{h, h, h}, V3{h, h, -h}},
        {V3{-h, -h, h}, V3{-h, -h, -h}, V3{-h, h, -h}, V3{-h, h, h}},
        {V3{-h, h, -h}, V3{h, h, -h}, V3{h, h, h}, V3{-h, h, h}},
        {V3{h, -h, h}, V3{-h, -h, h}, V3{-h, h, h}, V3{h, h, h}},
        {V3{-h, -h, -h}, V3{h, -h, -h}, V3{h, h, -h}, V3{-h, h, -h}},
    }};
    for (const auto& c : corners) {
        auto place = [&](V3 p) { return centre + Turn({p.x * size.x, p.y * size.y, p.z * size.z}, euler); };
        const V3 p0 = place(c[0]);
        s.faces.push_back({p0, place(c[1]) - p0, place(c[3]) - p0, tint, texture, 1.0f, 1.0f, glow});
    }
}

// The engine's wedge: its slope, rising from the front bottom edge to the back top one, and its back.
void AddWedge(Scene& s, V3 centre, V3 size, Rgb tint, const Picture* texture, V3 euler) {
    constexpr float h = 0.5f;
    auto place = [&](V3 p) { return centre + Turn({p.x * size.x, p.y * size.y, p.z * size.z}, euler); };
    const V3 p0 = place({-h, -h, -h});
    s.faces.push_back({p0, place({h, -h, -h}) - p0, place({-h, h, h}) - p0, tint, texture});
    const V3 b0 = place({-h, -h, h});
    s.faces.push_back({b0, place({h, -h, h}) - b0, place({-h, h, h}) - b0, tint, texture});
}

// A flat band of ground, x0 … x1 by z0 … z1 at height y.
void AddBand(Scene& s, float x0, float x1, float y, float z0, float z1, Rgb colour) {
    s.faces.push_back({{x0, y, z0}, {x1 - x0, 0, 0}, {0, 0, z1 - z0}, colour});
}

struct Textures {
    std::unique_ptr<Picture> road, kerb, left, right;
    std::unique_ptr<Picture> crowd, windows, tyres, banner, tower, trunk;
};

constexpr Rgb kWhite{1, 1, 1};

Rgb Rgbf(float r, float g, float b) {
    return {r, g, b};
}

// The road pieces, kerbs and near ground from 10 units behind the eye to 200 ahead, the far ground
// bands beyond them.
void AddRoad(Scene& s, const Textures& t) {
    constexpr float kBehind = -10.0f;
    constexpr float kAhead = 200.0f;
    const float pieces = (kAhead - kBehind) / 5.0f;
    s.faces.push_back(
        {{-2.5f, 0.0f, kBehind}, {5.0f, 0, 0}, {0, 0, kAhead - kBehind}, kWhite, t.road.get(), 1.0f, pieces});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 2.65f - 0.15f;
        s.faces.push_back({{x, 0.11f, kBehind},
                           {0.3f, 0, 0},
                           {0, 0, kAhead - kBehind},
                           kWhite,
                           t.kerb.get(),
                           1.0f,
                           pieces});
    }
    s.faces.push_back({{-30.0f, -0.02f, kBehind},
                       {27.2f, 0, 0},
                       {0, 0, kAhead - kBehind},
                       kWhite,
                       t.left.get(),
                       1.0f,
                       pieces});
    s.faces.push_back({{2.8f, -0.02f, kBehind},
                       {27.2f, 0, 0},
                       {0, 0, kAhead - kBehind},
                       kWhite,
                       t.right.get(),
                       1.0f,
                       pieces});
    // Beyond the pieces: the road's and the ground's mean colours.
    AddBand(s, -2.8f, 2.8f, -0.04f, kAhead, 400.0f, t.road->Mean(0.0f, 1.0f));
    AddBand(s, -400.0f, -30.0f, -0.08f, -20.0f, 400.0f, t.left->Mean(0.0f, 0.2f));
    AddBand(s, 30.0f, 400.0f, -0.08f, -20.0f, 400.0f, t.right->Mean(0.8f, 1.0f));
    AddBand(s, -30.0f, -2.8f, -0.06f, kAhead, 400.0f, t.left->Mean(0.0f, 1.0f));
    AddBand(s, 2.8f, 30.0f, -0.06f, kAhead, 400.0f, t.right->Mean(0.0f, 1.0f));
}

void Banner(Scene& s, const Textures& t, float x, float y, float z0, float length, float height) {
    AddBox(s, {x, y, z0 + length / 2.0f}, {0.12f, height, length}, kWhite, t.banner.get());
}

void Tree(Scene& s, float x, float z, float size) {
    AddBox(s, {x, 0.8f * size, z}, {0.22f * size, 1.6f * size, 0.22f * size}, Rgbf(0.55f, 0.36f, 0.2f));
    s.balls.push_back({{x, 2.1f * size, z}, 0.95f * size, Rgbf(0.26f, 0.65f, 0.3f)});
}

void Building(Scene& s, const Textures& t, float x, float z, float w, float d, float h, Rgb tint) {
    AddBox(s, {x, h / 2.0f, z + d / 2.0f}, {w, h, d}, tint, t.windows.get());
}

void Palm(Scene& s, const Textures& t, float x, float z, float lean) {
    const float height = 5.0f;
    const float topX = x + lean * 1.2f;
    AddBox(s, {(x + topX) / 2.0f, height / 2.0f, z}, {0.32f, height, 0.32f}, kWhite, t.trunk.get(),
           {0.0f, 0.0f, -lean * 14.0f});
    for (int i = 0; i < 5; ++i) {
        const float yaw = 20.0f + 72.0f * static_cast<float>(i);
        const float a = yaw * kPi / 180.0f;
        const float d = 28.0f * kPi / 180.0f;
        const V3 out{std::cos(a) * std::cos(d), -std::sin(d), -std::sin(a) * std::cos(d)};
        AddBox(s, V3{topX, height, z} + out * 1.3f, {2.6f, 0.12f, 0.9f}, Rgbf(0.18f, 0.62f, 0.3f), nullptr,
               {0.0f, yaw, -28.0f});
    }
    s.balls.push_back({{topX, height - 0.2f, z}, 0.3f, Rgbf(0.45f, 0.3f, 0.15f)});
}

void Umbrella(Scene& s, float x, float z, Rgb colour) {
    AddBox(s, {x, 1.1f, z}, {0.08f, 2.2f, 0.08f}, Rgbf(0.95f, 0.95f, 0.95f));
    s.balls.push_back({{x, 2.25f, z}, 1.3f, colour, false, 0.35f / 1.3f});
}

void Stand(Scene& s, const Textures& t, float side, float near, float z0, float length, Rgb roof) {
    const float depth = 5.0f;
    AddWedge(s, {side * (near + depth / 2.0f), 2.0f, z0 + length / 2.0f}, {length, 4.0f, depth}, kWhite,
             t.crowd.get(), {0.0f, side * 90.0f, 0.0f});
    AddBox(s, {side * (near + depth + 0.2f), 3.0f, z0 + length / 2.0f}, {0.4f, 6.0f, length},
           Rgbf(0.93f, 0.94f, 0.97f));
    AddBox(s, {side * (near + depth - 1.4f), 6.1f, z0 + length / 2.0f}, {3.6f, 0.3f, length}, roof, nullptr,
           {0.0f, 0.0f, side * 8.0f});
}

// Each theme's props along 120 units, its blocks of 40 in turn; the stadium's stands
// (its side decoration, 24 long) all along.
void AddScenery(Scene& s, const Textures& t, int theme) {
    if (theme == 1) {
        for (float z = -12.0f; z < 160.0f; z += 24.0f) {
            for (float side : {-1.0f, 1.0f}) {
                AddWedge(s, {side * 8.0f, 2.0f, z}, {24.0f, 4.0f, 5.0f}, kWhite, t.crowd.get(),
                         {0.0f, side * 90.0f, 0.0f});
                AddBox(s, {side * 10.8f, 3.0f, z}, {0.6f, 6.0f, 24.0f}, Rgbf(0.93f, 0.94f, 0.97f));
                AddBox(s, {side * 9.4f, 6.2f, z}, {3.6f, 0.25f, 24.0f}, Rgbf(0.23f, 0.53f, 1.0f), nullptr,
                       {0.0f, 0.0f, side * 8.0f});
            }
        }
    }
    for (int block = 0; block < 3; ++block) {
        // The first block a little ahead, as the race's first seconds show it.
        const float z = 6.0f + static_cast<float>(block) * 40.0f;
        const bool first = block % 2 == 0;
        switch (theme) {
        case 1:
            for (float side : {-1.0f, 1.0f}) {
                Banner(s, t, side * 4.9f, 0.4f, z + 0.5f, 19.0f, 0.8f);
                Banner(s, t, side * 4.9f, 0.4f, z + 20.5f, 19.0f, 0.8f);
            }
            break;
        case 2:
            if (first) {
                Building(s, t, -13.0f, z + 2.0f, 8.0f, 14.0f, 14.0f, Rgbf(1.0f, 0.72f, 0.66f));
                Building(s, t, -12.0f, z + 22.0f, 6.0f, 14.0f, 9.0f, Rgbf(0.7f, 0.85f, 1.0f));
                Building(s, t, 13.0f, z + 6.0f, 8.0f, 12.0f, 11.0f, Rgbf(1.0f, 0.9f, 0.6f));
                Building(s, t, 14.0f, z + 24.0f, 10.0f, 14.0f, 18.0f, Rgbf(0.95f, 0.95f, 0.98f));
            } else {
                Building(s, t, -14.0f, z + 3.0f, 10.0f, 16.0f, 20.0f, Rgbf(0.85f, 0.95f, 0.85f));
                Building(s, t, -12.0f, z + 26.0f, 6.0f, 12.0f, 8.0f, Rgbf(1.0f, 0.85f, 0.75f));
                Building(s, t, 12.5f, z + 2.0f, 7.0f, 14.0f, 10.0f, Rgbf(0.8f, 0.8f, 1.0f));
                Building(s, t, 13.5f, z + 22.0f, 9.0f, 16.0f, 15.0f, Rgbf(1.0f, 0.75f, 0.8f));
                Tree(s, -5.2f, z + 12.0f, 1.0f);
                Tree(s, 5.2f, z + 30.0f, 1.0f);
            }
            break;
        case 3:
            if (first) {
                Palm(s, t, -5.5f, z + 4.0f, -1.0f);
                Palm(s, t, -8.5f, z + 24.0f, -0.6f);
                Umbrella(s, 5.5f, z + 10.0f, Rgbf(1.0f, 0.35f, 0.37f));
                Umbrella(s, 7.5f, z + 30.0f, Rgbf(1.0f, 0.82f, 0.25f));
            } else {
                Palm(s, t, -6.0f, z + 14.0f, -0.8f);
                Palm(s, t, 8.0f, z + 32.0f, 1.0f);
                Umbrella(s, 5.2f, z + 4.0f, Rgbf(0.23f, 0.53f, 1.0f));
                Umbrella(s, -5.0f, z + 30.0f, Rgbf(1.0f, 0.62f, 0.11f));
            }
            break;
        case 4:
            if (first) {
                Stand(s, t, -1.0f, 8.0f, z + 2.0f, 36.0f, Rgbf(0.9f, 0.22f, 0.27f));
                Banner(s, t, -5.0f, 0.5f, z + 4.0f, 14.0f, 1.0f);
                AddBox(s, {9.6f, 0.45f, z + 20.0f}, {0.8f, 0.9f, 39.0f}, kWhite, t.tyres.get());
                Banner(s, t, -5.0f, 0.5f, z + 22.0f, 14.0f, 1.0f);
            } else {
                Stand(s, t, 1.0f, 10.5f, z + 4.0f, 32.0f, Rgbf(0.23f, 0.53f, 1.0f));
                AddBox(s, {-5.4f, 0.45f, z + 20.0f}, {0.8f, 0.9f, 39.0f}, kWhite, t.tyres.get());
                Banner(s, t, 9.6f, 0.5f, z + 6.0f, 14.0f, 1.0f);
                Banner(s, t, -13.0f, 4.0f, z + 12.0f, 16.0f, 3.0f);
                Tree(s, -18.0f, z + 34.0f, 1.6f);
                for (float side : {-1.0f, 1.0f}) {
                    AddBox(s, {side * 3.6f, 3.0f, z + 20.0f}, {0.3f, 6.0f, 0.3f}, Rgbf(0.78f, 0.8f, 0.85f));
                }
                AddBox(s, {0.0f, 6.2f, z + 20.0f}, {7.6f, 0.9f, 0.3f}, kWhite, t.banner.get());
            }
            break;
        default: {
            const Rgb cyan = Rgbf(0.25f, 0.95f, 1.0f);
            const Rgb violet = Rgbf(0.72f, 0.35f, 1.0f);
            auto tower = [&](float x, float tz, float w, float h, Rgb glow) {
                AddBox(s, {x, h / 2.0f, tz}, {w, h, w}, glow, t.tower.get());
            };
            auto pylon = [&](float x, float pz, Rgb glow) {
                AddBox(s, {x, 3.5f, pz}, {0.4f, 7.0f, 0.4f}, Rgbf(0.28f, 0.3f, 0.45f));
                AddBox(s, {x, 4.5f, pz}, {1.8f, 0.12f, 1.8f}, glow, nullptr, {0, 0, 0}, true);
                s.balls.push_back({{x, 7.1f, pz}, 0.25f, glow, true});
            };
            if (first) {
                tower(-13.0f, z + 8.0f, 4.0f, 22.0f, cyan);
                tower(14.0f, z + 26.0f, 5.0f, 16.0f, violet);
                pylon(-5.5f, z + 28.0f, violet);
                pylon(5.5f, z + 8.0f, cyan);
            } else {
                tower(-15.0f, z + 28.0f, 5.0f, 14.0f, violet);
                tower(12.0f, z + 10.0f, 3.5f, 26.0f, cyan);
                pylon(-5.5f, z + 8.0f, cyan);
                pylon(5.5f, z + 28.0f, violet);
            }
            break;
        }
        }
    }
}

// What a ray from `eye` along `dir` meets first: its colour, lit, and how far it went.
bool Trace(const Scene& s, V3 eye, V3 dir, Rgb* colour, float* distance) {
    float best = 1e9f;
    bool hit = false;
    for (const Face& f : s.faces) {
        const V3 n = Cross(f.du, f.dv);
        const float denom = Dot(dir, n);
        if (std::fabs(denom) < 1e-9f) {
            continue;
        }
        const float t = Dot(f.p0 - eye, n) / denom;
        if (t <= 0.01f || t >= best) {
            continue;
        }
        const V3 p = eye + dir * t - f.p0;
        const float u = Dot(p, f.du) / Dot(f.du, f.du);
        const float v = Dot(p, f.dv) / Dot(f.dv, f.dv);
        // Faces that meet at an edge (a box's) fit without gaps: a hair over each edge.
        if (u < -1e-4f || u > 1.0001f || v < -1e-4f || v > 1.0001f) {
            continue;
        }
        best = t;
        hit = true;
        Rgb c = f.tint;
        if (f.texture != nullptr) {
            c = Times(c, f.texture->At(u * f.repeatU, v * f.repeatV));
        }
        V3 normal = Norm(n);
        if (Dot(normal, dir) > 0.0f) {
            normal = normal * -1.0f;
        }
        const float light = f.glow ? 1.0f : balls::kAmbient * (0.8f + 0.35f * normal.y);
        *colour = {c.r * light, c.g * light, c.b * light};
    }
    for (const Ball& b : s.balls) {
        // In the ball's own space, where it is round.
        const V3 k{1.0f, 1.0f / b.squash, 1.0f};
        const V3 oc{(eye.x - b.centre.x) * k.x, (eye.y - b.centre.y) * k.y, (eye.z - b.centre.z) * k.z};
        const V3 dk{dir.x * k.x, dir.y * k.y, dir.z * k.z};
        const float aq = Dot(dk, dk);
        const float bq = Dot(oc, dk);
        const float cq = Dot(oc, oc) - b.radius * b.radius;
        const float disc = bq * bq - aq * cq;
        if (disc < 0.0f) {
            continue;
        }
        const float t = (-bq - std::sqrt(disc)) / aq;
        if (t <= 0.01f || t >= best) {
            continue;
        }
        best = t;
        hit = true;
        const V3 p = eye + dir * t - b.centre;
        const V3 normal = Norm({p.x, p.y * k.y * k.y, p.z});
        const float light = b.glow ? 1.0f : balls::kAmbient * (0.8f + 0.35f * normal.y);
        *colour = {b.colour.r * light, b.colour.g * light, b.colour.b * light};
    }
    *distance = best;
    return hit;
}

// Theme n's picture, written under out; false with *error.
bool DrawRoadPicture(int theme, const fs::path& out, std::string* error) {
    constexpr int kW = 320;
    constexpr int kH = 200;
    constexpr int kSamples = 2; // per pixel each way
    {
        const fs::path dir = out / "Game/RoadSkin" / std::to_string(theme);
        Textures t;
        auto load = [&](std::unique_ptr<Picture>& p, const fs::path& png) {
            p = std::make_unique<Picture>(png);
            if (!p->ok()) {
                *error = "cannot read " + png.string();
                return false;
            }
            return true;
        };
        const fs::path scenery = out / "Game/Scenery";
        if (!load(t.road, dir / "road.png") || !load(t.kerb, dir / "kerb.png") ||
            !load(t.left, dir / "ground_left.png") || !load(t.right, dir / "ground_right.png") ||
            !load(t.crowd, scenery / "crowd.png") || !load(t.windows, scenery / "windows.png") ||
            !load(t.tyres, scenery / "tyres.png") || !load(t.banner, scenery / "banner.png") ||
            !load(t.tower, scenery / "tower.png") || !load(t.trunk, scenery / "trunk.png")) {
            return false;
        }
        Scene scene;
        AddRoad(scene, t);
        AddScenery(scene, t, theme);

        const Rgb tint = Hex(kThemeSkyColours[static_cast<size_t>(theme - 1)]);
        const Rgb horizon = theme == 5 ? Rgbf(0.2f, 0.11f, 0.38f)
                                       : Mix(tint, kWhite, 0.45f); // RenderSettings::skyHorizonColor
        // The race's chasing camera, a little lower and narrower to fit the wide picture.
        const V3 eye{0.0f, 3.0f, -4.0f};
        const float pitch = 12.0f * kPi / 180.0f;
        const V3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
        const V3 right{1.0f, 0.0f, 0.0f};
        const V3 up = Cross(forward, right);
        const float halfH = std::tan(24.0f * kPi / 180.0f);
        const float halfW = halfH * static_cast<float>(kW) / static_cast<float>(kH);

        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int py = 0; py < kH; ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
            for (int px = 0; px < kW; ++px) {
                Rgb sum{0, 0, 0};
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float fx =
                            (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                static_cast<float>(kW) * 2.0f -
                            1.0f;
                        const float fy =
                            1.0f - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                       static_cast<float>(kH) * 2.0f;
                        const V3 dir = Norm(forward + right * (fx * halfW) + up * (fy * halfH));
                        Rgb c;
                        float distance = 0.0f;
                        if (Trace(scene, eye, dir, &c, &distance)) {
                            // The race's fog: none before 45 units, the horizon's colour at 190.
                            c = Mix(c, horizon, (distance - 45.0f) / (190.0f - 45.0f));
                        } else {
                            c = Mix(horizon, tint, std::pow(std::max(dir.y, 0.0f) / 0.5f, 0.7f));
                        }
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    }
                }
                const float k = 1.0f / (kSamples * kSamples);
                auto byte = [](float v) {
                    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                row[px] = 0xff000000u | byte(sum.r * k) << 16 | byte(sum.g * k) << 8 | byte(sum.b * k);
            }
        }
        cairo_surface_mark_dirty(s);
        // Round corners, as the shop's cards have (radius 28).
        cairo_surface_t* framed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(framed);
        constexpr double r = 28.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, kW - r, r, r, -kPi / 2, 0);
        cairo_arc(cr, kW - r, kH - r, r, 0, kPi / 2);
        cairo_arc(cr, r, kH - r, r, kPi / 2, kPi);
        cairo_arc(cr, r, r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        // A white edge inside the corners.
        cairo_reset_clip(cr);
        cairo_new_path(cr);
        constexpr double e = 2.0;
        constexpr double re = r - 1.0;
        cairo_new_sub_path(cr);
        cairo_arc(cr, kW - e - re, e + re, re, -kPi / 2, 0);
        cairo_arc(cr, kW - e - re, kH - e - re, re, 0, kPi / 2);
        cairo_arc(cr, e + re, kH - e - re, re, kPi / 2, kPi);
        cairo_arc(cr, e + re, e + re, re, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 4.0);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        const bool ok = WritePng(framed, out / ("UI/Mall/MallItem/" + std::to_string(theme) + ".png"), error);
        cairo_surface_destroy(framed);
        return ok;
    }
}

} // namespace

int WriteRoadPictures(const fs::path& out, std::string* error) {
    // One theme a worker, on separate surfaces.
    const int themes = static_cast<int>(kThemeSkyColours.size());
    fs::create_directories(out / "UI/Mall/MallItem");
    std::vector<std::string> failures(static_cast<size_t>(themes));
    std::vector<std::thread> pool;
    for (int theme = 1; theme <= themes; ++theme) {
        pool.emplace_back([&, theme] {
            std::string& failure = failures[static_cast<size_t>(theme - 1)];
            if (!DrawRoadPicture(theme, out, &failure) && failure.empty()) {
                failure = "road picture " + std::to_string(theme);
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
    return themes;
}

} // namespace art
