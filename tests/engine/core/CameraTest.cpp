/*
 * Checks the camera's conversions between screen pixels and world positions, and how the main
 * camera is chosen. A fixture supplies one tagged camera on a moved and turned node with a fixed
 * screen size, and tests change its projection or pose before converting. Screen points carry
 * pixels in x and y and the distance ahead of the camera in z.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"

using engine::Camera;
using engine::Engine;
using engine::Node;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    testsupport::ExpectNear(a, b, eps);
}

// The initialisers run in order, so the engine exists before the node and the node before its
// camera. At 540 by 960 the screen centre is (270, 480), which the tests below rely on.
struct Cameras : testing::Test {
    Engine engine;
    Node* node = Node::Create("Main Camera");
    Camera* cam = node->AddComponent<Camera>();
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        node->SetTag("MainCamera");
        node->SetPosition({1, 3, -5});
        node->SetEulerAngles({20, 10, 0});
    }
};

TEST_F(Cameras, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Node* other = Node::Create("ui");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    // The other camera is still enabled, but its node has no tag, so it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Cameras, ScreenAndWorldPointsRoundTripInPerspectiveAndOrthographic) {
    const glm::vec3 screens[] = {{270, 480, 10}, {0, 0, 1}, {540, 960, 50}, {100, 800, 0.5f}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const glm::vec3& s : screens) {
            const glm::vec3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 0.01f);
        }
    }
    // The screen centre lies on the camera's forward axis.
    cam->orthographic = false;
    ExpectNear(cam->ScreenToWorldPoint({270, 480, 10}), node->position() + node->forward() * 10.0f);
    // A point in front projects in front, with its distance as z.
    const glm::vec3 ahead = node->position() + node->forward() * 7.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).z, 7.0f, 1e-3f);
}

TEST_F(Cameras, ScreenPointToRayPassesThroughTheScreenPointAtEveryDepth) {
    const glm::vec3 s(400, 300, 0);
    const engine::Ray ray = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (float t : {1.0f, 10.0f, 100.0f}) {
        // Depth is not compared: t runs along the ray, while z is measured along the camera's
        // forward axis, and the two differ away from the centre.
        const glm::vec3 back = cam->WorldToScreenPoint(ray.GetPoint(t));
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
    }
}

TEST_F(Cameras, TopOfTheScreenIsAtHalfTheFieldOfView) {
    node->SetPosition({0, 0, 0});
    // glm takes w first, so this is the identity rotation and the camera looks along +z.
    node->SetRotation(glm::quat(1, 0, 0, 0));
    cam->fieldOfView = 90.0f;
    // With a 90° vertical view, the top edge at distance d is d above the axis.
    ExpectNear(cam->ScreenToWorldPoint({270, 960, 4}), {0, 4, 4});
    // The right edge is nearer than the top by the aspect ratio: 4 * 540 / 960 = 2.25.
    ExpectNear(cam->ScreenToWorldPoint({540, 480, 4}), {4 * 540.0f / 960.0f, 0, 4});
}

} // namespace
