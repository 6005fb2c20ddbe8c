#include "scenes/BallTemplates.h"

#include <fmt/format.h>

#include "platform/core/Camera.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "race/BallAI.h"
#include "race/PlayerBall.h"
#include "race/PlayerBallModel.h"
#include "profile/UserManager.h"
#include "race/SortNumItem.h"
#include "scenes/TemplateParts.h"
#include "track/DieEffect.h"
#include "ui/common/CountryLook.h"

namespace balls {
namespace {

constexpr float kBallRadius = 0.35f;

engine::Node* Hidden(engine::Node* node) {
    node->SetActive(false);
    return node;
}

engine::Node* Sphere(engine::Node& parent, const std::string& name, const glm::vec3& at, float diameter,
                     const engine::Color& color) {
    return parts::Add(parent, name, engine::Mesh::Sphere, at, glm::vec3(diameter), color);
}

// A one-, two- or three-digit badge: quads side by side, most significant first.
engine::Node* Badge(engine::Node& parent, const std::string& name, int digits,
                    std::vector<engine::Handle<engine::MeshRenderer>>& places) {
    engine::Node* badge = engine::Node::Create(name, &parent);
    badge->SetLocalPosition({0.0f, 0.9f, 0.0f});
    for (int i = 0; i < digits; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(digits) - 1.0f) / 2.0f) * 0.3f;
        engine::Node* place = parts::Add(*badge, fmt::format("Num{}", i + 1), engine::Mesh::Quad,
                                         {x, 0.0f, 0.0f}, {0.3f, 0.4f, 1.0f}, engine::Color{1, 1, 1, 1});
        places.emplace_back(place->GetComponent<engine::MeshRenderer>());
    }
    return badge;
}

// A soft dark disc lying on the road under a ball (`ground`: the road's height in the parent).
void BlobShadow(engine::Node& parent, float ground) {
    engine::Node* shadow = parts::Add(parent, "Shadow", engine::Mesh::Quad, {0.0f, ground + 0.02f, 0.0f},
                                      glm::vec3(2.6f * kBallRadius), engine::Color{0.0f, 0.0f, 0.0f, 0.55f},
                                      {90.0f, 0.0f, 0.0f});
    shadow->GetComponent<engine::MeshRenderer>()->blobShadow = true;
}

} // namespace

std::vector<std::string> SortNumTextures() {
    std::vector<std::string> out;
    for (int d = 0; d <= 9; ++d) {
        out.push_back(fmt::format("UI/SortNum/{}", d));
    }
    return out;
}

engine::Template CrashEffectTemplate() {
    return {"PlayerDieEffect", [](engine::Node& root) {
                root.AddComponent<DieEffect>();
                for (int i = 0; i < 4; ++i) {
                    parts::Box(
                        root, fmt::format("Shard{}", i),
                        {-0.3f + 0.2f * static_cast<float>(i), 0.05f, 0.1f * static_cast<float>(i % 2)},
                        {0.15f, 0.1f, 0.15f}, engine::Color{0.9f, 0.4f, 0.1f, 1.0f});
                }
            }};
}

engine::Template WindStreakTemplate() {
    return {"FengEffect", [](engine::Node& root) {
                for (int i = 0; i < 3; ++i) {
                    parts::Box(root, fmt::format("Streak{}", i),
                               {-2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f}, {0.04f, 0.04f, 3.0f},
                               engine::Color{1, 1, 1, 0.6f});
                }
            }};
}

PlayerBall* BuildPlayerBall(engine::Node* parent, engine::Node* effectsParent) {
    engine::Node* root = engine::Node::Create("PlayerBall", parent);
    root->AddComponent<engine::Rigidbody>();
    auto* ball = root->AddComponent<PlayerBall>();

    engine::Node* pos = engine::Node::Create("BallPos", root);
    ball->ballPosTrans = pos;
    BlobShadow(*pos, 0.0f);
    // The player's ball stands out from the field: a bright ring on the road round it.
    engine::Node* ring = parts::Add(*pos, "PlayerRing", engine::Mesh::Quad, {0.0f, 0.03f, 0.0f},
                                    glm::vec3(3.6f * kBallRadius), engine::Color{1.0f, 0.85f, 0.25f, 0.75f},
                                    {90.0f, 0.0f, 0.0f});
    ring->GetComponent<engine::MeshRenderer>()->groundRing = true;
    engine::Node* modelPos = engine::Node::Create("ModelPos", pos);
    modelPos->SetLocalPosition({0.0f, kBallRadius, 0.0f});
    ball->ballModelPosTrans = modelPos;
    engine::Node* model = engine::Node::Create("Model", modelPos);
    model->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere, engine::Color{1, 1, 1, 1});
    model->SetLocalScale(glm::vec3(2.0f * kBallRadius));
    ball->ballModelRotateTrans = model;
    ball->roleRenderer = model->GetComponent<engine::MeshRenderer>();
    // The contact part sits on its own node so the model's scale leaves it alone.
    engine::Node* body = engine::Node::Create("Body", modelPos);
    body->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), kBallRadius)->SetIsTrigger(true);
    body->AddComponent<PlayerBallModel>();
    ball->huDunObj = Hidden(Sphere(*modelPos, "HuDun", {}, 1.1f, {0.3f, 0.8f, 1.0f, 0.4f}));
    ball->addSpeedEffect = Hidden(parts::Box(*modelPos, "AddSpeed", {0.0f, 0.0f, -0.6f}, {0.5f, 0.05f, 0.8f},
                                             {1.0f, 0.8f, 0.2f, 0.7f}));
    ball->ballFireTrans =
        Hidden(Sphere(*modelPos, "Fire", {0.0f, 0.0f, -0.3f}, 0.6f, {1.0f, 0.4f, 0.0f, 0.8f}));
    engine::Node* flag =
        parts::Box(*modelPos, "NationFlag", {0.0f, 0.6f, 0.0f}, {0.3f, 0.2f, 0.02f}, {1, 1, 1, 1});
    // The player's country's flag, the picture the screens show.
    if (auto* r = flag->GetComponent<engine::MeshRenderer>(); r != nullptr && UserManager::Ins != nullptr) {
        r->material.SetTexture("_MainTex", countrylook::FlagPicture(UserManager::Ins->myCountryID()));
    }
    ball->nationFlag = flag;
    ball->ballLineTrans =
        parts::Box(*pos, "BallLine", {0.0f, 0.02f, -1.2f}, {0.3f, 0.02f, 2.0f}, {1, 1, 1, 0.5f});
    auto* marker = engine::Node::Create("SortItem", pos)->AddComponent<SortNumItem>();
    marker->player = ball;
    ball->sortItem = marker;

    // The finish target (the Game scene moves it into the goal gate); the fireworks go off over it.
    engine::Node* target = engine::Node::Create("TargetShoot", root);
    target->SetLocalPosition({0.0f, 0.35f, 12.0f});
    parts::Add(*target, "Ring", engine::Mesh::Cylinder, {}, {1.6f, 0.1f, 1.6f}, {1.0f, 0.2f, 0.2f, 1.0f},
               {90.0f, 0.0f, 0.0f});
    ball->targetShootNode = target;
    ball->liHuaEffect = Hidden(Sphere(*target, "LiHua", {0.0f, 2.0f, 0.0f}, 2.0f, {1.0f, 0.9f, 0.3f, 0.5f}));

    // The race camera rides behind the ball; the finish moves it along its local z.
    engine::Node* camRoot = engine::Node::Create("CameraRoot", root);
    camRoot->SetLocalPosition({0.0f, 4.5f, -28.0f});
    engine::Node* cam = engine::Node::Create("MainCamera", camRoot);
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0.0f, 0.0f, 20.0f});
    cam->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    cam->AddComponent<engine::Camera>();
    ball->mainCamTrans = cam;

    // The pointer's camera: an orthographic view 5.4 units across a 540-pixel-wide screen.
    engine::Node* cam2D = engine::Node::Create("Camera2D", root);
    cam2D->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* pointerCam = cam2D->AddComponent<engine::Camera>();
    pointerCam->orthographic = true;
    pointerCam->orthographicSize = 4.8f;
    ball->camera2D = pointerCam;

    engine::Node* effects = effectsParent != nullptr ? effectsParent : root;
    ball->dieEffectRoot = engine::Node::Create("DieEffectRoot", effects);
    ball->dieEffectTemplate = CrashEffectTemplate();
    ball->fengEffectRoot = engine::Node::Create("FengEffectRoot", effects);
    ball->fengEffectTemplate = WindStreakTemplate();
    ball->tmpTrans = engine::Node::Create("TmpTrans", root);
    return ball;
}

engine::Template AiBallTemplate() {
    return {"BallAI", [](engine::Node& root) {
                root.AddComponent<engine::Rigidbody>();
                root.AddComponent<engine::SphereCollider>(glm::vec3(0.0f), kBallRadius)->SetIsTrigger(true);
                auto* ai = root.AddComponent<BallAI>();
                ai->posTrans = &root;
                engine::Node* model = Sphere(root, "Model", {}, 2.0f * kBallRadius, {1, 1, 1, 1});
                ai->rotateTrans = model;
                ai->roleRenderer = model->GetComponent<engine::MeshRenderer>();
                std::vector<engine::Handle<engine::MeshRenderer>> one, two, three;
                ai->sort1 = Badge(root, "Sort1", 1, one);
                ai->sort2 = Hidden(Badge(root, "Sort2", 2, two));
                ai->sort3 = Hidden(Badge(root, "Sort3", 3, three));
                ai->sort1_Render1 = one[0];
                ai->sort2_Render1 = two[0];
                ai->sort2_Render2 = two[1];
                ai->sort3_Render1 = three[0];
                ai->sort3_Render2 = three[1];
                ai->sort3_Render3 = three[2];
                BlobShadow(root, -kBallRadius);
                auto* marker = engine::Node::Create("SortItem", &root)->AddComponent<SortNumItem>();
                marker->ballAi = ai;
                ai->sortItem = marker;
            }};
}

} // namespace balls
