#include "framework/ClassObjectPool.h"

namespace FrameWork {

void ClassObjectPool::Release() {
    std::lock_guard lock(mutex_);
    for (auto& [type, queue] : m_ClassObjectPoolDic) {
        const auto reside = ClassObjectCount.find(type);
        const size_t keep = reside == ClassObjectCount.end() ? 0 : reside->second;
        while (queue.size() > keep) {
            queue.pop_front();
        }
    }
    // Memory is returned as the objects go; there is no collector to run afterwards.
}

void ClassObjectPool::Dispose() {
    std::lock_guard lock(mutex_);
    m_ClassObjectPoolDic.clear();
}

} // namespace FrameWork
