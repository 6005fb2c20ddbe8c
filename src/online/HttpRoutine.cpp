/*
 * Carries one request through its attempts to its callback, then gives itself back to the manager.
 * The SendData with parameters stores the request; the one without starts an attempt, both for the
 * first send and for each retry. Run waits for the reply, then delivers it, retries or gives up.
 * The busy flag falls before the callback, and CleanUp comes after it.
 */
#include "online/HttpRoutine.h"

#include <exception>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/net/HttpClient.h"
#include "framework/ClassObjectPool.h"
#include "online/DeviceUtil.h"
#include "online/EncryptUtil.h"
#include "online/HttpManager.h"
#include "online/HttpManagerOwner.h"

namespace Log = engine::Log;

void HttpRoutine::SendData(const std::string& url, HttpSendDataCallBack callBack, bool isPost, bool isGetData,
                           std::unique_ptr<HttpParams> dic) {
    // A routine resting in the pool has no manager, so it is refused here just like a busy one.
    if (isBusy_ || manager_ == nullptr) {
        return;
    }
    m_Url = url;
    m_CallBack = std::move(callBack);
    m_IsPost = isPost;
    m_IsGetData = isGetData;
    m_Dic = std::move(dic);
    m_CurrRetry = 0;
    isBusy_ = true;
    SendData();
}

void HttpRoutine::SendData() {
    if (manager_ == nullptr) {
        return;
    }
    if (!manager_->Start(*this, Run())) {
        // The owner is gone or inactive: nothing can carry the request, so it fails at once.
        isBusy_ = false;
        Deliver(true, "the web request has no active owner to run on", {});
        CleanUp();
    }
}

// Each attempt is a coroutine of its own, so whatever must survive a retry, such as the counter
// and the parameters, lives in members.
engine::Routine HttpRoutine::Run() {
    engine::HttpClient* client = engine::HttpClient::Current();
    std::unique_ptr<engine::HttpRequest> request;
    if (client != nullptr) {
        if (!m_IsPost) {
            request = client->Get(m_Url);
        } else {
            std::string json;
            if (m_Dic) {
                const std::string deviceId = DeviceUtil::DeviceIdentifier();
                // Read once, so "t" and "sign" agree; each retry reads it again.
                const int64_t t = manager_->owner_.CurrServerTime();
                // Set replaces a value in place, so a retry overwrites the four added entries
                // instead of repeating them.
                m_Dic->Set("deviceIdentifier", deviceId);
                m_Dic->Set("deviceModel", DeviceUtil::DeviceModel());
                // With t = 1700000000 and the id "abc", the hashed text is "1700000000:abc".
                m_Dic->Set("sign", EncryptUtil::Md5(fmt::format("{0}:{1}", t, deviceId)).value_or(""));
                m_Dic->Set("t", HttpParams::Value(t));
                json = m_Dic->ToJson();
            }
            if (!m_IsGetData) {
                Log::Info("<color=#ffa200>发送消息:</color><color=#FFFB80>" + m_Url + "</color>");
                Log::Info("<color=#ffdeb3>==>>" + json + "</color>");
            }
            request = client->PostForm(m_Url, {{"json", json}});
        }
        co_await engine::WaitUntil([&request] { return request->isDone(); });
    }

    engine::HttpResult result;
    if (request) {
        result = request->result();
        request.reset();
    } else {
        // Counts as a network error, so it goes through the same retries as a failed request.
        result.isNetworkError = true;
        result.error = "no HTTP client is running";
    }

    if (result.ok()) {
        isBusy_ = false;
        Deliver(false, result.text, result.text);
        CleanUp();
        co_return;
    }
    // The counter still holds the retries already made. With Retry = 3 and RetryInterval = 3, the
    // first failure retries at once and the next three wait 3 seconds each: four attempts and 9
    // seconds of waiting before the failure is reported.
    if (m_CurrRetry >= 1) {
        co_await engine::Wait(static_cast<float>(manager_->RetryInterval));
    }
    ++m_CurrRetry;
    if (m_CurrRetry <= manager_->Retry) {
        Log::Info(fmt::format("<color=#00eaff>请求URL:</color><color=#00ff9c>{0}失败 当前重试次数{1}</color>",
                              m_Url, m_CurrRetry));
        // A new attempt on a new routine; this one ends here.
        SendData();
        co_return;
    }
    isBusy_ = false;
    // The error body is filled only for an HTTP error; other failures leave it empty.
    Deliver(true, result.error, {}, result.status, result.isHttpError ? result.text : std::string());
    CleanUp();
}

void HttpRoutine::Deliver(bool hasError, std::string value, const std::string& body, long status,
                          std::string errorBody) {
    if (!m_CallBack) {
        return;
    }
    m_CallBackArgs.HasError = hasError;
    m_CallBackArgs.Value = std::move(value);
    // Replaces the old bytes, so a failure, which passes an empty body, leaves Data empty.
    m_CallBackArgs.Data.assign(body.begin(), body.end());
    m_CallBackArgs.Status = status;
    m_CallBackArgs.ErrorBody = std::move(errorBody);
    try {
        m_CallBack(m_CallBackArgs);
    } catch (const std::exception& e) {
        // The request still ends cleanly; the caller's fault is only logged.
        Log::Error(std::string("web request callback failed: ") + e.what());
    }
}

void HttpRoutine::CleanUp() {
    m_CurrRetry = 0;
    m_Url.clear();
    m_CallBack = nullptr;
    if (m_Dic) {
        m_Dic->Clear();
        // Emptied first, so the pooled map keeps none of this request's values.
        HttpManager::Pool().Enqueue(std::move(m_Dic));
    }
    m_Dic.reset();
    m_CallBackArgs.Data.clear();
    m_CallBackArgs.ErrorBody.clear();
    // Last: from here on the routine belongs to the pool.
    if (HttpManager* manager = manager_) {
        // Finish clears manager_ and hands this object to the pool, so no member may be touched
        // after the call.
        manager->Finish(*this);
    }
}
