/*
 * Keeps each request on a busy list that owns its routine from sending to delivery. SendData takes
 * a routine from the pool, lists it and lets it send. The routine then calls back into Start for
 * each attempt and into Finish at its end, which returns it to the pool.
 */
#include "online/HttpManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "framework/ClassObjectPool.h"
#include "framework/PoolManager.h"
#include "online/HttpManagerOwner.h"

namespace {

constexpr uint8_t kFreeRoutines = 10;
constexpr uint8_t kFreeParams = 3;

FrameWork::ClassObjectPool& OwnPool() {
    static FrameWork::ClassObjectPool pool;
    // The initialiser runs once, on first use, so the counts are set before the pool is handed
    // out.
    static const bool counted = [] {
        pool.SetResideCount<HttpRoutine>(kFreeRoutines);
        pool.SetResideCount<HttpParams>(kFreeParams);
        return true;
    }();
    (void)counted;
    return pool;
}

} // namespace

FrameWork::ClassObjectPool& HttpManager::Pool() {
    // Decided anew on each call, so the answer follows PoolManager as it comes and goes.
    if (PoolManager::Pool != nullptr && PoolManager::Pool->ClassObjectPool) {
        return *PoolManager::Pool->ClassObjectPool;
    }
    return OwnPool();
}

HttpManager::HttpManager(HttpManagerOwner& owner) : owner_(owner) {
    static const bool registered = [] {
        PoolManager::RegisterResideCount<HttpRoutine>(kFreeRoutines);
        PoolManager::RegisterResideCount<HttpParams>(kFreeParams);
        return true;
    }();
    (void)registered;
}

HttpManager::~HttpManager() {
    // Requests still in flight end here, without a callback: their routines must not outlive us.
    for (Busy& busy : busy_) {
        if (engine::Component* host = busy.host.Get()) {
            host->StopRoutine(busy.running);
        }
    }
    busy_.clear();
}

void HttpManager::Init() {
    m_WebAccountUrl = owner_.GetWebAccountUrl();
    m_TestWebAccountUrl = owner_.GetTestWebAccountUrl();
    m_IsTest = owner_.GetIsTest();
    // Until Init has run, Retry is 0 and a request's first failure is also its last.
    Retry = 3;
    RetryInterval = 3;
}

void HttpManager::SendData(const std::string& url, HttpSendDataCallBack callBack, bool isPost, bool isGetData,
                           std::unique_ptr<HttpParams> dic) {
    std::unique_ptr<HttpRoutine> routine = Pool().Dequeue<HttpRoutine>();
    if (routine->IsBusy()) {
        return;
    }
    routine->manager_ = this;
    HttpRoutine& ref = *routine;
    // Listed before sending, because Start and Finish find the routine by its address. Moving the
    // pointer into the list leaves the object where it is, so ref stays valid.
    busy_.push_back({std::move(routine), {}, {}});
    ref.SendData(url, std::move(callBack), isPost, isGetData, std::move(dic));
}

bool HttpManager::Start(HttpRoutine& routine, engine::Routine attempt) {
    engine::Component& host = owner_.HttpRoutineHost();
    // The false makes the routine report the failure itself, without a retry.
    if (host.IsDestroying() || !host.node().activeInHierarchy()) {
        return false;
    }
    const engine::RoutineHandle handle = host.StartRoutine(std::move(attempt));
    // Looked up after the start: the attempt's first part may already have finished the request.
    auto found =
        std::find_if(busy_.begin(), busy_.end(), [&](const Busy& b) { return b.routine.get() == &routine; });
    if (found != busy_.end()) {
        found->host = &host;
        found->running = handle;
    }
    return true;
}

void HttpManager::Finish(HttpRoutine& routine) {
    auto found =
        std::find_if(busy_.begin(), busy_.end(), [&](const Busy& b) { return b.routine.get() == &routine; });
    if (found == busy_.end()) {
        return;
    }
    // Ownership is taken out before the erase, which would otherwise destroy the routine while its
    // own CleanUp is still running.
    std::unique_ptr<HttpRoutine> done = std::move(found->routine);
    busy_.erase(found);
    // A routine without a manager ignores SendData until a manager takes it again.
    done->manager_ = nullptr;
    Pool().Enqueue(std::move(done));
}
