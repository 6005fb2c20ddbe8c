#pragma once
// The seam between the HTTP client and the platform's network: a transport runs transfers and
// reports how each ended; the client (HttpClient.cpp, written once) keeps the requests, their
// lifetime, the time-out and reply-cap settings, the verdict on a reply and the delivery of
// completions inside Poll.
//
// One transport a client, used on the main thread only. A transport reports an ended transfer only
// from inside Pump, never from Start or Cancel, so a completion always reaches the game in a Poll.
// The platform's transport comes from MakeHttpTransport(), which the binary's backend defines
// (backends/curl on the desktop, backends/fetch in the browser); tests hand the client a fake.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// One transfer as the client asks for it.
struct HttpTransfer {
    std::string url;
    // Empty for a GET; a form-encoded body makes it a POST.
    bool isPost = false;
    std::string body;
    // 0 or less: no time-out.
    float timeoutSeconds = 0.0f;
    // 0: no cap. A transport stops a transfer as soon as its reply is known to be larger.
    size_t maxReplyBytes = 0;
};

// How a transfer ended.
struct HttpReply {
    enum class End {
        Reply,    // a reply came (any status): status, statusLine and body hold it
        Failed,   // no reply (refused, unknown host, time-out, unsupported protocol): error says why
        TooLarge, // the reply passed the transfer's maxReplyBytes and was cut off
    };
    End end = End::Failed;
    long status = 0;
    // "HTTP/1.1 500 Internal Server Error" as it came; empty when the transport cannot see it.
    std::string statusLine;
    std::string body;
    std::string error;
};

class HttpTransport {
public:
    using TransferId = std::uint64_t;
    using Ended = std::function<void(TransferId, HttpReply)>;

    virtual ~HttpTransport() = default;

    // Starts a transfer under an id the client chose. False, with the cause in error, when it cannot
    // start at all; no report of it follows then.
    virtual bool Start(TransferId id, const HttpTransfer& transfer, std::string& error) = 0;
    // Stops a transfer that has not been reported yet; no report of it follows.
    virtual void Cancel(TransferId id) = 0;
    // Advances every transfer without blocking and reports each one that ended, once.
    virtual void Pump(const Ended& ended) = 0;
    // Blocks at most this long until a transfer has something to do (tools and tests that pump
    // frames while a local server answers); a transport that cannot block returns at once.
    virtual void Wait(int maxMilliseconds) = 0;
};

// The platform's transport; defined by the binary's HTTP backend.
std::unique_ptr<HttpTransport> MakeHttpTransport();

} // namespace engine
