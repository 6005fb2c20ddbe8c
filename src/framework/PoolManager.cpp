/*
 * Owns the class object pool from creation to destruction. Awake makes it and applies the reside
 * counts, Update trims it on a game-time interval, and OnDestroy disposes of it.
 */
#include "framework/PoolManager.h"

#include "engine/Log.h"
#include "engine/core/Time.h"

std::vector<std::function<void(FrameWork::ClassObjectPool&)>>& PoolManager::ResideCountSetups() {
    // Built on first use, so a registration may come before any PoolManager exists.
    static std::vector<std::function<void(FrameWork::ClassObjectPool&)>> setups;
    return setups;
}

void PoolManager::Awake() {
    Pool = this;
    ClassObjectPool = std::make_unique<FrameWork::ClassObjectPool>();
    SetClassObjectResideCount<ParamMap>(3);
    for (const auto& setup : ResideCountSetups()) {
        setup(*ClassObjectPool);
    }
    ReleaseClassObjectNextRunTime = engine::Time::GameTime();
    ReleaseClassObjectInterval = 300;
}

void PoolManager::Update() {
    const double now = engine::Time::GameTime();
    if (now > ReleaseClassObjectNextRunTime + ReleaseClassObjectInterval) {
        ReleaseClassObjectNextRunTime = now;
        ReleaseClassObjectPool();
        engine::Log::Info("释放类对象池");
    }
}

void PoolManager::ReleaseClassObjectPool() {
    ClassObjectPool->Release();
}

void PoolManager::OnDestroy() {
    if (ClassObjectPool) {
        ClassObjectPool->Dispose();
    }
    // A PoolManager made later may have taken over the pointer, which then stays.
    if (Pool == this) {
        Pool = nullptr;
    }
}
