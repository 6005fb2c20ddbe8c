#pragma once
// PoolManager — the game's one ClassObjectPool, published in PoolManager::Pool.
//
// Every ReleaseClassObjectInterval seconds of game time the pool is trimmed to its reside counts.
// String-keyed parameter maps keep 3 free objects. Types from other parts of the game set their own
// counts with RegisterResideCount<T> (the web account client does it for its request objects, 10),
// which applies to the live pool and to any PoolManager made later; SetClassObjectResideCount<T>
// changes only the live pool.
//
// Pool is set in the creation step and cleared when that PoolManager is destroyed; main thread only.
// Objects may be put back into the pool itself from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/ClassObjectPool.h"

class PoolManager : public engine::Component {
public:
    static inline PoolManager* Pool = nullptr;

    std::unique_ptr<FrameWork::ClassObjectPool> ClassObjectPool;
    // Game time of the last release (the creation time at first).
    double ReleaseClassObjectNextRunTime = 0.0;
    int ReleaseClassObjectInterval = 300;

    template <class T> std::unique_ptr<T> DequeueClassObject() { return ClassObjectPool->Dequeue<T>(); }
    template <class T> void EnqueueClassObject(std::unique_ptr<T> obj) {
        ClassObjectPool->Enqueue(std::move(obj));
    }
    template <class T> void SetClassObjectResideCount(uint8_t count) {
        ClassObjectPool->SetResideCount<T>(count);
    }
    void ReleaseClassObjectPool();

    // T's reside count in every pool from now on: the live one and any made later.
    template <class T> static void RegisterResideCount(uint8_t count) {
        ResideCountSetups().push_back(
            [count](FrameWork::ClassObjectPool& pool) { pool.SetResideCount<T>(count); });
        if (Pool != nullptr && Pool->ClassObjectPool) {
            Pool->SetClassObjectResideCount<T>(count);
        }
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using ParamMap = std::map<std::string, std::string>;
    static std::vector<std::function<void(FrameWork::ClassObjectPool&)>>& ResideCountSetups();
};
