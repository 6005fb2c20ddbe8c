#include "scenes/BallTemplates.h"

#include <fmt/format.h>

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "profile/UserManager.h"
#include "race/BallAI.h"
#include "race/BallLook.h"
#include "race/PlayerBall.h"
#include "race/PlayerBallModel.h"
#include "race/SortNumItem.h"
#include "scenes/EffectTemplates.h"
#include "scenes/TemplateParts.h"
#include "ui/common/CountryLook.h"

namespace balls {
namespace {

constexpr float kBallRadius = 0.35f;
// The skins' lift over the race's dim ambient light (race/BallLook.h): the icons are lit the same.
const engine::Color kSkinTint{kSkinLift, kSkinLift, kSkinLift, 1.0f};

engine::Node* Hidden(engine::Node* node) {
    node->SetActive(false);
    return node;
}

engine::Node* Sphere(engine::Node& parent, const std::string& name, const glm::vec3& at, float diameter,
                     const engine::Color& color) {
    return parts::Add(parent, name, engine::Mesh::Sphere, at, glm::vec3(diameter), color);
}

// A picture on a quad: blended with its soft edges, in its own colours.
engine::MeshRenderer* Picture(engine::Node& parent, const std::string& name, const glm::vec3& at,
                              const glm::vec2& size, const std::string& texture) {
    engine::Node* part =
        parts::Add(parent, name, engine::Mesh::Quad, at, {size.x, size.y, 1.0f}, engine::Color{1, 1, 1, 1});
    auto* r = part->GetComponent<engine::MeshRenderer>();
    r->transparent = true;
    r->unlit = true;
    if (!texture.empty()) {
        r->material.SetTexture("_MainTex", texture);
    }
    return r;
}

// A one-, two- or three-digit badge: a blue pill with the digits side by side on it, most
// significant first. The round one-digit badge grows by one digit's step for each further digit
// (its pictures are as wide), so the outer digits sit in its round ends as the one digit sits in the
// round badge, and neighbours never touch.
engine::Node* Badge(engine::Node& parent, const std::string& name, int digits,
                    std::vector<engine::Handle<engine::MeshRenderer>>& places) {
    constexpr float kHeight = 0.5f;
    constexpr float kStep = 0.28125f; // 36 of the picture's 64 pixels of height
    engine::Node* badge = engine::Node::Create(name, &parent);
    badge->SetLocalPosition({0.0f, 0.85f, 0.0f});
    // The plate a little behind the digits, and always drawn before them, whichever way the
    // camera turns (its middle may be nearer the eye than an outer digit).
    engine::MeshRenderer* plate = Picture(*badge, "Plate", {0.0f, 0.0f, 0.02f},
                                          {kHeight + kStep * static_cast<float>(digits - 1), kHeight},
                                          fmt::format("Game/Fx/badge_{}", digits));
    plate->sortBias = 1.0f;
    for (int i = 0; i < digits; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(digits) - 1.0f) / 2.0f) * kStep;
        places.emplace_back(Picture(*badge, fmt::format("Num{}", i + 1), {x, 0.0f, 0.0f}, {0.3f, 0.4f}, {}));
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

PlayerBall* BuildPlayerBall(engine::Node* parent, engine::Node* effectsParent) {
    engine::Node* root = engine::Node::Create("PlayerBall", parent);
    root->AddComponent<engine::Rigidbody>();
    auto* ball = root->AddComponent<PlayerBall>();

    engine::Node* pos = engine::Node::Create("BallPos", root);
    ball->ballPosTrans = pos;
    engine::Node* modelPos = engine::Node::Create("ModelPos", pos);
    modelPos->SetLocalPosition({0.0f, kBallRadius, 0.0f});
    ball->ballModelPosTrans = modelPos;
    // Shadow and ring go where the model goes: into the target at the finish, away in a crash.
    BlobShadow(*modelPos, -kBallRadius);
    // The player's ball stands out from the field: a bright ring on the road round it, edged in
    // navy so it reads on the pale roads too. Under a colour-vision setting the ring is white: its
    // shape and its dark edge mark the player, whatever colours an eye tells apart.
    engine::Node* edge = parts::Add(*modelPos, "PlayerRingEdge", engine::Mesh::Quad,
                                    {0.0f, 0.025f - kBallRadius, 0.0f}, glm::vec3(4.3f * kBallRadius),
                                    engine::Color{0.11f, 0.21f, 0.34f, 0.6f}, {90.0f, 0.0f, 0.0f});
    edge->GetComponent<engine::MeshRenderer>()->groundRing = true;
    const bool plain =
        UserManager::Ins != nullptr && UserManager::Ins->colourVision != ColourVision::Standard;
    engine::Node* ring =
        parts::Add(*modelPos, "PlayerRing", engine::Mesh::Quad, {0.0f, 0.03f - kBallRadius, 0.0f},
                   glm::vec3(3.6f * kBallRadius),
                   plain ? engine::Color{1.0f, 1.0f, 1.0f, 0.85f} : engine::Color{1.0f, 0.85f, 0.25f, 0.75f},
                   {90.0f, 0.0f, 0.0f});
    ring->GetComponent<engine::MeshRenderer>()->groundRing = true;
    engine::Node* model = engine::Node::Create("Model", modelPos);
    model->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere, kSkinTint);
    model->SetLocalScale(glm::vec3(2.0f * kBallRadius));
    ball->ballModelRotateTrans = model;
    ball->roleRenderer = model->GetComponent<engine::MeshRenderer>();
    // The contact part sits on its own node so the model's scale leaves it alone.
    engine::Node* body = engine::Node::Create("Body", modelPos);
    body->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), kBallRadius)->SetIsTrigger(true);
    body->AddComponent<PlayerBallModel>();
    engine::Node* shield = Sphere(*modelPos, "HuDun", {}, 1.1f, {0.3f, 0.8f, 1.0f, 0.35f});
    shield->GetComponent<engine::MeshRenderer>()->transparent = true;
    ball->huDunObj = Hidden(shield);
    engine::Node* speed = engine::Node::Create("AddSpeed", modelPos);
    effects::BuildSpeedEffect(*speed);
    ball->addSpeedEffect = Hidden(speed);
    engine::Node* fire = engine::Node::Create("Fire", modelPos);
    effects::BuildFire(*fire);
    ball->ballFireTrans = Hidden(fire);
    // The player's country's flag, the picture the screens show.
    engine::MeshRenderer* flag =
        Picture(*modelPos, "NationFlag", {0.0f, 0.62f, 0.0f}, {0.4f, 0.3f},
                UserManager::Ins != nullptr ? countrylook::FlagPicture(UserManager::Ins->myCountryID())
                                            : std::string{});
    ball->nationFlag = &flag->node();
    engine::Node* line = engine::Node::Create("BallLine", pos);
    line->SetLocalPosition({0.0f, 0.2f, -0.3f});
    effects::BuildTrail(*line);
    ball->ballLineTrans = line;
    auto* marker = engine::Node::Create("SortItem", pos)->AddComponent<SortNumItem>();
    marker->player = ball;
    ball->sortItem = marker;

    // The finish target (the Game scene moves it into the goal gate); the fireworks go off over it.
    engine::Node* target = engine::Node::Create("TargetShoot", root);
    target->SetLocalPosition({0.0f, 0.35f, 12.0f});
    // A bullseye facing the road: coral and white rings round a gold heart, each standing a little
    // prouder than the one round it, in their own colours whatever the light.
    struct Disc {
        float size;
        float depth;
        engine::Color colour;
    };
    for (const Disc& disc :
         {Disc{1.6f, 0.1f, {1.0f, 0.353f, 0.373f, 1.0f}}, Disc{1.18f, 0.14f, engine::Color::White()},
          Disc{0.74f, 0.18f, {1.0f, 0.353f, 0.373f, 1.0f}}, Disc{0.32f, 0.22f, {1.0f, 0.82f, 0.25f, 1.0f}}}) {
        engine::Node* ring = parts::Add(*target, "Ring", engine::Mesh::Cylinder, {},
                                        {disc.size, disc.depth, disc.size}, disc.colour, {90.0f, 0.0f, 0.0f});
        ring->GetComponent<engine::MeshRenderer>()->unlit = true;
    }
    ball->targetShootNode = target;
    engine::Node* fireworks = engine::Node::Create("LiHua", target);
    fireworks->SetLocalPosition({0.0f, 2.0f, 0.0f});
    effects::BuildFireworks(*fireworks);
    ball->liHuaEffect = Hidden(fireworks);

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
    ball->dieEffectTemplate = effects::CrashEffectTemplate();
    ball->fengEffectRoot = engine::Node::Create("FengEffectRoot", effects);
    ball->fengEffectTemplate = effects::WindStreakTemplate();
    ball->tmpTrans = engine::Node::Create("TmpTrans", root);
    return ball;
}

engine::Template AiBallTemplate() {
    return {"BallAI", [](engine::Node& root) {
                root.AddComponent<engine::Rigidbody>();
                root.AddComponent<engine::SphereCollider>(glm::vec3(0.0f), kBallRadius)->SetIsTrigger(true);
                auto* ai = root.AddComponent<BallAI>();
                ai->posTrans = &root;
                engine::Node* model = Sphere(root, "Model", {}, 2.0f * kBallRadius, kSkinTint);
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
