/*
 * Keeps one phase's component pointers and each component's own index among them in step, so Add
 * and Remove need no search. Remove leaves a null hole, which Compact closes once no walk is
 * running.
 */
#include "engine/core/ComponentList.h"

#include "engine/core/Component.h"

namespace engine {

void ComponentList::Add(Component& c) {
    if (c.slots_[phase_] >= 0) {
        return;
    }
    c.slots_[phase_] = static_cast<int>(items_.size());
    items_.push_back(&c);
}

void ComponentList::Remove(Component& c) {
    int& slot = c.slots_[phase_];
    if (slot < 0) {
        return;
    }
    items_[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++holes_;
    if (walking_ == 0) {
        Compact();
    }
}

void ComponentList::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (Component* c = items_[i]) {
            // The component has to learn its new index, or a later Remove would clear another's
            // entry.
            c->slots_[phase_] = static_cast<int>(out);
            items_[out++] = c;
        }
    }
    items_.resize(out);
    holes_ = 0;
}

} // namespace engine
