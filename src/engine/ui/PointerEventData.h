#pragma once
// What a pointer event tells its handler. Positions are screen pixels, origin bottom-left.

#include <glm/glm.hpp>

namespace engine {

class Node;

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // since the last frame
    glm::vec2 pressPosition{0.0f};
    Node* pointerEnter = nullptr; // the topmost element under the pointer
    Node* pointerPress = nullptr; // the element that took the press
    Node* pointerDrag = nullptr;  // the element being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    // A press handler may clear it to start dragging at the first move (sliders do).
    bool useDragThreshold = true;
    int button = 0;
};

} // namespace engine
