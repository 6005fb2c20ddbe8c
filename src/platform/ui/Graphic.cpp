#include "platform/ui/Graphic.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() {
    if (node().GetComponent<RectTransform>() == nullptr) {
        node().AddComponent<RectTransform>();
    }
}

RectTransform& Graphic::rectTransform() const {
    return *node().GetComponent<RectTransform>();
}

} // namespace engine
