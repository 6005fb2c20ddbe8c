#pragma once
// What a web account request delivers. One object per HttpRoutine, reused for each of its requests:
// a callback reads it during the call and never keeps it (Data is cleared right after).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HttpCallBackArgs {
    bool HasError = false;
    // The reply text, or the transport's error text after the last retry failed.
    std::string Value;
    // The raw reply body.
    std::vector<uint8_t> Data;
    // After the last retry failed: the HTTP status of its reply (0 when no reply came) and that
    // reply's body. A caller tells a server's refusal from a lost request by these.
    long Status = 0;
    std::string ErrorBody;
};

using HttpSendDataCallBack = std::function<void(HttpCallBackArgs&)>;
