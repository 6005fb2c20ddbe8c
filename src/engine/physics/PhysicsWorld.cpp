/*
 * Stores colliders in reusable slots, finds the pairs that touch in a step and answers ray and
 * sphere queries. Creating or moving a collider recomputes its world shape, then its bounds, then
 * its place in one of two lists sorted by zMin; that order matters, as each stage reads the one
 * before. Step and the queries use the lists to pick candidates and run exact tests on those left.
 * Step then compares the touching pairs with the previous step's to produce enter and exit events,
 * and resets the movers' paths.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Puts the smaller index in the high half, so both argument orders give one key and sorting keys
// sorts by a.index, then b.index. (5, 2) and (2, 5) both become 0x0000000200000005.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (std::uint64_t{a} << 32) | b;
}

// Guards LayerBit as well as the mask array: a shift by 32 or more, or by a negative count, is
// undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < kPhysicsLayerCount;
}

collision::Sphere SphereOf(const glm::vec3& center, float radius) {
    return {center, radius};
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
}

// The null id fails here because a slot's generation is never 0. The pointer holds only until
// slots_ grows, which CreateCollider can cause.
PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) {
    if (id.index >= slots_.size()) {
        return nullptr;
    }
    Slot& s = slots_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) const {
    // The cast is sound because the other overload only reads.
    return const_cast<PhysicsWorld*>(this)->Find(id);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return Find(id) != nullptr;
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
    assert(ValidLayer(def.layer) && "collider layer out of 0..31");
    std::uint32_t index = 0;
    // The slot freed last is reused first, so the same sequence of calls hands out the same ids.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The generation outlives the reset; otherwise an old id for this slot could match the new
    // collider.
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.alive = true;
    s.enabled = def.enabled;
    s.isTrigger = def.isTrigger;
    s.isStatic = def.isStatic;
    s.shape = def.shape;
    // With asserts compiled out, a bad layer becomes 0, so the later mask lookups stay within the
    // array.
    s.layer = ValidLayer(def.layer) ? def.layer : 0;
    s.userId = def.userId;
    s.localCenter = def.center;
    s.localHalfExtents = glm::abs(def.halfExtents);
    s.localRadius = std::abs(def.radius);
    UpdateShape(s, def.position, def.rotation, def.scale);
    // hasPath is still false, so the first SetPose moves the path's start with it and the jump
    // from the creation pose is not swept.
    s.pathStart = s.center;
    UpdateBounds(s);

    std::vector<Entry>& list = ListOf(s);
    // Appended at the end with its position noted, then walked down to its place by Reposition,
    // which expects the rest of the list to be sorted.
    s.listPos = static_cast<std::uint32_t>(list.size());
    list.push_back({s.bounds.min.z, s.bounds.max.z, index});
    // Raised at once, because a query may search the statics before the next step.
    if (s.isStatic) {
        longestStatic_ = std::max(longestStatic_, s.bounds.max.z - s.bounds.min.z);
    }
    Reposition(list, s.listPos);
    ++liveCount_;
    return IdOf(index);
}

bool PhysicsWorld::DestroyCollider(ColliderId id) {
    Slot* s = Find(id);
    if (s == nullptr) {
        return false;
    }
    std::vector<Entry>& list = ListOf(*s);
    // Erasing keeps the list sorted but shifts what follows, so the stored positions from here on
    // are rewritten. The cost grows with the number of later entries.
    list.erase(list.begin() + s->listPos);
    for (std::size_t pos = s->listPos; pos < list.size(); ++pos) {
        slots_[list[pos].slot].listPos = static_cast<std::uint32_t>(pos);
    }
    if (s->isStatic) {
        // The removed one may have been the longest. Until the next step the old value is merely
        // too large, which widens searches but misses nothing.
        longestStale_ = true;
    }
    // Pairs hold slot indices without generations. Left in place, one could make the slot's next
    // collider seem to be touching already and swallow its enter event.
    DropPairsOf(id.index);
    s->alive = false;
    if (++s->generation == 0) {
        s->generation = 1; // 0 is the null id's
    }
    freeSlots_.push_back(id.index);
    --liveCount_;
    return true;
}

// A disabled collider keeps its slot and its list entry; TestPair and Queryable pass over it. Its
// pairs are dropped on the way out, so touching again after re-enabling counts as a new enter.
bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot* s = Find(id);
    if (s == nullptr) {
        return false;
    }
    if (s->enabled && !enabled) {
        DropPairsOf(id.index);
    }
    if (!s->enabled && enabled) {
        // Whatever it did while disabled is not a path to sweep along.
        s->hasPath = false;
        s->swept = false;
        s->pathStart = s->center;
        // The old bounds may still cover a path, so they are rebuilt without it and the entry is
        // moved to match.
        UpdateBounds(*s);
        Reposition(ListOf(*s), s->listPos);
    }
    s->enabled = enabled;
    return true;
}

bool PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale, bool teleport) {
    Slot* s = Find(id);
    if (s == nullptr) {
        return false;
    }
    // Must be read before UpdateBounds overwrites the bounds.
    const float oldLength = s->bounds.max.z - s->bounds.min.z;
    UpdateShape(*s, position, rotation, scale);
    if (s->isStatic || !s->hasPath || teleport) {
        // Statics are never swept; a new path starts at a mover's first pose and at a teleport.
        s->pathStart = s->center;
        s->hasPath = !s->isStatic;
    }
    // The path starts at the last step's pose, not the last call's, so several calls between two
    // steps add up to one straight path.
    const glm::vec3 moved = s->center - s->pathStart;
    const float extent = s->shape == ColliderShape::Sphere
                             ? s->radius
                             : std::min({s->halfExtents.x, s->halfExtents.y, s->halfExtents.z});
    // Compares squares to avoid a root. A sphere of radius 0.5 that moved 0.6 gives 0.36 > 0.25
    // and is swept; one that moved 0.4 gives 0.16 and is tested only where it ended.
    s->swept = glm::dot(moved, moved) > extent * extent;
    UpdateBounds(*s);
    if (s->isStatic) {
        const float length = s->bounds.max.z - s->bounds.min.z;
        longestStatic_ = std::max(longestStatic_, length);
        // Any static that shrinks may have been the longest, so the maximum is worked out again in
        // the next step.
        if (length < oldLength) {
            longestStale_ = true;
        }
    }
    Reposition(ListOf(*s), s->listPos);
    return true;
}

// Touching pairs are kept. If the new layer no longer collides with the other one, the next step
// leaves the pair out and reports an exit.
bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Slot* s = Find(id);
    assert(ValidLayer(layer) && "collider layer out of 0..31");
    if (s == nullptr || !ValidLayer(layer)) {
        return false;
    }
    s->layer = layer;
    return true;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Slot* s = Find(id);
    return s != nullptr && s->enabled;
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Slot* s = Find(id);
    return s != nullptr ? s->layer : -1;
}

// 0 is also the default key, so it does not prove that the id is stale.
std::uint64_t PhysicsWorld::UserId(ColliderId id) const {
    const Slot* s = Find(id);
    return s != nullptr ? s->userId : 0;
}

// For a swept mover, between SetPose and the next step, the box also covers the path.
std::optional<collision::Aabb> PhysicsWorld::Bounds(ColliderId id) const {
    const Slot* s = Find(id);
    if (s == nullptr) {
        return std::nullopt;
    }
    return s->bounds;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    assert(ValidLayer(a) && ValidLayer(b));
    if (!ValidLayer(a) || !ValidLayer(b)) {
        return;
    }
    // Both directions are written together, so the matrix stays symmetric and TestPair needs to
    // look at one side only.
    if (collide) {
        layerMasks_[a] |= LayerBit(b);
        layerMasks_[b] |= LayerBit(a);
    } else {
        layerMasks_[a] &= ~LayerBit(b);
        layerMasks_[b] &= ~LayerBit(a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (layerMasks_[a] & LayerBit(b)) != 0;
}

void PhysicsWorld::UpdateShape(Slot& s, const glm::vec3& position, const glm::quat& rotation,
                               const glm::vec3& scale) {
    const glm::vec3 absScale = glm::abs(scale);
    // The offset uses the signed scale, so a negative scale mirrors it, while sizes use the
    // absolute one. With scale.x = -2, a local centre at x = 1 lands at -2 before rotation and a
    // half-extent of 0.5 becomes 1.
    s.center = position + rotation * (s.localCenter * scale);
    if (s.shape == ColliderShape::Sphere) {
        s.radius = s.localRadius * std::max({absScale.x, absScale.y, absScale.z});
    } else {
        s.axes = glm::mat3_cast(glm::normalize(rotation));
        s.halfExtents = s.localHalfExtents * absScale;
    }
}

void PhysicsWorld::UpdateBounds(Slot& s) {
    s.bounds = s.shape == ColliderShape::Sphere
                   ? collision::Bounds(SphereOf(s.center, s.radius))
                   : collision::Bounds(collision::Box{s.center, s.axes, s.halfExtents});
    if (s.swept) {
        // Stretches the box back to the path's start. With centre z 10, half-length 1 and a start
        // at z 4, the pose covers 9..11, back is -6, and the result is 3..11.
        const glm::vec3 back = s.pathStart - s.center;
        s.bounds.min = glm::min(s.bounds.min, s.bounds.min + back);
        s.bounds.max = glm::max(s.bounds.max, s.bounds.max + back);
    }
}

// Copies the slot's z interval into its entry and restores the order, given that the other entries
// are sorted. At most one of the two loops moves it, and equal zMin values are not swapped. Each
// swap updates listPos for both slots, which SetPose and DestroyCollider rely on to find an entry.
void PhysicsWorld::Reposition(std::vector<Entry>& list, std::uint32_t pos) {
    const Slot& s = slots_[list[pos].slot];
    list[pos].zMin = s.bounds.min.z;
    list[pos].zMax = s.bounds.max.z;
    // Neighbour swaps: a pose change along the road moves an entry a few places at most.
    auto swapWith = [&](std::uint32_t other) {
        std::swap(list[pos], list[other]);
        slots_[list[pos].slot].listPos = pos;
        slots_[list[other].slot].listPos = other;
        pos = other;
    };
    while (pos > 0 && list[pos - 1].zMin > list[pos].zMin) {
        swapWith(pos - 1);
    }
    while (pos + 1 < list.size() && list[pos + 1].zMin < list[pos].zMin) {
        swapWith(pos + 1);
    }
}

void PhysicsWorld::RecomputeLongestStatic() {
    longestStatic_ = 0.0f;
    for (const Entry& e : statics_) {
        longestStatic_ = std::max(longestStatic_, e.zMax - e.zMin);
    }
    longestStale_ = false;
}

// Either half of the key may name the collider. The erase keeps the remaining keys in order, which
// the merge in Step needs.
void PhysicsWorld::DropPairsOf(std::uint32_t index) {
    std::erase_if(pairs_, [index](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == index || static_cast<std::uint32_t>(key) == index;
    });
}

bool PhysicsWorld::Touching(const Slot& a, const Slot& b) const {
    // A swept pair is tested from the step's start poses along the relative motion.
    const bool swept = a.swept || b.swept;
    // If either one is swept, both start from their old poses, so the slower one's movement counts
    // too. With a moving 6 along z and b moving 1, a is tested over a motion of 5 against b at
    // rest. A static's pathStart equals its centre, so it adds nothing.
    const glm::vec3 ca = swept ? a.pathStart : a.center;
    const glm::vec3 cb = swept ? b.pathStart : b.center;
    const glm::vec3 motion = swept ? (a.center - a.pathStart) - (b.center - b.pathStart) : glm::vec3(0.0f);
    const bool aSphere = a.shape == ColliderShape::Sphere;
    const bool bSphere = b.shape == ColliderShape::Sphere;
    const collision::Box boxA{ca, a.axes, a.halfExtents};
    const collision::Box boxB{cb, b.axes, b.halfExtents};
    if (aSphere && bSphere) {
        return collision::SweptOverlap(SphereOf(ca, a.radius), SphereOf(cb, b.radius), motion);
    }
    if (aSphere) {
        return collision::SweptOverlap(SphereOf(ca, a.radius), boxB, motion);
    }
    if (bSphere) {
        return collision::SweptOverlap(boxA, SphereOf(cb, b.radius), motion);
    }
    return collision::SweptOverlap(boxA, boxB, motion);
}

void PhysicsWorld::TestPair(std::uint32_t ia, std::uint32_t ib) {
    const Slot& a = slots_[ia];
    const Slot& b = slots_[ib];
    // Cheap rejections come first, and the exact shape test runs only when the bounds overlap. The
    // bounds of a swept collider include its path, so a thin trigger crossed within one step gets
    // this far.
    if (!a.enabled || !b.enabled || !(a.isTrigger || b.isTrigger) ||
        (layerMasks_[a.layer] & LayerBit(b.layer)) == 0 || !collision::Overlaps(a.bounds, b.bounds)) {
        return;
    }
    if (Touching(a, b)) {
        nextPairs_.push_back(PairKey(ia, ib));
    }
}

void PhysicsWorld::Step() {
    if (longestStale_) {
        RecomputeLongestStatic();
    }
    nextPairs_.clear();
    if (broadPhase_ == BroadPhase::SortedAxis) {
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            const Entry& mover = movers_[i];
            // The list is sorted by zMin, so the first mover that starts beyond this one's end
            // finishes the scan. Starting at i + 1 meets each pair once and keeps duplicate keys
            // out of nextPairs_.
            for (std::size_t j = i + 1; j < movers_.size() && movers_[j].zMin <= mover.zMax; ++j) {
                TestPair(mover.slot, movers_[j].slot);
            }
            // A static that reaches mover.zMin cannot start more than the longest static's length
            // before it. For a mover at 10..12 and a longest static of 4, the search starts at
            // zMin 6; a static at 7..9 is then skipped by its zMax, and one at 8..11 is tested.
            auto first = std::lower_bound(statics_.begin(), statics_.end(), mover.zMin - longestStatic_,
                                          [](const Entry& e, float z) { return e.zMin < z; });
            for (auto it = first; it != statics_.end() && it->zMin <= mover.zMax; ++it) {
                if (it->zMax >= mover.zMin) {
                    TestPair(mover.slot, it->slot);
                }
            }
        }
    } else {
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            for (std::size_t j = i + 1; j < movers_.size(); ++j) {
                TestPair(movers_[i].slot, movers_[j].slot);
            }
            for (const Entry& e : statics_) {
                TestPair(movers_[i].slot, e.slot);
            }
        }
    }
    // Pairs were found in list order; the merge below needs both lists sorted by key.
    std::sort(nextPairs_.begin(), nextPairs_.end());

    enters_.clear();
    exits_.clear();
    // The slots' current generations are right even for exits, because destroying a collider has
    // already removed its pairs.
    auto eventOf = [this](std::uint64_t key) {
        return ContactEvent{IdOf(static_cast<std::uint32_t>(key >> 32)),
                            IdOf(static_cast<std::uint32_t>(key))};
    };
    std::size_t oldPos = 0;
    std::size_t newPos = 0;
    // Walks both sorted lists at once: a key only in the old list is an exit, one only in the new
    // list an enter, and one in both is skipped. Old {3, 7} and new {5, 7} give an exit for 3, an
    // enter for 5 and nothing for 7.
    while (oldPos < pairs_.size() || newPos < nextPairs_.size()) {
        if (newPos == nextPairs_.size() || (oldPos < pairs_.size() && pairs_[oldPos] < nextPairs_[newPos])) {
            exits_.push_back(eventOf(pairs_[oldPos++]));
        } else if (oldPos == pairs_.size() || nextPairs_[newPos] < pairs_[oldPos]) {
            enters_.push_back(eventOf(nextPairs_[newPos++]));
        } else {
            ++oldPos;
            ++newPos;
        }
    }
    std::swap(pairs_, nextPairs_);

    // This step's poses are where the next step's paths start.
    for (Entry& e : movers_) {
        Slot& s = slots_[e.slot];
        s.pathStart = s.center;
        s.hasPath = true;
        if (s.swept) {
            // Cleared before UpdateBounds, which would otherwise stretch the box over the path
            // again.
            s.swept = false;
            UpdateBounds(s); // back to the bounds of the pose alone
            e.zMin = s.bounds.min.z;
            e.zMax = s.bounds.max.z;
        }
    }
    // Shrinking the swept bounds can raise zMin and upset the order. Insertion sort is cheap on a
    // list that is still nearly sorted; the positions are written once afterwards.
    for (std::size_t i = 1; i < movers_.size(); ++i) {
        for (std::size_t j = i; j > 0 && movers_[j - 1].zMin > movers_[j].zMin; --j) {
            std::swap(movers_[j - 1], movers_[j]);
        }
    }
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        slots_[movers_[i].slot].listPos = static_cast<std::uint32_t>(i);
    }
}

bool PhysicsWorld::Queryable(const Slot& s, std::uint32_t layerMask, bool includeTriggers) const {
    return s.enabled && (layerMask & LayerBit(s.layer)) != 0 && (includeTriggers || !s.isTrigger);
}

// Visits slots whose z interval meets [zLo, zHi], ends included: statics through the same widened
// binary search as in Step, movers by a scan of their whole list. The slots come in list order,
// not by distance or id, so callers sort or compare for themselves.
template <class Visit> void PhysicsWorld::VisitZRange(float zLo, float zHi, Visit&& visit) const {
    auto first = std::lower_bound(statics_.begin(), statics_.end(), zLo - longestStatic_,
                                  [](const Entry& e, float z) { return e.zMin < z; });
    for (auto it = first; it != statics_.end() && it->zMin <= zHi; ++it) {
        if (it->zMax >= zLo) {
            visit(it->slot);
        }
    }
    for (const Entry& e : movers_) {
        if (e.zMin <= zHi && e.zMax >= zLo) {
            visit(e.slot);
        }
    }
}

template <class OnHit>
void PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, bool includeTriggers, OnHit&& onHit) const {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned away along with a zero direction and a negative
    // distance.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) {
        return;
    }
    // With a unit direction, maxDistance and the hit distances are in world units whatever length
    // the caller passed.
    const glm::vec3 dir = direction / length;
    // The ray's own bounds turn away most colliders of the other lanes before the exact test.
    const glm::vec3 end = std::isinf(maxDistance) ? origin : origin + dir * maxDistance;
    collision::Aabb reach{glm::min(origin, end), glm::max(origin, end)};
    // Multiplying a zero component by infinity would give NaN, so the box is built per axis. From
    // (1, 2, 3) along +z it spans x 1..1, y 2..2 and z 3..infinity.
    if (std::isinf(maxDistance)) {
        for (int axis = 0; axis < 3; ++axis) {
            const float inf = std::numeric_limits<float>::infinity();
            reach.min[axis] = dir[axis] < 0.0f ? -inf : origin[axis];
            reach.max[axis] = dir[axis] > 0.0f ? inf : origin[axis];
        }
    }
    VisitZRange(reach.min.z, reach.max.z, [&](std::uint32_t index) {
        const Slot& s = slots_[index];
        if (!Queryable(s, layerMask, includeTriggers) || !collision::Overlaps(reach, s.bounds)) {
            return;
        }
        // Tests the current pose only; bounds stretched over a path can let a collider reach this
        // point but cannot make it a hit.
        const auto hit = s.shape == ColliderShape::Sphere
                             ? collision::Raycast(origin, dir, maxDistance, SphereOf(s.center, s.radius))
                             : collision::Raycast(origin, dir, maxDistance,
                                                  collision::Box{s.center, s.axes, s.halfExtents});
        if (hit) {
            onHit(RaycastHit{IdOf(index), origin + dir * hit->distance, hit->normal, hit->distance});
        }
    });
}

namespace {

// Equal distances are settled by id, so the result does not depend on the order in which slots
// were visited.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
}

} // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, layerMask, includeTriggers,
            [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool includeTriggers) const {
    std::optional<RaycastHit> best;
    // Looks at all candidates and keeps the best, since a later slot may be nearer; nothing is
    // sorted or stored.
    CastRay(origin, direction, maxDistance, layerMask, includeTriggers, [&](const RaycastHit& hit) {
        if (!best || Nearer(hit, *best)) {
            best = hit;
        }
    });
    return best;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                    std::uint32_t layerMask, bool includeTriggers) const {
    std::vector<ColliderId> found;
    // A negative radius counts as its absolute value, as it does for colliders.
    const collision::Sphere probe{center, std::abs(radius)};
    const collision::Aabb probeBounds = collision::Bounds(probe);
    VisitZRange(probeBounds.min.z, probeBounds.max.z, [&](std::uint32_t index) {
        const Slot& s = slots_[index];
        if (!Queryable(s, layerMask, includeTriggers) || !collision::Overlaps(probeBounds, s.bounds)) {
            return;
        }
        // The swept test with zero motion serves as a plain overlap test, so queries and steps
        // share the same shape code.
        const bool touching =
            s.shape == ColliderShape::Sphere
                ? collision::SweptOverlap(probe, SphereOf(s.center, s.radius), glm::vec3(0.0f))
                : collision::SweptOverlap(probe, collision::Box{s.center, s.axes, s.halfExtents},
                                          glm::vec3(0.0f));
        if (touching) {
            found.push_back(IdOf(index));
        }
    });
    // Sorting by id hides the visiting order, which changes as colliders move.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace engine
