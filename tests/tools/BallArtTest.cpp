// The built ball skins and their icons, and the shop's road pictures: every icon is its skin's
// texture on a ball lit as the race lights the balls, and every road picture shows its theme's own
// road in the race's light.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "race/BallLook.h"

namespace {

namespace fs = std::filesystem;

struct Image {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;

    std::array<float, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
};

Image Load(const std::string& rel) {
    Image image;
    std::string error;
    const fs::path file = fs::path(ROLLWAY_GENERATED_ASSETS_DIR) / (rel + ".png");
    EXPECT_TRUE(engine::ReadImageFile(file.string(), image.rgba, image.w, image.h, &error)) << file << error;
    return image;
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
}

// The icon's mean colour inside its ball, off the outline (60 of its 68 pixels' radius).
constexpr float kInner = 60.0f / 68.0f;

std::array<float, 3> IconMean(const Image& icon) {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = 0; y < icon.h; ++y) {
        for (int x = 0; x < icon.w; ++x) {
            if (std::hypot(x + 0.5f - 80.0f, y + 0.5f - 76.0f) < kInner * 68.0f) {
                const auto c = icon.At(x, y);
                for (int k = 0; k < 3; ++k) {
                    sum[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
                }
                ++n;
            }
        }
    }
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

// The same part of the ball worked out from the texture alone: its texels in the ball mesh's
// mapping (u round the y axis, the top row at the north pole), those the eye sees inside the same
// circle, each weighted by the screen area it covers and lit by the race's ambient fill.
std::array<float, 3> LitTextureMean(const Image& skin) {
    const float pi = 3.14159265f;
    const float el = std::hypot(balls::kIconEye[1], balls::kIconEye[2]);
    const float eye[3] = {balls::kIconEye[0] / el, balls::kIconEye[1] / el, balls::kIconEye[2] / el};
    const float nearEdge = std::sqrt(1.0f - kInner * kInner);
    std::array<double, 3> sum{};
    double weight = 0.0;
    for (int y = 0; y < skin.h; ++y) {
        const float phi = (y + 0.5f) / skin.h * pi;
        for (int x = 0; x < skin.w; ++x) {
            const float theta = (x + 0.5f) / skin.w * 2.0f * pi;
            const float d[3] = {std::sin(phi) * std::cos(theta), std::cos(phi),
                                std::sin(phi) * std::sin(theta)};
            const float facing = d[0] * eye[0] + d[1] * eye[1] + d[2] * eye[2];
            if (facing < nearEdge) {
                continue;
            }
            const double w = std::sin(phi) * facing;
            const float light = balls::kSkinLift * balls::kAmbient * (0.8f + 0.35f * d[1]);
            const float rim = (balls::kAmbient + 0.25f) * 0.35f * std::pow(1.0f - facing, 3.0f);
            const auto c = skin.At(x, y);
            for (int k = 0; k < 3; ++k) {
                sum[static_cast<size_t>(k)] += w * std::min(1.0f, c[static_cast<size_t>(k)] * light + rim);
            }
            weight += w;
        }
    }
    return {static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight),
            static_cast<float>(sum[2] / weight)};
}

TEST(BallArt, EveryIconIsItsOwnSkinLitAsTheRaceLightsIt) {
    std::vector<std::array<float, 3>> icons, lit;
    for (int id = 101; id <= 122; ++id) {
        const Image skin = Load("Game/MotorSkin/motor_" + std::to_string(id));
        const Image icon = Load("UI/Ball/ball_" + std::to_string(id));
        ASSERT_EQ(skin.w, 2 * skin.h) << id; // equirectangular: all round by pole to pole
        ASSERT_EQ(icon.w, 160);
        icons.push_back(IconMean(icon));
        lit.push_back(LitTextureMean(skin));
        EXPECT_LT(Distance(icons.back(), lit.back()), 0.03f) << "skin " << id;
        // The shop's and the ranking's pictures are the same icon.
        const Image shop = Load("UI/Mall/MallItem/item_motor_" + std::to_string(id));
        EXPECT_EQ(shop.rgba, icon.rgba) << id;
    }
    // And no icon shows another skin: each is nearer its own texture than any other one is, where
    // the two skins' colours differ enough to tell.
    for (size_t i = 0; i < icons.size(); ++i) {
        for (size_t j = 0; j < lit.size(); ++j) {
            if (i != j && Distance(lit[i], lit[j]) > 0.08f) {
                EXPECT_LT(Distance(icons[i], lit[i]), Distance(icons[i], lit[j]))
                    << 101 + i << " vs " << 101 + j;
            }
        }
    }
}

TEST(BallArt, EverySkinRunsRoundTheBallWithoutASeam) {
    // The texture's first and last columns are neighbours on the ball: they differ no more than
    // neighbouring columns do elsewhere.
    for (int id = 101; id <= 122; ++id) {
        const Image skin = Load("Game/MotorSkin/motor_" + std::to_string(id));
        auto step = [&](int a, int b) {
            float sum = 0.0f;
            for (int y = 0; y < skin.h; ++y) {
                sum += Distance(skin.At(a, y), skin.At(b, y));
            }
            return sum / static_cast<float>(skin.h);
        };
        float typical = 0.0f;
        for (int x = 0; x + 1 < skin.w; ++x) {
            typical += step(x, x + 1) / static_cast<float>(skin.w - 1);
        }
        EXPECT_LE(step(skin.w - 1, 0), 3.0f * typical + 0.02f) << "skin " << id;
    }
}

TEST(BallArt, EachRoadPictureShowsItsThemesRoadInTheRacesLight) {
    for (int theme = 1; theme <= 5; ++theme) {
        const Image road = Load("Game/RoadSkin/" + std::to_string(theme) + "/road");
        const Image picture = Load("UI/Mall/MallItem/" + std::to_string(theme));
        ASSERT_EQ(picture.w, 320);
        ASSERT_EQ(picture.h, 200);
        std::array<float, 3> surface{}, near{};
        int n = 0;
        // A lane of the road between its marks (x 0.7 … 1.3): the texture's, lit from above.
        for (int y = 0; y < road.h; y += 4) {
            for (int x = road.w * 16 / 25; x < road.w * 19 / 25; x += 4) {
                const auto c = road.At(x, y);
                for (int k = 0; k < 3; ++k) {
                    surface[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
                }
                ++n;
            }
        }
        const float up = balls::kAmbient * (0.8f + 0.35f);
        for (float& c : surface) {
            c = c / static_cast<float>(n) * up;
        }
        // The same lane at the picture's foot, a few units ahead of the eye.
        int m = 0;
        for (int y = 180; y < 192; ++y) {
            for (int x = 198; x < 210; ++x) {
                const auto c = picture.At(x, y);
                for (int k = 0; k < 3; ++k) {
                    near[static_cast<size_t>(k)] += c[static_cast<size_t>(k)];
                }
                ++m;
            }
        }
        for (float& c : near) {
            c /= static_cast<float>(m);
        }
        EXPECT_LT(Distance(surface, near), 0.06f) << "theme " << theme;
    }
}

} // namespace
