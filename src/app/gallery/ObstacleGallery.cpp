// Each theme's road objects side by side for the gallery, under each colour-vision setting: the
// obstacles in the left lane (a lone prop before a stacked one), the speed pads in the middle and
// the coins in the right, seen from the race camera's place. A picture of the road alone goes with
// them; tests/app/ObstacleContrastTest.cpp measures each kind's outline against the road from
// these pictures.

#include <fmt/format.h>

#include <string>

#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryParts.h"
#include "engine/Handle.h"
#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "profile/UserManager.h"
#include "track/RoadObj_Logic.h"
#include "track/RoadSkin.h"
#include "track/SkyMaterials.h"

namespace gallery {

namespace {

struct Placed {
    const char* kind;
    float x, z;
};

// Lane 1 obstacles, lane 3 pads, lane 5 coins; a wide letter and a figure further on.
constexpr Placed kObjects[] = {
    {"Cube1_Cell", -2.0f, 6.0f}, {"Cube5_1Left", -2.0f, 12.0f}, {"Speed_Cell", 0.0f, 6.0f},
    {"Speed_Cell", 0.0f, 11.0f}, {"Gold_Cell", 2.0f, 5.0f},     {"Gold_Cell", 2.0f, 7.0f},
    {"Gold_Cell", 2.0f, 9.0f},   {"Gold_Cell", 2.0f, 11.0f},    {"H_Cell", 0.0f, 22.0f},
    {"Man_Cell", 2.0f, 17.0f},
};

// The objects' parent in the scene last built.
engine::Handle<engine::Node>& ObjectsRoot() {
    static engine::Handle<engine::Node> root;
    return root;
}

void BuildObstacleScene(engine::Scene& scene, int theme) {
    // A straight road, whatever bend a race left.
    engine::WorldBend::Instance().SetBend(0.0f, 0.0f);
    engine::Node* camera = scene.CreateRoot("MainCamera");
    camera->SetTag("MainCamera");
    // Where the race camera rides: 4.5 over the road and 8 behind the ball, looking 20° down.
    camera->SetPosition({0.0f, 4.5f, -8.0f});
    camera->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    camera->AddComponent<engine::Camera>();
    engine::Node* road = scene.CreateRoot("Road");
    for (int i = -2; i < 16; ++i) {
        engine::Node* piece = engine::Instantiate(fmt::format("Game/RoadSkin/{}", theme), road);
        piece->SetLocalPosition({0.0f, 0.0f, 5.0f * static_cast<float>(i)});
    }
    engine::Instantiate(fmt::format("Game/Scenery/{}/Ground", theme), road);
    engine::RenderSettings& world = engine::RenderSettings::Global();
    world.skybox = SkyMaterials::Load(fmt::format("Game/Skybox/{}", theme));
    world.fog = true;
    world.fogColor = world.skyHorizonColor();
    world.fogStartDistance = 40.0f;
    world.fogEndDistance = 90.0f;
    ObjectsRoot() = scene.CreateRoot("Objects");
}

// The objects as the setting draws them; without their shadows when `shadows` is off (the
// measure's pictures: the outline of the thing itself against the road).
void PlaceObjects(int theme, bool shadows) {
    engine::Node* root = ObjectsRoot().Get();
    if (root == nullptr) {
        return;
    }
    for (const Placed& p : kObjects) {
        engine::Node* object = engine::Instantiate(RoadObj_Logic::TemplatePath(theme, p.kind), root);
        object->SetLocalPosition({p.x, 0.0f, p.z});
        if (!shadows) {
            for (engine::MeshRenderer* r : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                if (r->boxShadow || r->blobShadow) {
                    r->visible = false;
                }
            }
        }
    }
}

struct Setting {
    const char* name;
    ColourVision vision;
};

constexpr Setting kSettings[] = {
    {"", ColourVision::Standard},
    {"RedGreen", ColourVision::RedGreen},
    {"BlueYellow", ColourVision::BlueYellow},
};

} // namespace

void RegisterObstacleGallery() {
    for (int theme = 1; theme <= RoadSkinCount; ++theme) {
        const std::string scene = fmt::format("Obstacles{}", theme);
        engine::SceneManager::Register(scene, [theme](engine::Scene& s) { BuildObstacleScene(s, theme); });
        auto add = [&](std::string name, std::function<void()> open) {
            GalleryScreen screen;
            screen.name = std::move(name);
            screen.scene = scene;
            screen.settleSeconds = 0.2;
            screen.group = "obstacles";
            screen.englishOnly = true;
            screen.open = std::move(open);
            screen.close = [] {
                if (UserManager* hub = UserManager::Ins) {
                    hub->colourVision = ColourVision::Standard;
                }
            };
            RegisterGalleryScreen(std::move(screen));
        };
        // The look: the standard colours, shadows and all.
        add(fmt::format("Obstacles{}", theme), [theme] { PlaceObjects(theme, true); });
        // The measure's pictures, one a setting, without shadows.
        for (const Setting& setting : kSettings) {
            const ColourVision vision = setting.vision;
            add(fmt::format("Obstacles{}{}Bare", theme, setting.name), [theme, vision] {
                if (UserManager* hub = UserManager::Ins) {
                    hub->colourVision = vision;
                }
                PlaceObjects(theme, false);
            });
        }
        add(fmt::format("Obstacles{}Road", theme), [] {});
    }
}

} // namespace gallery
