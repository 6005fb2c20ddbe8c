#pragma once
// A named clip of keyframed properties for the Animator: each curve moves one property of the
// animated node or of a child (by path, "" for the node itself) through its keys, linearly
// between keys and holding the first and last key outside them. Events fire as the playhead
// passes their time.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

struct AnimationClip {
    enum class Property {
        LocalPosition, // the node's local position (a UI element's rect follows it)
        LocalScale,
        Alpha, // the alpha of the node's graphics (x of the key's value)
    };
    struct Key {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };
    struct Curve {
        std::string path;
        Property property = Property::LocalPosition;
        std::vector<Key> keys; // by time
    };
    struct Event {
        float time = 0.0f;
        std::string name;
    };

    std::string name;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;

    // The latest key or event time.
    float Length() const;
    // A curve's value at a time.
    static glm::vec3 Sample(const Curve& curve, float time);
};

} // namespace engine
