// The HTTP client over the browser's fetch (Emscripten's fetch API, XMLHttpRequest underneath).
//
// The browser runs every transfer on its own and reports it between frames; the reports wait in the
// client and Poll hands them out, so completions still arrive inside Poll on the main thread as on
// the desktop. What differs is what the browser does not let a page do: a redirect is followed by
// the browser itself, a refused connection and an unknown host both read as one network error, and
// WaitForActivity cannot block.
//
// This Emscripten version frees a request's record in emscripten_fetch_close without stopping the
// XMLHttpRequest, which would later write into the freed record; a transfer cut short (abort, reply
// too large, client closed) is therefore stopped in the browser first.
#include "engine/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/Settings.h"

namespace engine {

struct HttpRequest::State {
    HttpClient* client = nullptr; // null once the request is finished or its client is gone
    HttpRequest* owner = nullptr; // null once the request object is destroyed
    emscripten_fetch_t* fetch = nullptr;
    std::string url;
    std::string postBody;
    size_t maxReplyBytes = 0;
    double deadline = 0; // emscripten_get_now() milliseconds; 0 without a time-out
    float timeoutSeconds = 0;
    HttpResult result;
    bool done = false;
};

struct HttpClient::Impl {
    std::vector<std::shared_ptr<HttpRequest::State>> active;
    // Finished since the last Poll; delivered by the next.
    std::vector<std::shared_ptr<HttpRequest::State>> finished;

    // Starts the browser's transfer of a request made by Get or PostForm.
    static void Begin(HttpClient& client, const std::shared_ptr<HttpRequest::State>& state,
                      const char* method);
    // Moves a request that ended from its client's active list to its finished list.
    static void Finished(HttpRequest::State& state);
    // The browser's reports.
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
};

namespace {

HttpClient* g_current = nullptr;

// Stops the browser's transfer of a fetch that has not ended; no report of it follows.
// clang-format off
EM_JS(void, rollway_fetch_stop, (unsigned id), {
    var xhrs = Fetch.xhrs;
    var xhr = typeof xhrs.get == 'function' ? (xhrs.has(id) ? xhrs.get(id) : null) : xhrs[id - 1];
    if (xhr && xhr.readyState > 0 && xhr.readyState < 4) {
        xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
        xhr.abort();
    }
});
// clang-format on

void FinishAsNetworkError(HttpRequest::State& state, std::string error) {
    state.result.isNetworkError = true;
    state.result.isHttpError = false;
    state.result.status = 0;
    state.result.text.clear();
    state.result.error = std::move(error);
    state.done = true;
}

// Lets go of the browser's side of the request; its report, if any is still to come, is not wanted.
void Release(HttpRequest::State& state) {
    if (emscripten_fetch_t* fetch = state.fetch) {
        state.fetch = nullptr;
        fetch->userData = nullptr;
        if (fetch->readyState != 4) {
            rollway_fetch_stop(fetch->id);
        }
        emscripten_fetch_close(fetch);
    }
}

HttpRequest::State* StateOf(emscripten_fetch_t* fetch) {
    return static_cast<HttpRequest::State*>(fetch->userData);
}

} // namespace

void HttpClient::Impl::Finished(HttpRequest::State& state) {
    HttpClient* client = state.client;
    state.client = nullptr;
    if (client == nullptr) {
        return;
    }
    auto& impl = *client->impl_;
    auto found = std::find_if(impl.active.begin(), impl.active.end(),
                              [&state](const auto& s) { return s.get() == &state; });
    if (found != impl.active.end()) {
        impl.finished.push_back(std::move(*found));
        impl.active.erase(found);
    }
}

void HttpClient::Impl::OnSuccess(emscripten_fetch_t* fetch) {
    HttpRequest::State* state = StateOf(fetch);
    if (state == nullptr) {
        return;
    }
    if (state->maxReplyBytes > 0 && fetch->numBytes > state->maxReplyBytes) {
        FinishAsNetworkError(*state,
                             "the reply is larger than " + std::to_string(state->maxReplyBytes) + " bytes");
    } else {
        state->result.status = fetch->status;
        if (fetch->data != nullptr) {
            state->result.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        state->done = true;
    }
    Release(*state);
    Finished(*state);
}

void HttpClient::Impl::OnError(emscripten_fetch_t* fetch) {
    HttpRequest::State* state = StateOf(fetch);
    if (state == nullptr) {
        return;
    }
    const unsigned status = fetch->status;
    if (fetch->readyState == 4 && status >= 100 && status <= 999) {
        // A reply, just not a 2xx one: its body and status line are the caller's to see.
        state->result.status = status;
        state->result.isHttpError = true;
        if (fetch->data != nullptr) {
            state->result.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        std::string line = "HTTP " + std::to_string(status);
        const size_t textLength = strnlen(fetch->statusText, sizeof fetch->statusText);
        if (textLength > 0) {
            line += ' ';
            line.append(fetch->statusText, textLength);
        }
        state->result.error = std::move(line);
        state->done = true;
    } else if (state->deadline > 0 && emscripten_get_now() >= state->deadline - 1.0) {
        FinishAsNetworkError(*state, "no reply within " + std::to_string(state->timeoutSeconds) + " s");
    } else {
        // The browser tells a page no more than this (refused, unknown host, reset, blocked).
        FinishAsNetworkError(*state, "the request failed (network error)");
    }
    Release(*state);
    Finished(*state);
}

void HttpClient::Impl::OnProgress(emscripten_fetch_t* fetch) {
    HttpRequest::State* state = StateOf(fetch);
    if (state == nullptr || state->maxReplyBytes == 0) {
        return;
    }
    // A reply that announces its size is refused as soon as it does; others once they pass the cap.
    const uint64_t received = fetch->dataOffset + fetch->numBytes;
    if (fetch->totalBytes > state->maxReplyBytes || received > state->maxReplyBytes) {
        FinishAsNetworkError(*state,
                             "the reply is larger than " + std::to_string(state->maxReplyBytes) + " bytes");
        Release(*state);
        Finished(*state);
    }
}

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
    Release(*state_);
    if (HttpClient* client = state_->client) {
        std::erase(client->impl_->active, state_);
        state_->client = nullptr;
    }
    FinishAsNetworkError(*state_, "aborted");
}

// ---- HttpClient

HttpClient::HttpClient() : HttpClient(Settings::Global().GetFloat("http.timeoutSeconds", 30.0f)) {
    maxReplyBytes =
        static_cast<size_t>(std::max(Settings::Global().GetInt("http.maxReplyBytes", 1 << 20), 0));
}

HttpClient::HttpClient(float timeout) : timeoutSeconds(timeout), impl_(std::make_unique<Impl>()) {
    g_current = this;
}

HttpClient::~HttpClient() {
    for (auto& state : impl_->active) {
        Release(*state);
        state->client = nullptr;
        FinishAsNetworkError(*state, "the HTTP client was closed");
    }
    impl_->active.clear();
    impl_->finished.clear();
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

void HttpClient::Impl::Begin(HttpClient& client, const std::shared_ptr<HttpRequest::State>& state,
                             const char* method) {
    const std::string& url = state->url;
    state->maxReplyBytes = client.maxReplyBytes;
    // Only http and https, as on the desktop; the browser would also take blob:, data: and more.
    // A request that cannot start ends as a network error, reported by the next Poll like any other.
    auto failed = [&](std::string why) {
        FinishAsNetworkError(*state, std::move(why));
        client.impl_->finished.push_back(state);
    };
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        return failed("unsupported protocol in " + url);
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.onprogress = &OnProgress;
    attr.userData = state.get();
    if (client.timeoutSeconds > 0.0f) {
        state->timeoutSeconds = client.timeoutSeconds;
        attr.timeoutMSecs = static_cast<unsigned long>(client.timeoutSeconds * 1000.0f);
        state->deadline = emscripten_get_now() + attr.timeoutMSecs;
    }
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (std::strcmp(method, "POST") == 0) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = state->postBody.data();
        attr.requestDataSize = state->postBody.size();
    }
    state->client = &client;
    client.impl_->active.push_back(state);
    // The fetch copies the URL, the headers and the body before it returns; its reports come on
    // later turns of the browser's event loop.
    state->fetch = emscripten_fetch(&attr, url.c_str());
    if (state->fetch == nullptr) {
        std::erase(client.impl_->active, state);
        state->client = nullptr;
        failed("could not start the request");
    }
}

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    std::unique_ptr<HttpRequest> request(new HttpRequest(state));
    Impl::Begin(*this, state, "GET");
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    state->postBody = FormBody(fields);
    std::unique_ptr<HttpRequest> request(new HttpRequest(state));
    Impl::Begin(*this, state, "POST");
    return request;
}

void HttpClient::Poll() {
    // Callbacks may start, abort or destroy requests, so the list is taken first.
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

void HttpClient::WaitForActivity(int) {
    // A page cannot block: the browser delivers between frames.
}

size_t HttpClient::inFlight() const {
    return impl_->active.size();
}

void HttpClient::AfterRoutines(float, float) {
    Poll();
}

} // namespace engine
