#pragma once
// The HTTP client: GET and form-encoded POST, many requests in flight, completions on the main thread.
//
// The client never blocks and starts no threads: its transfers advance when Poll() runs, which the
// engine does once per frame when the client is added to its network poll stage (after the tweens).
// A finished request holds its result and, if set, gets its onComplete call inside that Poll. A
// routine waits for a request with `co_await engine::WaitUntil([&] { return request->isDone(); })`.
//
// Every request has a transport time-out (`http.timeoutSeconds`, 30 s by default): a request that
// gets no complete reply in that time finishes as a network error instead of hanging for ever.
// A reply body may hold at most `http.maxReplyBytes` (1 MB by default, far above any real reply):
// past it the transfer is cut off and the request finishes as a network error.
//
// The client is written once (HttpClient.cpp); the transfers run in an HttpTransport
// (HttpTransport.h), the platform's from its backend: libcurl on the desktop (backends/curl), the
// browser's fetch in the browser build (backends/fetch). This header is safe to include anywhere.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FrameStages.h"

namespace engine {

struct HttpResult {
    // No reply: refused connection, unknown host, time-out, aborted, or no client.
    bool isNetworkError = false;
    // A reply whose status is not 2xx: only a 2xx reply is the server's answer (a redirect is not
    // followed, and its body is not an answer either; a browser follows redirects itself and cannot
    // be told not to, so there the reply at the end of them is judged).
    bool isHttpError = false;
    // The reply's status, 0 without a reply.
    long status = 0;
    // The body as received (UTF-8 text for our servers).
    std::string text;
    // Transport message for network errors, the status line ("HTTP/1.1 500 Internal Server Error")
    // for HTTP errors, empty on success.
    std::string error;

    bool ok() const { return !isNetworkError && !isHttpError; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient;
class HttpTransport;

// One request. Owned by whoever started it; destroying it (or Abort) before it finishes cancels the
// transfer and no onComplete call follows.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const;
    // Meaningful once isDone().
    const HttpResult& result() const;
    const std::string& url() const;
    // Finishes the request now as a network error ("aborted"), without an onComplete call.
    void Abort();

    // Called once on the main thread, inside HttpClient::Poll, when the request finishes.
    std::function<void(const HttpResult&)> onComplete;

    struct State;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

class HttpClient final : public NetworkPollStage {
public:
    // The time-out comes from Settings::Global() ("http.timeoutSeconds").
    HttpClient();
    // The platform's transport (MakeHttpTransport).
    explicit HttpClient(float timeoutSeconds);
    // Another transport (tests hand in a fake one).
    HttpClient(std::unique_ptr<HttpTransport> transport, float timeoutSeconds);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client game code uses: the last one constructed (null once it is destroyed).
    static HttpClient* Current();
    void MakeCurrent();

    std::unique_ptr<HttpRequest> Get(const std::string& url);
    // application/x-www-form-urlencoded body; names and values are encoded here.
    std::unique_ptr<HttpRequest> PostForm(const std::string& url, const HttpFormFields& fields);

    // Advances every transfer without blocking and delivers those that finished.
    void Poll();
    // Blocks at most this long until a transfer has something to do; for tools and tests that
    // pump frames while a local server answers. Never called by the game's frame loop.
    void WaitForActivity(int maxMilliseconds);
    size_t inFlight() const;

    // Applies to requests started from now on; 0 or less means no time-out.
    float timeoutSeconds = 30.0f;
    // Applies to requests started from now on; 0 means no cap.
    size_t maxReplyBytes = 1u << 20;

    // The engine's network poll stage: Poll.
    void PollNetwork(float unscaledDeltaTime) override;

    // Form encoding of one name or value: unreserved characters as they are, space as "+", the
    // rest as %XX.
    static std::string FormEncode(std::string_view text);
    // The whole body: "name=value" pairs in order, joined by "&".
    static std::string FormBody(const HttpFormFields& fields);

private:
    friend class HttpRequest;
    std::unique_ptr<HttpRequest> Start(const std::string& url, bool isPost, std::string body);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
