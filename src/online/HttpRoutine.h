#pragma once
// HttpRoutine — carries one web account request from sending to its single delivery.
//
// A POST gets four entries after the caller's: "deviceIdentifier", "deviceModel", "sign" (upper-case
// MD5 of t + ":" + the device id) and "t" (the owner's CurrServerTime, read once per attempt), and
// goes out as the one form field "json" holding the parameters as a JSON object. A GET sends the
// address alone.
//
// A failure (network error or HTTP error status) is retried up to Retry times: the first retry at
// once, each later one RetryInterval seconds of game time after the failure before it, and the last
// failure is reported RetryInterval seconds after it happened. The callback runs exactly once per
// request, with the reply or with HasError. Then the routine empties itself, gives its parameter map
// back to the pool and goes back to the pool itself.

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpParams.h"

class HttpManager;

class HttpRoutine {
public:
    HttpRoutine() = default;
    HttpRoutine(const HttpRoutine&) = delete;
    HttpRoutine& operator=(const HttpRoutine&) = delete;

    bool IsBusy() const { return isBusy_; }

    // Stores the request and sends it; ignored while busy or without a manager.
    void SendData(const std::string& url, HttpSendDataCallBack callBack, bool isPost, bool isGetData,
                  std::unique_ptr<HttpParams> dic);
    // Sends the stored request: the first attempt and every retry.
    void SendData();

    std::string m_Url;
    HttpSendDataCallBack m_CallBack;
    bool m_IsPost = false;
    bool m_IsGetData = false;
    std::unique_ptr<HttpParams> m_Dic;
    int m_CurrRetry = 0;
    HttpCallBackArgs m_CallBackArgs;

private:
    friend class HttpManager;

    engine::Routine Run();
    void Deliver(bool hasError, std::string value, const std::string& body, long status = 0,
                 std::string errorBody = {});
    void CleanUp();

    HttpManager* manager_ = nullptr;
    bool isBusy_ = false;
};
