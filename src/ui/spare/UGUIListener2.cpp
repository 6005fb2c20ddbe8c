#include "ui/spare/UGUIListener2.h"

#include "engine/core/Node.h"

UGUIListener2* UGUIListener2::Get(engine::Node& element) {
    if (auto* listener = element.GetComponent<UGUIListener2>()) {
        return listener;
    }
    return element.AddComponent<UGUIListener2>();
}

void UGUIListener2::Call(const ElementCallback& callback) {
    if (callback) {
        callback(node());
    }
}

void UGUIListener2::Call(const PointerCallback& callback, engine::PointerEventData& e) {
    if (callback) {
        callback(node(), e);
    }
}

void UGUIListener2::OnPointerClick(engine::PointerEventData&) {
    Call(onClick);
}
void UGUIListener2::OnPointerDown(engine::PointerEventData&) {
    Call(onDown);
}
void UGUIListener2::OnPointerUp(engine::PointerEventData&) {
    Call(onUp);
}
void UGUIListener2::OnPointerEnter(engine::PointerEventData&) {
    Call(onEnter);
}
void UGUIListener2::OnPointerExit(engine::PointerEventData&) {
    Call(onExit);
}
void UGUIListener2::OnBeginDrag(engine::PointerEventData& e) {
    Call(onBeginDrag, e);
}
void UGUIListener2::OnDrag(engine::PointerEventData& e) {
    Call(onDrag, e);
}
void UGUIListener2::OnEndDrag(engine::PointerEventData& e) {
    Call(onEndDrag, e);
}
void UGUIListener2::OnSelect(engine::BaseEventData&) {
    Call(onSelect);
}
void UGUIListener2::OnUpdateSelected(engine::BaseEventData&) {
    Call(onUpdateSelect);
}
