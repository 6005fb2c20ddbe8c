#pragma once
// HttpManager — the web account client. Callers hand it an address (RealWebAccountUrl() + a path
// such as "/getRank"), a callback and a parameter map; it signs the request, posts it, retries
// failures and delivers the reply (HttpRoutine tells how).
//
//     auto dic = HttpManager::Pool().Dequeue<HttpParams>();
//     dic->Clear();
//     dic->Set("ChannelId", 0);
//     dic->Set("InnerVersion", 1001);
//     http.SendData(http.RealWebAccountUrl() + "/getRank", onReply, true, false, std::move(dic));
//
// Routines and parameter maps come from PoolManager's pool while a PoolManager lives (the client
// registers their reside counts there: 10 routines, 3 maps); without one, from a pool of its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Routine.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpParams.h"
#include "online/HttpRoutine.h"
#include "online/ManagerBase.h"

namespace FrameWork {
class ClassObjectPool;
}
namespace engine {
class Component;
}
class HttpManagerOwner;

class HttpManager : public ManagerBase {
public:
    explicit HttpManager(HttpManagerOwner& owner);
    ~HttpManager() override;
    HttpManager(const HttpManager&) = delete;
    HttpManager& operator=(const HttpManager&) = delete;

    // Copies the owner's base addresses and test switch; Retry = 3, RetryInterval = 3.
    void Init() override;
    // Nothing to free: requests still in flight are stopped by the destructor.
    void Dispose() {}

    std::string m_WebAccountUrl;
    std::string m_TestWebAccountUrl;
    bool m_IsTest = false;
    // Retries after a failure.
    int Retry = 0;
    // Seconds of game time before each retry but the first, and before the final failure report.
    int RetryInterval = 0;

    const std::string& RealWebAccountUrl() const { return m_IsTest ? m_TestWebAccountUrl : m_WebAccountUrl; }

    // Takes a routine from the pool and sends; a busy routine drops the request without a callback.
    void SendData(const std::string& url, HttpSendDataCallBack callBack, bool isPost, bool isGetData,
                  std::unique_ptr<HttpParams> dic);

    // Requests between sending and delivery.
    size_t busyCount() const { return busy_.size(); }

    static FrameWork::ClassObjectPool& Pool();

private:
    friend class HttpRoutine;

    // Runs a routine's attempt on the owner's component; false when that component is gone or inactive.
    bool Start(HttpRoutine& routine, engine::Routine attempt);
    // Takes a finished routine off the busy list and gives it back to the pool.
    void Finish(HttpRoutine& routine);

    HttpManagerOwner& owner_;
    struct Busy {
        std::unique_ptr<HttpRoutine> routine;
        engine::Handle<engine::Component> host;
        engine::RoutineHandle running;
    };
    std::vector<Busy> busy_;
};
