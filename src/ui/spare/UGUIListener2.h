#pragma once
// UGUIListener2 — forwards the pointer events of a UI element, drags included, to callbacks.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Node;
}

class UGUIListener2 : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::ISelectHandler,
                      public engine::IUpdateSelectedHandler {
public:
    using ElementCallback = std::function<void(engine::Node&)>;
    using PointerCallback = std::function<void(engine::Node&, engine::PointerEventData&)>;

    // The listener on the element, added if missing.
    static UGUIListener2* Get(engine::Node& element);

    ElementCallback onClick;
    ElementCallback onDown;
    ElementCallback onEnter;
    ElementCallback onExit;
    ElementCallback onUp;
    ElementCallback onSelect;
    ElementCallback onUpdateSelect;
    PointerCallback onBeginDrag;
    PointerCallback onDrag;
    PointerCallback onEndDrag;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnUpdateSelected(engine::BaseEventData& e) override;

private:
    void Call(const ElementCallback& callback);
    void Call(const PointerCallback& callback, engine::PointerEventData& e);
};
