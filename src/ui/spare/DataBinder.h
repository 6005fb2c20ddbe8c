#pragma once
// DataBinder — an integer hung on a UI element (a list row's item id, say).

#include "engine/core/Component.h"

namespace engine {
class Node;
}

class DataBinder : public engine::Component {
public:
    // The binder on the element, added if missing.
    static DataBinder* Get(engine::Node& element);

    int data = 0;

    void Bind(int value) { data = value; }
    int Data() const { return data; }
};
