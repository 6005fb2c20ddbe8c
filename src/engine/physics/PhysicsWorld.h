#pragma once
// The physics world: box and sphere colliders, trigger contacts per step, ray casts and overlap
// queries. It knows nothing of nodes: the owner creates a collider from a ColliderDef, keeps its
// ColliderId, pushes the pose with SetPose before each Step() and reads the step's events after it.
//
// Contacts. A pair is tested when both colliders are enabled, at least one is non-static, at least one
// is a trigger and their layers collide (SetLayersCollide, all pairs by default). Static-static pairs
// are never tested. EnterEvents() lists the pairs that began touching in the last step: a pair that
// stays in touch reports nothing more, and enters again only after it has separated (ExitEvents()).
// Both lists are sorted by (a.index, b.index) with a.index < b.index, so the same calls give the same
// events, and stay valid until the next Step(). Destroying or disabling a collider drops its pairs
// without an exit event; colliders may be destroyed while the caller walks the events (check IsValid).
//
// Fast movers. A non-static collider whose centre moved more than its smallest half-extent (its
// radius for a sphere) since the last step is tested along its straight path from the pose it had at
// that step, so a ball crossing a thin trigger in one step still enters it. The path is exact for
// translation; the current rotation is used along it. A collider's first pose after creation,
// re-enabling or a teleport starts a new path rather than sweeping from the old place.
//
// Broad phase. Colliders are kept in two lists sorted by the low end of their z interval (z runs down
// the road): statics and movers. A pose change moves the entry to its place by neighbour swaps, which
// costs O(1) for the small steps of the road objects. Step() walks the movers in order; each one finds
// its statics by a binary search of the static list (O(log S + k) for k statics in its z range) and
// its moving partners by a sweep over the following movers. A step costs O(M log S + M + pairs) for
// M movers and S statics, against O(M·(M + S)) for testing every pair. One very long static collider
// widens every search (the search starts the longest static's length before the mover).
//
// Shapes. A box's half-extents are multiplied by the absolute scale per axis; a sphere's radius by
// the largest absolute scale component. `center` is scaled and rotated with the collider.
//
// Ray casts and overlap queries see enabled colliders whose layer is in the mask, triggers included
// unless told otherwise. A ray that starts inside a collider hits it at distance 0, at the origin,
// with the normal facing back along the ray.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
public:
    // AllPairs tests every pair and exists to check the sorted broad phase against.
    enum class BroadPhase { SortedAxis, AllPairs };

    PhysicsWorld();

    ColliderId CreateCollider(const ColliderDef& def);
    // False for a stale or null id.
    bool DestroyCollider(ColliderId id);
    [[nodiscard]] bool IsValid(ColliderId id) const;
    [[nodiscard]] std::size_t ColliderCount() const { return liveCount_; }

    // Each returns false, changing nothing, for a stale or null id.
    bool SetEnabled(ColliderId id, bool enabled);
    // `rotation` is a unit quaternion. A teleport starts a new path (no swept test from the old pose).
    bool SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation,
                 const glm::vec3& scale = glm::vec3(1.0f), bool teleport = false);
    bool SetLayer(ColliderId id, int layer);

    [[nodiscard]] bool IsEnabled(ColliderId id) const;
    [[nodiscard]] int Layer(ColliderId id) const;            // -1 for a stale id
    [[nodiscard]] std::uint64_t UserId(ColliderId id) const; // 0 for a stale id
    [[nodiscard]] std::optional<collision::Aabb> Bounds(ColliderId id) const;

    void SetLayersCollide(int a, int b, bool collide);
    [[nodiscard]] bool LayersCollide(int a, int b) const;

    void Step();
    [[nodiscard]] const std::vector<ContactEvent>& EnterEvents() const { return enters_; }
    [[nodiscard]] const std::vector<ContactEvent>& ExitEvents() const { return exits_; }

    // The nearest hit within maxDistance along `direction` (any length but zero).
    [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask = kAllLayers,
                                                    bool includeTriggers = true) const;
    // Every hit, nearest first (ties by id).
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, std::uint32_t layerMask = kAllLayers,
                                                     bool includeTriggers = true) const;
    // Colliders touching the sphere, by id.
    [[nodiscard]] std::vector<ColliderId> OverlapSphere(const glm::vec3& center, float radius,
                                                        std::uint32_t layerMask = kAllLayers,
                                                        bool includeTriggers = true) const;

    void SetBroadPhase(BroadPhase mode) { broadPhase_ = mode; }

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        bool enabled = true;
        bool isTrigger = false;
        bool isStatic = false;
        bool hasPath = false; // a previous pose to sweep from
        bool swept = false;
        ColliderShape shape = ColliderShape::Box;
        int layer = 0;
        std::uint64_t userId = 0;
        glm::vec3 localCenter{0.0f};
        glm::vec3 localHalfExtents{0.0f};
        float localRadius = 0.0f;
        // World shape at the current pose.
        glm::vec3 center{0.0f};
        glm::vec3 pathStart{0.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
        collision::Aabb bounds; // covers the path when swept
        std::uint32_t listPos = 0;
    };
    struct Entry {
        float zMin;
        float zMax;
        std::uint32_t slot;
    };

    [[nodiscard]] Slot* Find(ColliderId id);
    [[nodiscard]] const Slot* Find(ColliderId id) const;
    [[nodiscard]] ColliderId IdOf(std::uint32_t index) const { return {index, slots_[index].generation}; }
    std::vector<Entry>& ListOf(const Slot& s) { return s.isStatic ? statics_ : movers_; }

    void UpdateShape(Slot& s, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    void UpdateBounds(Slot& s);
    void Reposition(std::vector<Entry>& list, std::uint32_t pos);
    void RecomputeLongestStatic();
    void DropPairsOf(std::uint32_t index);

    void TestPair(std::uint32_t a, std::uint32_t b);
    [[nodiscard]] bool Touching(const Slot& a, const Slot& b) const;
    [[nodiscard]] bool Queryable(const Slot& s, std::uint32_t layerMask, bool includeTriggers) const;
    template <class Visit> void VisitZRange(float zLo, float zHi, Visit&& visit) const;
    template <class OnHit>
    void CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, bool includeTriggers, OnHit&& onHit) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    std::vector<Entry> statics_;
    std::vector<Entry> movers_;
    float longestStatic_ = 0.0f; // at least the longest static z interval
    bool longestStale_ = false;
    std::uint32_t layerMasks_[kPhysicsLayerCount];
    BroadPhase broadPhase_ = BroadPhase::SortedAxis;

    std::vector<std::uint64_t> pairs_; // touching pairs after the last step, sorted
    std::vector<std::uint64_t> nextPairs_;
    std::vector<ContactEvent> enters_;
    std::vector<ContactEvent> exits_;
};

} // namespace engine
