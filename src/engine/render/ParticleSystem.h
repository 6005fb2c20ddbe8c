#pragma once
// A small particle system on a node: sparks, dust, streaks and glows drawn as camera-facing quads.
//
// Particles are born at the node (a burst at the first step after it plays, or `startDelay` later,
// then `rate` a second for `duration`),
// somewhere in a box around it, with a velocity between two corners in the node's axes plus a
// speed straight out from the node, and live a random lifetime; gravity (world axes) and drag move
// them, and their size and colour go from the start to the end values over their life. In world
// space (the default) a particle stays where it was born when the node moves on (a trail); in
// local space the whole cloud moves (and scales) with the node. `stretch` draws a particle as a
// streak along its velocity (as long as the distance it covers in `stretch` seconds).
//
// It steps on the engine's game time (Update) and draws from its own generator seeded with
// `seed` at each Play, so an effect plays the same every time and never shifts the game's own
// random draws. Enabled systems register themselves like MeshRenderers; the renderer draws each
// one in one batch, after the opaque meshes, blended, depth tested without writing depth.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/core/Component.h"

namespace engine {

struct ParticleSettings {
    enum class Blend { Additive, Alpha };

    float startDelay = 0.0f; // seconds from a play to its burst and emission
    int burst = 0;           // particles at once when the system plays
    float rate = 0.0f;       // particles a second while it emits
    float duration = 0.0f;   // seconds of emission after a play; 0 or less: until Stop
    int maxParticles = 64;

    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.0f;
    glm::vec3 spawnBox{0.0f}; // half extents, node axes
    glm::vec3 velocityMin{0.0f};
    glm::vec3 velocityMax{0.0f};
    float radialSpeedMin = 0.0f; // out from the node, in a random direction
    float radialSpeedMax = 0.0f;
    glm::vec3 gravity{0.0f}; // world units a second squared
    float drag = 0.0f;       // fraction of the velocity lost a second

    float sizeStart = 0.2f; // world units across
    float sizeEnd = 0.2f;
    float sizeJitter = 0.0f; // each particle's size times 1 ± this
    Color colorStart = Color::White();
    Color colorEnd = Color::Clear();
    float stretch = 0.0f;
    Blend blend = Blend::Additive;
    bool worldSpace = true;
    bool playOnEnable = true;
    // A picture by resource path (premultiplied by the texture cache); empty: a soft round dot.
    std::string texture;
    std::uint64_t seed = 1;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position; // world, or local to the node when not in world space
        glm::vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f; // this particle's factor on the size over life
    };

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) {}

    ParticleSettings settings;

    // Starts over: no particles, the generator reseeded; the burst comes out and emission starts
    // at the next step (after the start delay).
    void Play();
    // Ends emission; the particles alive live on.
    void Stop();
    void Clear();
    // Advances every particle and the emission by dt seconds (Update does it on game time).
    void Simulate(float dt);

    // Waiting for its start or emitting.
    bool isEmitting() const { return emitting_ || burstDue_; }
    // Emitting or with particles still alive.
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Emitted since the last Play.
    int emittedCount() const { return emitted_; }

    // A particle's world position, size and colour as drawn now.
    glm::vec3 WorldPosition(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // The enabled systems of every engine (the renderer filters by engine).
    static const std::vector<ParticleSystem*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Begin();
    void Emit(int count);

    std::vector<Particle> particles_;
    Random random_{1};
    float clock_ = 0.0f; // since the start (negative during the start delay)
    float owed_ = 0.0f;  // fraction of a particle the rate has built up
    int emitted_ = 0;
    bool emitting_ = false;
    bool burstDue_ = false;
    int slot_ = -1;
};

} // namespace engine
