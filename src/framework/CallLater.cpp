/*
 * Counts delayed calls down and runs each one once its time reaches zero or less.
 */
#include "framework/CallLater.h"

namespace Common {

void CallLater::Add(float time, std::function<void()> call) {
    _list.push_back({std::move(call), time});
}

void CallLater::OnUpdate(float dt) {
    std::vector<CallData> due;
    std::vector<CallData> waiting;
    waiting.reserve(_list.size());
    for (auto& entry : _list) {
        entry.time -= dt;
        (entry.time <= 0 ? due : waiting).push_back(std::move(entry));
    }
    // Stored before the calls run, so an Add made inside one is kept.
    _list = std::move(waiting);
    for (auto& entry : due) {
        if (entry.call) {
            entry.call();
        }
    }
}

} // namespace Common
