// The HTTP client's front, the same on every platform: the requests and their lifetime, the verdict
// on a reply, and the delivery of completions inside Poll. The transfers themselves run in the
// platform's HttpTransport.
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Settings.h"
#include "engine/net/HttpTransport.h"

namespace engine {

struct HttpRequest::State {
    HttpClient* client = nullptr; // null once the request is finished or its client is gone
    HttpRequest* owner = nullptr; // null once the request object is destroyed
    HttpTransport::TransferId id = 0;
    std::string url;
    size_t maxReplyBytes = 0; // the client's cap when the request started
    HttpResult result;
    bool done = false;
};

struct HttpClient::Impl {
    std::unique_ptr<HttpTransport> transport;
    HttpTransport::TransferId nextId = 1;
    std::unordered_map<HttpTransport::TransferId, std::shared_ptr<HttpRequest::State>> active;
    // Finished since the last delivery; delivered at the end of Poll, in the order they finished.
    std::vector<std::shared_ptr<HttpRequest::State>> finished;
};

namespace {

HttpClient* g_current = nullptr;

void FinishAsNetworkError(HttpRequest::State& state, std::string error) {
    state.result.isNetworkError = true;
    state.result.isHttpError = false;
    state.result.status = 0;
    state.result.text.clear();
    state.result.error = std::move(error);
    state.done = true;
}

std::string TooLarge(size_t maxReplyBytes) {
    return "the reply is larger than " + std::to_string(maxReplyBytes) + " bytes";
}

// Only a 2xx reply is the server's answer; any other keeps its body and names its status line.
void Judge(HttpRequest::State& state, HttpReply reply, size_t maxReplyBytes) {
    switch (reply.end) {
    case HttpReply::End::Failed:
        FinishAsNetworkError(state, std::move(reply.error));
        return;
    case HttpReply::End::TooLarge:
        FinishAsNetworkError(state, TooLarge(maxReplyBytes));
        return;
    case HttpReply::End::Reply:
        break;
    }
    if (maxReplyBytes > 0 && reply.body.size() > maxReplyBytes) {
        FinishAsNetworkError(state, TooLarge(maxReplyBytes));
        return;
    }
    HttpResult& result = state.result;
    result.status = reply.status;
    result.text = std::move(reply.body);
    if (reply.status < 200 || reply.status > 299) {
        result.isHttpError = true;
        result.error = reply.statusLine.empty() ? "HTTP " + std::to_string(reply.status) : reply.statusLine;
    }
    state.done = true;
}

} // namespace

// ---- HttpRequest

HttpRequest::HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {
    state_->owner = this;
}

HttpRequest::~HttpRequest() {
    Abort();
    state_->owner = nullptr;
}

bool HttpRequest::isDone() const {
    return state_->done;
}
const HttpResult& HttpRequest::result() const {
    return state_->result;
}
const std::string& HttpRequest::url() const {
    return state_->url;
}

void HttpRequest::Abort() {
    if (state_->done) {
        return;
    }
    if (HttpClient* client = state_->client) {
        client->impl_->transport->Cancel(state_->id);
        client->impl_->active.erase(state_->id);
        state_->client = nullptr;
    }
    FinishAsNetworkError(*state_, "aborted");
}

// ---- HttpClient

HttpClient::HttpClient() : HttpClient(Settings::Global().GetFloat("http.timeoutSeconds", 30.0f)) {
    maxReplyBytes =
        static_cast<size_t>(std::max(Settings::Global().GetInt("http.maxReplyBytes", 1 << 20), 0));
}

HttpClient::HttpClient(float timeout) : HttpClient(MakeHttpTransport(), timeout) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, float timeout)
    : timeoutSeconds(timeout), impl_(std::make_unique<Impl>()) {
    impl_->transport = std::move(transport);
    g_current = this;
}

HttpClient::~HttpClient() {
    for (auto& [id, state] : impl_->active) {
        impl_->transport->Cancel(id);
        state->client = nullptr;
        FinishAsNetworkError(*state, "the HTTP client was closed");
    }
    impl_->active.clear();
    impl_->finished.clear();
    impl_->transport.reset();
    if (g_current == this) {
        g_current = nullptr;
    }
}

HttpClient* HttpClient::Current() {
    return g_current;
}
void HttpClient::MakeCurrent() {
    g_current = this;
}

std::unique_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool isPost, std::string body) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    state->id = impl_->nextId++;
    state->maxReplyBytes = maxReplyBytes;
    std::unique_ptr<HttpRequest> request(new HttpRequest(state));
    HttpTransfer transfer{url, isPost, std::move(body), timeoutSeconds, maxReplyBytes};
    std::string error;
    if (!impl_->transport->Start(state->id, transfer, error)) {
        // Reported by the next Poll like any other end.
        FinishAsNetworkError(*state, error.empty() ? "could not start the request" : std::move(error));
        impl_->finished.push_back(std::move(state));
        return request;
    }
    state->client = this;
    impl_->active.emplace(state->id, std::move(state));
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, false, {});
}

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    return Start(url, true, FormBody(fields));
}

void HttpClient::Poll() {
    impl_->transport->Pump([this](HttpTransport::TransferId id, HttpReply reply) {
        auto found = impl_->active.find(id);
        if (found == impl_->active.end()) {
            return;
        }
        std::shared_ptr<HttpRequest::State> state = std::move(found->second);
        impl_->active.erase(found);
        state->client = nullptr;
        Judge(*state, std::move(reply), state->maxReplyBytes);
        impl_->finished.push_back(std::move(state));
    });
    // Callbacks may start, abort or destroy requests, so they run once the transport is left alone.
    auto finished = std::move(impl_->finished);
    impl_->finished.clear();
    for (auto& state : finished) {
        if (state->owner == nullptr || !state->owner->onComplete) {
            continue;
        }
        // A copy: the callback may destroy its own request.
        auto callback = state->owner->onComplete;
        callback(state->result);
    }
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
    if (impl_->active.empty()) {
        return;
    }
    impl_->transport->Wait(maxMilliseconds);
}

size_t HttpClient::inFlight() const {
    return impl_->active.size();
}

void HttpClient::PollNetwork(float) {
    Poll();
}

} // namespace engine
