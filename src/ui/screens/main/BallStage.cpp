#include "ui/screens/main/BallStage.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserManager.h"
#include "race/PlayerBall.h"
#include "ui/kit/UiKit.h"

namespace {

engine::Node* Part(engine::Node& parent, const char* name, engine::Mesh mesh, glm::vec3 at, glm::vec3 size,
                   engine::Color colour) {
    engine::Node* n = engine::Node::Create(name, &parent);
    n->SetLocalPosition(at);
    n->SetLocalScale(size);
    n->AddComponent<engine::MeshRenderer>(mesh, colour);
    return n;
}

} // namespace

float BallStage::WorldPerPixel() const {
    const engine::Camera* cam = camera.Get();
    const int h = node().engine().screen().height;
    if (cam == nullptr || h <= 0) {
        return 0.0f;
    }
    const float halfFov = glm::radians(cam->fieldOfView) * 0.5f;
    return 2.0f * kDepth * std::tan(halfFov) / static_cast<float>(h);
}

void BallStage::Start() {
    FollowSkin();
    Place();
}

void BallStage::LateUpdate() {
    const int before = shownSkin_;
    FollowSkin();
    if (shownSkin_ != before || engine::Input::GetMouseButtonDown(0) || engine::Input::anyKeyDown()) {
        turnLeft_ = kTurnSeconds + kSettleSeconds;
    }
    if (turnLeft_ > 0.0f) {
        const float dt = engine::Time::UnscaledDeltaTime();
        // Full speed, then easing to a stop over the last kSettleSeconds.
        const float pace = std::clamp(turnLeft_ / kSettleSeconds, 0.0f, 1.0f);
        turnLeft_ = std::max(0.0f, turnLeft_ - dt);
        const UserManager* hub = UserManager::Ins;
        const float speed = kTurnSpeed * (hub != nullptr && hub->isReducedMotion ? 1.0f / 3.0f : 1.0f);
        angle_ = std::fmod(angle_ + speed * pace * pace * dt, 360.0f);
        if (engine::Node* b = ball.Get()) {
            b->SetLocalEulerAngles({0.0f, angle_, 0.0f});
        }
        if (engine::Node* r = rays.Get()) {
            r->SetLocalEulerAngles({0.0f, 0.0f, angle_ * 0.25f});
        }
    }
    Place();
}

void BallStage::FollowSkin() {
    const int id = UserManager::Ins != nullptr ? UserManager::Ins->usingBallSkinID : 101;
    if (id == shownSkin_) {
        return;
    }
    shownSkin_ = id;
    if (engine::MeshRenderer* r = skin.Get()) {
        r->material.SetTexture("_MainTex", PlayerBall::SkinTexturePath(id));
    }
}

void BallStage::Place() {
    engine::RectTransform* rt = spot.Get();
    engine::Node* s = stand.Get();
    const float perPixel = WorldPerPixel();
    if (rt == nullptr || s == nullptr || perPixel <= 0.0f) {
        return;
    }
    const engine::Screen& screen = node().engine().screen();
    const engine::Rect r = rt->ScreenRect();
    // In the camera's own axes: x right, y up, z ahead.
    const float x = (r.x + r.width * 0.5f - static_cast<float>(screen.width) * 0.5f) * perPixel;
    const float y = (r.y + r.height * 0.5f - static_cast<float>(screen.height) * 0.5f) * perPixel;
    s->SetLocalPosition({x, y, kDepth});
    s->SetLocalScale(glm::vec3(std::min(r.width, r.height) * perPixel));
}

BallStage* BuildBallStage(engine::Scene& scene, engine::RectTransform* spot) {
    using uikit::colour::Hex;
    // The menus' sky: brand blue overhead, light at the horizon, a few clouds. The race's bend and
    // fog belong to the race (which sets its own sky and fog when it lays its road); the ambient
    // light is left as it is, shared with the race.
    engine::RenderSettings& world = engine::RenderSettings::Global();
    world.skybox = engine::Material(engine::Color::White());
    world.skybox.SetColor("_Tint", Hex(0x2f7cf6));
    world.skybox.SetColor("_Horizon", Hex(0xbfe6ff));
    world.skybox.SetColor("_Clouds", engine::Color{1.0f, 1.0f, 1.0f, 0.45f});
    world.fog = false;
    engine::WorldBend::Instance().SetBend(0.0f, 0.0f);

    engine::Node* root = scene.CreateRoot("BallStage");
    auto* stage = root->AddComponent<BallStage>();
    stage->spot = spot;
    engine::Node* camNode = engine::Node::Create("MainCamera", root);
    camNode->SetTag("MainCamera");
    // Looking a little up: the horizon's haze at the bottom of the screen, blue sky above.
    camNode->SetLocalEulerAngles({-14.0f, 0.0f, 0.0f});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->fieldOfView = 30.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 100.0f;
    stage->camera = cam;
    // The light from over the player's left shoulder.
    engine::Node* light = engine::Node::Create("Light", camNode);
    light->SetLocalEulerAngles({42.0f, 28.0f, 0.0f});
    light->AddComponent<engine::Light>()->intensity = 1.05f;

    // Ball and podium in units of the ball's diameter (the stand's scale), the ball's centre at
    // the stand's origin; the podium leans back so its top shows.
    engine::Node* stand = engine::Node::Create("Stand", camNode);
    stage->stand = stand;
    engine::Node* podium = engine::Node::Create("Podium", stand);
    podium->SetLocalPosition({0.0f, -0.5f, 0.0f});
    podium->SetLocalEulerAngles({-16.0f, 0.0f, 0.0f});
    Part(*podium, "Top", engine::Mesh::Cylinder, {0.0f, -0.04f, 0.0f}, {1.12f, 0.08f, 1.12f}, Hex(0xfff8e7));
    Part(*podium, "Rim", engine::Mesh::Cylinder, {0.0f, -0.11f, 0.0f}, {1.16f, 0.06f, 1.16f},
         Hex(uikit::colour::kSun));
    Part(*podium, "Base", engine::Mesh::Cylinder, {0.0f, -0.22f, 0.0f}, {1.26f, 0.16f, 1.26f},
         Hex(uikit::colour::kSky));
    engine::Node* shadow = Part(*podium, "Shadow", engine::Mesh::Quad, {0.0f, 0.005f, 0.0f},
                                {0.9f, 0.9f, 1.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.45f});
    shadow->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->GetComponent<engine::MeshRenderer>()->blobShadow = true;

    // Soft rays behind the ball, turning slowly the other way.
    engine::Node* rays = Part(*stand, "Rays", engine::Mesh::Quad, {0.0f, 0.05f, 1.2f}, {2.3f, 2.3f, 1.0f},
                              engine::Color{1.0f, 1.0f, 1.0f, 0.8f});
    if (auto* r = rays->GetComponent<engine::MeshRenderer>()) {
        r->transparent = true;
        r->unlit = true;
        r->castShadows = false;
        r->material.SetTexture("_MainTex", "UI/Main/rays");
    }
    stage->rays = rays;

    // The ball leans towards the camera a little, so its turn shows the skin's pattern going round.
    engine::Node* lean = engine::Node::Create("Lean", stand);
    lean->SetLocalEulerAngles({-18.0f, 0.0f, 12.0f});
    engine::Node* ball =
        Part(*lean, "Ball", engine::Mesh::Sphere, {}, glm::vec3(1.0f), engine::Color::White());
    stage->ball = ball;
    stage->skin = ball->GetComponent<engine::MeshRenderer>();
    return stage;
}
