/*
 * Simulates short-lived particles on the CPU. Play only resets the state and marks a burst as due;
 * the next Simulate past the start delay calls Begin, which emits the burst and turns on the
 * steady rate. Each step first ages and moves the living particles, then emits, so newborns keep
 * age 0 until the following step. Settings are read live, so size, colour and space follow changes
 * made while particles are alive.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> list;
    return list;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color ColorOfAt(const ParticleSettings& s, float t) {
    return {Lerp(s.colorStart.r, s.colorEnd.r, t), Lerp(s.colorStart.g, s.colorEnd.g, t),
            Lerp(s.colorStart.b, s.colorEnd.b, t), Lerp(s.colorStart.a, s.colorEnd.a, t)};
}

} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return Registry();
}

void ParticleSystem::OnEnable() {
    auto& list = Registry();
    slot_ = static_cast<int>(list.size());
    list.push_back(this);
    if (settings.playOnEnable) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    auto& list = Registry();
    if (slot_ >= 0 && slot_ < static_cast<int>(list.size()) && list[slot_] == this) {
        ParticleSystem* last = list.back();
        list[slot_] = last;
        last->slot_ = slot_;
        list.pop_back();
    }
    slot_ = -1;
    Clear();
    emitting_ = false;
}

void ParticleSystem::Play() {
    particles_.clear();
    // The negative case is cut to 0 before the cast, since a negative count would turn into a huge
    // size_t.
    particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    random_.Seed(settings.seed);
    // Time runs from minus the delay up to 0. With a delay of 0.5 and steps of 0.2 the clock reads
    // -0.3, -0.1, then 0.1, and that third step starts the effect.
    clock_ = -std::max(0.0f, settings.startDelay);
    owed_ = 0.0f;
    emitted_ = 0;
    emitting_ = false;
    // The burst comes out at the next step, so a node placed after it is shown (an effect made
    // and then moved to where it happens) bursts where it was put.
    burstDue_ = true;
}

void ParticleSystem::Begin() {
    burstDue_ = false;
    emitting_ = settings.rate > 0.0f;
    Emit(settings.burst);
}

void ParticleSystem::Stop() {
    // Dropping burstDue_ as well means a stop during the start delay cancels the burst.
    emitting_ = false;
    burstDue_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Age and move; the dead leave (order kept, so the batch draws in birth order).
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    glm::vec3 gravity = settings.gravity;
    // Local particles move in node axes, so world gravity is turned into them each step; w = 0
    // keeps the node's position out of it.
    if (!settings.worldSpace) {
        gravity = glm::vec3(node().worldToLocalMatrix() * glm::vec4(gravity, 0.0f));
    }
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        // Velocity is updated before position, so gravity already counts in this step's move. Drag
        // 2 with dt 0.1 keeps 0.8 of the speed; the floor at 0 makes a very long step stop a
        // particle instead of reversing it.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Compacts in place: alive never passes the particle being read, so nothing unread is
        // overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    float span = dt;
    if (burstDue_) {
        clock_ += dt;
        // A step ending exactly on the delayed start waits too, so the next step begins the effect
        // with its whole length.
        if (clock_ < 0.0f || (clock_ == 0.0f && settings.startDelay > 0.0f)) {
            return;
        }
        // The start falls inside this step: the rest of the step emits.
        span = clock_;
        // Back to 0 because the span is added again below; the clock then counts from the start of
        // emission.
        clock_ = 0.0f;
        Begin();
    }
    if (!emitting_) {
        return;
    }
    const float before = clock_;
    clock_ += span;
    // Only the part of the step inside the duration emits: with duration 1, a clock at 0.9 and a
    // step of 0.25, span becomes 0.1. The small tolerance ends emission on time when summed steps
    // fall just short.
    if (settings.duration > 0.0f && clock_ >= settings.duration - 1e-5f) {
        span = std::max(0.0f, settings.duration - before);
        emitting_ = false;
    }
    owed_ += settings.rate * span;
    // A hair over, so sums of frame times that should make a whole particle do.
    const int due = static_cast<int>(owed_ + 1e-4f);
    // The fraction carries over: rate 25 and steps of 0.1 owe 2.5, giving 2 particles and 0.5
    // left, then 3 at the next step. It may dip slightly below 0 after a rounded-up particle,
    // which evens out later.
    owed_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return;
    }
    const glm::mat4& world = node().localToWorldMatrix();
    const ParticleSettings& s = settings;
    for (int i = 0; i < count; ++i) {
        // Every draw is made whether or not the particle fits, so the cap never changes the next
        // particle's numbers.
        const glm::vec3 offset{random_.Range(-1.0f, 1.0f) * s.spawnBox.x,
                               random_.Range(-1.0f, 1.0f) * s.spawnBox.y,
                               random_.Range(-1.0f, 1.0f) * s.spawnBox.z};
        glm::vec3 velocity{random_.Range(s.velocityMin.x, s.velocityMax.x),
                           random_.Range(s.velocityMin.y, s.velocityMax.y),
                           random_.Range(s.velocityMin.z, s.velocityMax.z)};
        // A direction uniform on the sphere.
        const float z = random_.Range(-1.0f, 1.0f);
        const float angle = random_.Range(0.0f, 6.2831853f);
        // Radius of the unit sphere's circle at height z: z = 0.6 gives 0.8. The max keeps
        // rounding from handing sqrt a negative number.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 out{ring * std::cos(angle), ring * std::sin(angle), z};
        velocity += out * random_.Range(s.radialSpeedMin, s.radialSpeedMax);
        // The floor keeps lifetime above zero, as SizeOf and ColorOf divide by it.
        const float lifetime = std::max(0.01f, random_.Range(s.lifetimeMin, s.lifetimeMax));
        const float size = 1.0f + s.sizeJitter * random_.Range(-1.0f, 1.0f);
        // Counted before the cap is tested, so emittedCount() includes particles that found no
        // room.
        ++emitted_;
        if (static_cast<int>(particles_.size()) >= s.maxParticles) {
            continue;
        }
        Particle p;
        p.lifetime = lifetime;
        p.size = size;
        // World particles take the node's transform once, at birth. The offset uses w = 1 to
        // include the node's position; the velocity uses w = 0, so only rotation and scale reach
        // it.
        if (s.worldSpace) {
            p.position = glm::vec3(world * glm::vec4(offset, 1.0f));
            p.velocity = glm::vec3(world * glm::vec4(velocity, 0.0f));
        } else {
            p.position = offset;
            p.velocity = velocity;
        }
        particles_.push_back(p);
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (settings.worldSpace) {
        return p.position;
    }
    return glm::vec3(node().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = Lerp(settings.sizeStart, settings.sizeEnd, t) * p.size;
    if (!settings.worldSpace) {
        const glm::mat4& m = node().localToWorldMatrix();
        // The columns' lengths are the node's scale along its axes. A quad has one size, so the
        // largest is used: scale (1, 2, 1) doubles it.
        size *= std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    }
    return size;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return ColorOfAt(settings, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

} // namespace engine
