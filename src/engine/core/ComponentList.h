#pragma once
// The components of one update phase, in the order they were enabled. Removal only clears the slot
// (O(1), safe while the list is walked); holes are closed after the walk, keeping the order.

#include <cstddef>
#include <vector>

namespace engine {

class Component;

class ComponentList {
public:
    explicit ComponentList(int phaseIndex) : phase_(phaseIndex) {}

    void Add(Component& c);
    void Remove(Component& c);
    size_t size() const { return items_.size() - holes_; }

    // Calls f for every component present when the walk began and still present when reached.
    template <class F> void ForEach(F&& f) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Component* c = items_[i]) {
                f(*c);
            }
        }
        --walking_;
        if (walking_ == 0 && holes_ > 0) {
            Compact();
        }
    }

private:
    void Compact();

    int phase_;
    std::vector<Component*> items_;
    size_t holes_ = 0;
    int walking_ = 0;
};

} // namespace engine
