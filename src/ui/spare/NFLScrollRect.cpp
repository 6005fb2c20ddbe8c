/*
 * Keeps one callback list per drag phase; each handler runs its list, then passes the same event
 * to the base ScrollRect.
 */
#include "ui/spare/NFLScrollRect.h"

#include <algorithm>

NFLScrollRect::CallbackId NFLScrollRect::Add(CallbackList& list, DragCallback callback) {
    // One counter serves all three lists, so an id belongs to one list only; passed to another
    // list's remove method it matches nothing.
    const CallbackId id = nextId_++;
    list.emplace_back(id, std::move(callback));
    return id;
}

void NFLScrollRect::Remove(CallbackList& list, CallbackId id) {
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void NFLScrollRect::Run(const CallbackList& list, engine::PointerEventData& e) {
    // A copy: a callback may add or remove callbacks.
    const CallbackList callbacks = list;
    // Because the copy is walked, a callback removed during this event may still run in it, and an
    // added one waits for the next.
    for (const auto& [id, callback] : callbacks) {
        // Calling an empty std::function would throw.
        if (callback) {
            callback(e);
        }
    }
}

NFLScrollRect::CallbackId NFLScrollRect::AddBegingDragCallback(DragCallback callback) {
    return Add(beginDrag_, std::move(callback));
}
void NFLScrollRect::RemoveBegingDragCallback(CallbackId id) {
    Remove(beginDrag_, id);
}
NFLScrollRect::CallbackId NFLScrollRect::AddDragCallback(DragCallback callback) {
    return Add(drag_, std::move(callback));
}
void NFLScrollRect::RemoveDragCallback(CallbackId id) {
    Remove(drag_, id);
}
NFLScrollRect::CallbackId NFLScrollRect::AddEndDragCallback(DragCallback callback) {
    return Add(endDrag_, std::move(callback));
}
void NFLScrollRect::RemoveEndDragCallback(CallbackId id) {
    Remove(endDrag_, id);
}

void NFLScrollRect::HandleBeginDrag(engine::PointerEventData& e) {
    // The event goes by reference, so a callback's changes to it reach the base handling.
    Run(beginDrag_, e);
    ScrollRect::HandleBeginDrag(e);
}

void NFLScrollRect::HandleDrag(engine::PointerEventData& e) {
    Run(drag_, e);
    ScrollRect::HandleDrag(e);
}

void NFLScrollRect::HandleEndDrag(engine::PointerEventData& e) {
    Run(endDrag_, e);
    ScrollRect::HandleEndDrag(e);
}
