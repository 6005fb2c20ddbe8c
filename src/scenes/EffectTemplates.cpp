#include "scenes/EffectTemplates.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Color.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "profile/UserManager.h"
#include "track/DieEffect.h"
#include "track/RoadObjItem.h"

namespace effects {
namespace {

using Blend = engine::ParticleSettings::Blend;

// The look's colours (docs/art.md), for light.
constexpr engine::Color kSun{1.0f, 0.82f, 0.25f, 1.0f};
constexpr engine::Color kOrange{1.0f, 0.62f, 0.11f, 1.0f};
constexpr engine::Color kCoral{1.0f, 0.35f, 0.37f, 1.0f};
constexpr engine::Color kSky{0.36f, 0.62f, 1.0f, 1.0f};
constexpr engine::Color kGo{0.3f, 0.9f, 0.55f, 1.0f};
constexpr engine::Color kGrape{0.72f, 0.45f, 1.0f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A burst of this many particles or more is one of the strongest.
constexpr int kStrongBurst = 30;

// The player's "reduced motion" setting: no flashes, and the strongest bursts a quarter as big and
// slower. Effects have sources of their own, so the race draws the same either way.
void Calm(const std::string& name, engine::ParticleSettings& s) {
    if (UserManager::Ins == nullptr || !UserManager::Ins->isReducedMotion) {
        return;
    }
    if (name == "Flash" || name == "Glint" || name == "Shockwave") {
        s.burst = 0;
        s.rate = 0.0f;
    } else if (s.burst >= kStrongBurst) {
        s.burst /= 4;
        s.maxParticles = std::max(s.burst, 1);
        s.radialSpeedMin *= 0.6f;
        s.radialSpeedMax *= 0.6f;
    }
}

engine::ParticleSystem& System(engine::Node& parent, const std::string& name, const glm::vec3& at,
                               engine::ParticleSettings s) {
    Calm(name, s);
    engine::Node* node = engine::Node::Create(name, &parent);
    node->SetLocalPosition(at);
    return *node->AddComponent<engine::ParticleSystem>(std::move(s));
}

// Flames licking back from the ball and sparks flying off it, left on the road as it speeds on.
engine::ParticleSettings Flames(float rate, float size, std::uint64_t seed) {
    engine::ParticleSettings s;
    s.rate = rate;
    // A ceiling with room to spare: at the boost's rate of 70 and at most 0.3 seconds of life,
    // about 21 flames are alive at once.
    s.maxParticles = 96;
    s.lifetimeMin = 0.16f;
    s.lifetimeMax = 0.3f;
    s.spawnBox = {0.18f, 0.14f, 0.05f};
    s.velocityMin = {-0.4f, 0.4f, -1.5f};
    s.velocityMax = {0.4f, 1.4f, -0.5f};
    s.sizeStart = size;
    // Flames shrink to a quarter, so the boost's go from 0.5 to 0.125 while they fade out.
    s.sizeEnd = size * 0.25f;
    s.sizeJitter = 0.25f;
    // Added up where they crowd at the ball, so they start orange rather than white.
    s.colorStart = {1.0f, 0.72f, 0.28f, 0.7f};
    s.colorEnd = {1.0f, 0.35f, 0.08f, 0.0f};
    s.texture = kFlame;
    s.seed = seed;
    return s;
}

engine::ParticleSettings Sparks(float rate, int burst, std::uint64_t seed) {
    engine::ParticleSettings s;
    // Rate and burst serve two uses: a steady stream, as in the fire with burst 0, or a single
    // shower, as in the crash with rate 0. The boost uses both, a burst of 10 and then 30 a
    // second.
    s.rate = rate;
    s.burst = burst;
    s.maxParticles = 64;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.55f;
    s.spawnBox = glm::vec3(0.15f);
    s.radialSpeedMin = 1.5f;
    s.radialSpeedMax = 3.5f;
    // The sideways part is zero, so sparks spread to the sides by their radial speed alone; this
    // range adds lift and a backward drift.
    s.velocityMin = {0.0f, 1.0f, -1.0f};
    s.velocityMax = {0.0f, 2.5f, 0.0f};
    s.gravity = {0.0f, -7.0f, 0.0f};
    s.sizeStart = 0.14f;
    s.sizeEnd = 0.05f;
    s.colorStart = {1.0f, 0.95f, 0.6f, 1.0f};
    s.colorEnd = {1.0f, 0.5f, 0.1f, 0.0f};
    s.stretch = 0.045f;
    s.texture = kSpark;
    s.seed = seed;
    return s;
}

// One picture that grows and fades: a ring of light, a glint.
engine::ParticleSettings Flash(const char* texture, float from, float to, float life, engine::Color colour) {
    engine::ParticleSettings s;
    s.burst = 1;
    s.maxParticles = 1;
    // Both limits are the same, so the picture lasts exactly life seconds.
    s.lifetimeMin = s.lifetimeMax = life;
    s.sizeStart = from;
    s.sizeEnd = to;
    s.colorStart = colour;
    // Same colour with no alpha, so the flash fades without changing its hue.
    s.colorEnd = colour.WithAlpha(0.0f);
    // Stays with its node, where flames and sparks are left behind on the road.
    s.worldSpace = false;
    s.texture = texture;
    return s;
}

} // namespace

void BuildSpeedEffect(engine::Node& node) {
    System(node, "Flames", {0.0f, 0.05f, -0.3f}, Flames(70.0f, 0.5f, 11));
    System(node, "Sparks", {0.0f, 0.0f, -0.2f}, Sparks(30.0f, 10, 12));
    System(node, "Flash", {0.0f, 0.5f, 0.0f}, Flash(kRing, 0.5f, 1.7f, 0.4f, {1.0f, 0.9f, 0.5f, 1.0f}));
    // A warm glow round the ball for the length of the boost; the animation swells it.
    engine::ParticleSettings glow = Flash(kSpark, 1.5f, 1.4f, 4.0f, {1.0f, 0.75f, 0.3f, 0.55f});
    // Flash fades its picture out; with equal colours the glow keeps its strength for its whole 4
    // seconds.
    glow.colorEnd = glow.colorStart;
    System(node, "Glow", {0.0f, 0.0f, 0.0f}, glow);

    // The curves name the children Glow and Flames made above, so renaming one of those means
    // changing the curve too. The glow jumps from 0.2 to 1.5 in 0.15 seconds and settles at 1 by
    // 0.4; the flames start at 1.6 and are back to 1 after half a second.
    auto* animator = node.AddComponent<engine::Animator>();
    engine::AnimationClip clip;
    clip.name = kAddSpeedState;
    clip.curves.push_back({"Glow",
                           engine::AnimationClip::Property::LocalScale,
                           {{0.0f, glm::vec3(0.2f)}, {0.15f, glm::vec3(1.5f)}, {0.4f, glm::vec3(1.0f)}}});
    clip.curves.push_back({"Flames",
                           engine::AnimationClip::Property::LocalScale,
                           {{0.0f, glm::vec3(1.6f)}, {0.5f, glm::vec3(1.0f)}}});
    animator->AddClip(std::move(clip));
}

void BuildTrail(engine::Node& node) {
    engine::ParticleSettings s;
    // Dense enough for the dots to merge into a ribbon. At 30 units a second, for example, they
    // lie 0.2 apart and are 0.45 wide at first. At most 150 * 0.36 = 54 are alive, under the limit
    // of 64.
    s.rate = 150.0f;
    s.maxParticles = 64;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.36f;
    s.spawnBox = {0.03f, 0.0f, 0.03f};
    s.sizeStart = 0.45f;
    s.sizeEnd = 0.1f;
    s.colorStart = {0.85f, 0.95f, 1.0f, 0.3f};
    s.colorEnd = {0.7f, 0.85f, 1.0f, 0.0f};
    s.blend = Blend::Alpha;
    s.texture = kSpark;
    s.seed = 21;
    engine::Node* trail = engine::Node::Create("Ribbon", &node);
    trail->AddComponent<engine::ParticleSystem>(std::move(s));
}

void BuildFire(engine::Node& node) {
    // Starts from the boost's flames and overrides what belongs to a moving ball: the velocity is
    // even to all sides, so the fire rises instead of streaming back, and the longer life lets it
    // climb higher.
    engine::ParticleSettings flames = Flames(150.0f, 0.95f, 31);
    flames.maxParticles = 128;
    flames.lifetimeMin = 0.3f;
    flames.lifetimeMax = 0.5f;
    flames.spawnBox = glm::vec3(0.22f);
    flames.velocityMin = {-0.5f, 0.3f, -0.5f};
    flames.velocityMax = {0.5f, 1.6f, 0.5f};
    System(node, "Flames", {}, flames);
    System(node, "Sparks", {}, Sparks(45.0f, 0, 32));
}

void BuildFireworks(engine::Node& node) {
    struct Shell {
        glm::vec3 at;
        float delay;
        engine::Color colour;
    };
    // Over the target and a little beyond it, one after another, in the look's colours.
    // Low enough to burst in the view of the camera behind the ball, under the race screen's top.
    static constexpr Shell kShells[] = {
        {{-3.2f, 0.2f, 2.0f}, 0.0f, kSun},    {{3.4f, 0.8f, 1.0f}, 0.2f, kCoral},
        {{0.2f, 1.4f, 3.0f}, 0.45f, kSky},    {{-1.6f, -0.6f, 0.0f}, 0.75f, kGo},
        {{2.2f, -0.2f, 2.5f}, 1.05f, kGrape}, {{-2.8f, 1.4f, 3.5f}, 1.35f, kOrange}};
    std::uint64_t seed = 41;
    int i = 0;
    for (const Shell& shell : kShells) {
        engine::ParticleSettings s;
        s.startDelay = shell.delay;
        s.burst = 90;
        s.maxParticles = 90;
        s.lifetimeMin = 0.9f;
        s.lifetimeMax = 1.5f;
        s.radialSpeedMin = 5.5f;
        s.radialSpeedMax = 8.0f;
        s.gravity = {0.0f, -3.0f, 0.0f};
        s.drag = 1.6f;
        // Thin bright streaks along their flight rather than soft blobs: a crisp burst.
        s.sizeStart = 0.42f;
        s.sizeEnd = 0.16f;
        // Blended by their alpha, so the colours hold on a light sky as on a dark one.
        s.colorStart = shell.colour;
        s.colorEnd = shell.colour.WithAlpha(0.0f);
        s.blend = Blend::Alpha;
        s.stretch = 0.09f;
        s.texture = kSpark;
        s.seed = seed++;
        System(node, "Shell" + std::to_string(++i), shell.at, s);
        // Its glitter twinkles on as it falls.
        engine::ParticleSettings glitter = s;
        glitter.burst = 18;
        glitter.maxParticles = 18;
        glitter.radialSpeedMin = 1.5f;
        glitter.radialSpeedMax = 4.5f;
        glitter.lifetimeMin = 1.4f;
        glitter.lifetimeMax = 2.0f;
        glitter.sizeStart = 0.55f;
        glitter.sizeEnd = 0.3f;
        glitter.stretch = 0.0f;
        glitter.colorStart = kWhite;
        glitter.colorEnd = shell.colour.WithAlpha(0.0f);
        // Blended by its alpha too: added light vanishes on the day's bright skies.
        glitter.blend = Blend::Alpha;
        glitter.texture = kStar;
        glitter.seed = seed++;
        System(node, "Glitter" + std::to_string(i), shell.at, glitter);
    }
    System(node, "Flash", {0.0f, -0.4f, 0.0f}, Flash(kRing, 1.0f, 3.0f, 0.5f, {1.0f, 0.95f, 0.7f, 1.0f}));
}

engine::Template CrashEffectTemplate() {
    return {"PlayerDieEffect", [](engine::Node& root) {
                root.AddComponent<DieEffect>();
                // The effect stands where the ball met the obstacle, its middle at the ball's.
                const glm::vec3 ball{0.0f, 0.35f, 0.55f};
                // Small and high enough that the road never cuts its soft edge straight.
                System(root, "Flash", ball + glm::vec3(0.0f, 0.5f, 0.0f),
                       Flash(kSpark, 0.8f, 1.7f, 0.3f, {1.0f, 0.9f, 0.6f, 1.0f}));
                engine::ParticleSettings sparks = Sparks(0.0f, 40, 51);
                sparks.radialSpeedMin = 3.0f;
                sparks.radialSpeedMax = 6.5f;
                sparks.velocityMin = {0.0f, 2.0f, -1.5f};
                sparks.velocityMax = {0.0f, 4.0f, 0.0f};
                sparks.gravity = {0.0f, -14.0f, 0.0f};
                sparks.lifetimeMin = 0.5f;
                sparks.lifetimeMax = 0.9f;
                sparks.sizeStart = 0.26f;
                System(root, "Sparks", ball, sparks);
                // The burst that says "crash" at a glance: a coral ring bursting out round the ball
                // and a handful of big stars thrown up and tumbling down, in the look's colours
                // rather than the fire's, blended by their alpha so they hold on a light road.
                engine::ParticleSettings wave = Flash(kRing, 0.5f, 3.4f, 0.45f, kCoral.WithAlpha(0.9f));
                wave.blend = Blend::Alpha;
                System(root, "Shockwave", ball + glm::vec3(0.0f, 0.25f, 0.0f), wave);
                engine::ParticleSettings stars;
                stars.burst = 9;
                stars.maxParticles = 9;
                stars.lifetimeMin = 0.6f;
                stars.lifetimeMax = 0.95f;
                stars.spawnBox = glm::vec3(0.2f);
                stars.radialSpeedMin = 2.5f;
                stars.radialSpeedMax = 4.5f;
                stars.velocityMin = {0.0f, 1.5f, -1.0f};
                stars.velocityMax = {0.0f, 3.0f, 0.0f};
                stars.gravity = {0.0f, -9.0f, 0.0f};
                stars.sizeStart = 0.5f;
                stars.sizeEnd = 0.25f;
                stars.colorStart = kSun;
                stars.colorEnd = kCoral.WithAlpha(0.0f);
                stars.blend = Blend::Alpha;
                stars.texture = kStar;
                stars.seed = 53;
                System(root, "Stars", ball + glm::vec3(0.0f, 0.3f, 0.0f), stars);
                engine::ParticleSettings smoke;
                smoke.burst = 12;
                smoke.maxParticles = 12;
                smoke.lifetimeMin = 1.0f;
                smoke.lifetimeMax = 1.6f;
                smoke.spawnBox = {0.3f, 0.1f, 0.3f};
                smoke.radialSpeedMin = 0.3f;
                smoke.radialSpeedMax = 1.0f;
                smoke.velocityMin = {0.0f, 0.5f, 0.0f};
                smoke.velocityMax = {0.0f, 1.2f, 0.0f};
                smoke.drag = 1.0f;
                smoke.sizeStart = 0.5f;
                smoke.sizeEnd = 1.2f;
                smoke.sizeJitter = 0.3f;
                smoke.colorStart = {0.5f, 0.52f, 0.58f, 0.6f};
                smoke.colorEnd = {0.75f, 0.77f, 0.82f, 0.0f};
                smoke.blend = Blend::Alpha;
                smoke.texture = kSmoke;
                smoke.seed = 52;
                // Puffs start above the road, so little of them sinks into it.
                System(root, "Smoke", ball + glm::vec3(0.0f, 0.55f, 0.0f), smoke);
            }};
}

engine::Template WindStreakTemplate() {
    return {"FengEffect", [](engine::Node& root) {
                engine::ParticleSettings s;
                s.rate = 45.0f;
                s.duration = 2.0f;
                s.maxParticles = 48;
                s.lifetimeMin = 0.35f;
                s.lifetimeMax = 0.6f;
                s.spawnBox = {3.6f, 1.6f, 8.0f};
                // Streaks run backwards along z and cover between 30 * 0.35 = 10.5 and 45 * 0.6 =
                // 27 units in their life.
                s.velocityMin = {0.0f, 0.0f, -45.0f};
                s.velocityMax = {0.0f, 0.0f, -30.0f};
                s.sizeStart = 0.14f;
                s.sizeEnd = 0.08f;
                s.colorStart = {1.0f, 1.0f, 1.0f, 0.85f};
                s.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
                s.stretch = 0.09f;
                s.blend = Blend::Alpha;
                // Streaks move relative to the effect's node, so their speed past it does not
                // depend on how fast the node itself travels.
                s.worldSpace = false;
                s.texture = kStreak;
                s.seed = 61;
                // The system sits on the root itself, because the effect has a single part.
                root.AddComponent<engine::ParticleSystem>(std::move(s));
            }};
}

engine::Template CoinSparkleTemplate() {
    return {"GoldSparkle", [](engine::Node& root) {
                root.AddComponent<RoadObjItem>();
                const glm::vec3 coin{0.0f, 0.5f, 0.0f};
                System(root, "Glint", coin, Flash(kStar, 0.5f, 1.6f, 0.3f, {1.0f, 0.95f, 0.6f, 1.0f}));
                // Takes the sparks' single shower of 16 and turns it into stars: a weaker pull, a
                // longer life and no stretch. The glint is over after 0.3 seconds, before the
                // first star goes out at 0.4.
                engine::ParticleSettings s = Sparks(0.0f, 16, 71);
                s.lifetimeMin = 0.4f;
                s.lifetimeMax = 0.7f;
                s.velocityMin = {0.0f, 1.5f, 0.0f};
                s.velocityMax = {0.0f, 3.5f, 2.0f};
                s.gravity = {0.0f, -6.0f, 0.0f};
                s.sizeStart = 0.2f;
                s.sizeEnd = 0.06f;
                s.stretch = 0.0f;
                s.colorStart = {1.0f, 0.95f, 0.55f, 1.0f};
                s.colorEnd = {1.0f, 0.7f, 0.1f, 0.0f};
                s.texture = kStar;
                System(root, "Glitter", coin, s);
            }};
}

} // namespace effects
