// Where the sky pass draws: the part of the screen above the horizon, as the sky's shader sees it
// (the camera's pitch and roll, the bend's lift), with a little to spare below the line.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "backends/gl/GlSkyPass.h"

namespace engine::gl {
namespace {

struct Fan {
    int count = 0;
    glm::vec2 corners[6];
    float Lowest() const {
        float y = 1.0f;
        for (int i = 0; i < count; ++i) {
            y = std::min(y, corners[i].y);
        }
        return y;
    }
};

Fan Above(float pitchDegrees, float rollDegrees, float lift) {
    // A camera looking along -z in view space, turned by pitch (up positive) and roll.
    glm::mat4 camera = glm::rotate(glm::mat4(1.0f), glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    camera = glm::rotate(glm::mat4(1.0f), glm::radians(pitchDegrees), glm::vec3(1, 0, 0)) * camera;
    const glm::mat4 view = glm::inverse(camera);
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f);
    Fan fan;
    fan.count = GlSkyPass::AboveHorizon(view, projection, lift, fan.corners);
    return fan;
}

TEST(SkyHorizonTest, TheSkyCoversWhatLooksAboveTheHorizonAndALittleMore) {
    // Level: the upper half, from a little below the middle.
    const Fan level = Above(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(level.count, 4);
    EXPECT_LT(level.Lowest(), 0.0f);
    EXPECT_GT(level.Lowest(), -0.1f);
    // Looking down 20° (the race's camera): the horizon is higher up the screen.
    const Fan down = Above(-20.0f, 0.0f, 0.0f);
    EXPECT_GT(down.Lowest(), 0.5f);
    // Looking straight down: no sky at all; straight up: all of it.
    EXPECT_EQ(Above(-89.0f, 0.0f, 0.0f).count, 0);
    EXPECT_EQ(Above(80.0f, 0.0f, 0.0f).Lowest(), -1.0f);
    // A bend that lifts the world's far end lifts the horizon with it; one that drops it drops it.
    EXPECT_GT(Above(0.0f, 0.0f, 0.2f).Lowest(), level.Lowest() + 0.2f);
    EXPECT_LT(Above(0.0f, 0.0f, -0.2f).Lowest(), level.Lowest() - 0.2f);
    // Rolled: the line slants, so its lowest point is lower than the level one's.
    const Fan rolled = Above(0.0f, 15.0f, 0.0f);
    EXPECT_EQ(rolled.count, 4);
    EXPECT_LT(rolled.Lowest(), level.Lowest() - 0.1f);
}

TEST(SkyHorizonTest, AnOrthographicViewGetsTheWholeScreen) {
    const glm::mat4 ortho = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    glm::vec2 corners[6];
    EXPECT_EQ(GlSkyPass::AboveHorizon(glm::mat4(1.0f), ortho, 0.0f, corners), 4);
}

} // namespace
} // namespace engine::gl
