#pragma once
// NFLScrollRect — a scroll view that reports its drags to callbacks registered by code; the
// callbacks run before the view's own handling of each drag event.

#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/ScrollRect.h"

class NFLScrollRect : public engine::ScrollRect {
public:
    using DragCallback = std::function<void(engine::PointerEventData&)>;
    // Names one registered callback for its removal.
    using CallbackId = int;

    CallbackId AddBegingDragCallback(DragCallback callback);
    void RemoveBegingDragCallback(CallbackId id);
    CallbackId AddDragCallback(DragCallback callback);
    void RemoveDragCallback(CallbackId id);
    CallbackId AddEndDragCallback(DragCallback callback);
    void RemoveEndDragCallback(CallbackId id);

protected:
    void HandleBeginDrag(engine::PointerEventData& e) override;
    void HandleDrag(engine::PointerEventData& e) override;
    void HandleEndDrag(engine::PointerEventData& e) override;

private:
    using CallbackList = std::vector<std::pair<CallbackId, DragCallback>>;
    CallbackId Add(CallbackList& list, DragCallback callback);
    static void Remove(CallbackList& list, CallbackId id);
    static void Run(const CallbackList& list, engine::PointerEventData& e);

    CallbackList beginDrag_;
    CallbackList drag_;
    CallbackList endDrag_;
    CallbackId nextId_ = 1;
};
