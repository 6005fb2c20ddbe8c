#pragma once
// UGUIListener — forwards the pointer events of a UI element to callbacks, detects long presses
// (held longer than `delay`), and gives a press animation with the button sound to elements with
// an onUpNormalAni callback: grow to 1.2 on down, back to 1 on up, then onUpNormalAni.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Node;
}

class UGUIListener : public engine::Component,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::ISelectHandler,
                     public engine::IUpdateSelectedHandler {
public:
    using ElementCallback = std::function<void(engine::Node&)>;
    using PointerCallback = std::function<void(engine::Node&, engine::PointerEventData&)>;

    // The listener on the element, added if missing.
    static UGUIListener* Get(engine::Node& element);

    ElementCallback onClickNoAni;
    // Kept for the scenes that set it; a click never calls it.
    ElementCallback onClickStoneSound;
    ElementCallback onClickNoSound;
    ElementCallback onDown;
    ElementCallback onEnter;
    ElementCallback onExit;
    ElementCallback onUp;
    ElementCallback onUpNormalAni;
    ElementCallback onSelect;
    ElementCallback onUpdateSelect;
    ElementCallback onLongPress;
    ElementCallback onLongPressUp;
    PointerCallback onClickData;
    PointerCallback onDownData;
    PointerCallback onEnterData;
    PointerCallback onExitData;
    PointerCallback onUpData;
    PointerCallback onLongPressData;
    PointerCallback onLongPressUpData;

    // Seconds of game time a press must last to count as long.
    float delay = 0.01f;
    bool isDown = false;
    bool isHolding = false;
    float lastIsDownTime = 0.0f;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    // Being selected does nothing; every frame while selected, onUpdateSelect.
    void OnSelect(engine::BaseEventData& e) override;
    void OnUpdateSelected(engine::BaseEventData& e) override;
    void Update() override;

private:
    // No ButtonState, or one that allows the press.
    bool CanAnimate() const;

    engine::PointerEventData lastPress_;
};
