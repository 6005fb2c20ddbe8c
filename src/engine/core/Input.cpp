/*
 * Turns queued pointer and key events into button states that stay the same for a whole frame. The
 * static Push functions append to the current engine's queue, ProcessEvents applies that queue
 * once at the start of a frame, and the static getters read the result. For each button or key,
 * down and up last one frame, while held stays until a release. Without a current engine, pushes
 * are dropped and getters return false or zero.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

Input* Input::Current() {
    Engine* e = Engine::Current();
    return e != nullptr ? &e->input() : nullptr;
}

void Input::PushPointerDown(float x, float y, int button) {
    if (Input* in = Current()) {
        in->Push({Type::PointerDown, x, y, button});
    }
}
void Input::PushPointerMove(float x, float y) {
    if (Input* in = Current()) {
        in->Push({Type::PointerMove, x, y, 0});
    }
}
void Input::PushPointerUp(float x, float y, int button) {
    if (Input* in = Current()) {
        in->Push({Type::PointerUp, x, y, button});
    }
}
void Input::PushKeyDown(Key key) {
    if (Input* in = Current()) {
        in->Push({Type::KeyDown, 0, 0, static_cast<int>(key)});
    }
}
void Input::PushKeyUp(Key key) {
    if (Input* in = Current()) {
        in->Push({Type::KeyUp, 0, 0, static_cast<int>(key)});
    }
}

void Input::ProcessEvents() {
    // The edges of the last frame end here, even when no event came in; held is left alone.
    for (auto& b : mouse_) {
        b.down = b.up = false;
    }
    for (auto& k : keys_) {
        k.down = k.up = false;
    }
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) {
        const bool isKey = e.type == Type::KeyDown || e.type == Type::KeyUp;
        const int limit = isKey ? static_cast<int>(Key::Count) : kButtons;
        // Checked before the code is used as an index, so an event with an unknown button or key
        // is dropped whole, position included. Pointer moves carry code 0 and pass.
        if (e.code < 0 || e.code >= limit) {
            continue;
        }
        Buttons& b = isKey ? keys_[static_cast<size_t>(e.code)] : mouse_[static_cast<size_t>(e.code)];
        switch (e.type) {
        case Type::PointerDown:
            // Held already: the release was lost on the way, and this is a new press.
            b.down = true;
            b.held = true;
            pressPosition_[static_cast<size_t>(e.code)] = {e.x, e.y};
            break;
        case Type::KeyDown:
            // Unlike a pointer press, a key press while held is taken as a repeat and gives no new
            // down.
            if (!b.held) {
                b.down = true;
            }
            b.held = true;
            break;
        case Type::PointerUp:
        case Type::KeyUp:
            // A release without a press gives no up. A press and release in the same frame leave
            // down and up both true and held false, so a quick tap is still seen.
            if (b.held) {
                b.up = true;
            }
            b.held = false;
            break;
        case Type::PointerMove:
            break;
        }
        if (!isKey) {
            position_ = {e.x, e.y};
        }
    }
}

void Input::ClearAll() {
    // Unread events and button states go, but the pointer position and press positions stay as
    // they were.
    queue_.clear();
    mouse_ = {};
    keys_ = {};
}

namespace {
// Gives null for an index outside the array, which the getters report as not pressed.
template <class A> const auto* Slot(const A& array, int index) {
    return index >= 0 && index < static_cast<int>(array.size()) ? &array[static_cast<size_t>(index)]
                                                                : nullptr;
}
} // namespace

bool Input::GetMouseButtonDown(int button) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->mouse_, button) : nullptr;
    return b != nullptr && b->down;
}
bool Input::GetMouseButton(int button) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->mouse_, button) : nullptr;
    return b != nullptr && b->held;
}
bool Input::GetMouseButtonUp(int button) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->mouse_, button) : nullptr;
    return b != nullptr && b->up;
}
glm::vec3 Input::mousePosition() {
    const Input* in = Current();
    return in != nullptr ? glm::vec3(in->position_, 0.0f) : glm::vec3(0.0f);
}
glm::vec3 Input::mousePressPosition(int button) {
    const Input* in = Current();
    if (in == nullptr || button < 0 || button >= kButtons) {
        return glm::vec3(0.0f);
    }
    return glm::vec3(in->pressPosition_[static_cast<size_t>(button)], 0.0f);
}
int Input::touchCount() {
    const Input* in = Current();
    // The frame of the release still counts as a touch, so code that looks at touches first can
    // see the up: a tap within one frame gives 1, then 0 in the next.
    return in != nullptr && (in->mouse_[0].held || in->mouse_[0].up) ? 1 : 0;
}
bool Input::GetKeyDown(Key key) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->keys_, static_cast<int>(key)) : nullptr;
    return b != nullptr && b->down;
}
bool Input::GetKey(Key key) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->keys_, static_cast<int>(key)) : nullptr;
    return b != nullptr && b->held;
}
bool Input::GetKeyUp(Key key) {
    const Input* in = Current();
    const auto* b = in != nullptr ? Slot(in->keys_, static_cast<int>(key)) : nullptr;
    return b != nullptr && b->up;
}
bool Input::anyKeyDown() {
    const Input* in = Current();
    if (in == nullptr) {
        return false;
    }
    for (const auto& k : in->keys_) {
        if (k.down) {
            return true;
        }
    }
    // Mouse button 0 counts as a key here; the other buttons do not.
    return in->mouse_[0].down;
}

} // namespace engine
