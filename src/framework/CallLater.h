#pragma once
// Common::CallLater — a hand-ticked list of delayed calls. Its owner calls OnUpdate; nothing ticks it
// on its own.

#include <functional>
#include <vector>

namespace Common {

struct CallData {
    std::function<void()> call;
    float time = 0; // seconds still to wait
};

class CallLater {
public:
    void Add(float time, std::function<void()> call);
    // Advances every entry by dt and runs those due, in list order. Entries added by a call made
    // here wait for the next tick.
    void OnUpdate(float dt);
    size_t Count() const { return _list.size(); }

private:
    std::vector<CallData> _list;
};

} // namespace Common
