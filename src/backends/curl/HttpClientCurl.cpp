/*
 * Runs HTTP requests through one libcurl multi handle per client. Get and PostForm queue a
 * transfer and return at once; Poll, called from AfterRoutines, moves the transfers on, fills in
 * their results and then runs the onComplete callbacks, so nothing advances unless it is called
 * regularly. A request and its client share a State through shared_ptr, and its client and owner
 * pointers are cleared when the link to either side ends, so the two can be destroyed in either
 * order. A request that cannot start is still returned, already done and marked as a network
 * error.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

// Kept at a fixed address behind a shared_ptr, because libcurl holds raw pointers to it, its error
// buffer and its post body until Detach.
struct HttpRequest::State {
    HttpClient* client = nullptr; // null once the request is finished or its client is gone
    HttpRequest* owner = nullptr; // null once the request object is destroyed
    CURL* easy = nullptr;
    std::string url;
    std::string postBody;
    std::string statusLine;
    size_t maxReplyBytes = 0;
    bool tooLarge = false;
    HttpResult result;
    bool done = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // Holds a reference to each running State, so the pointers given to libcurl stay valid.
    std::vector<std::shared_ptr<HttpRequest::State>> active;
    // Finished in the last perform; delivered at the end of Poll.
    std::vector<std::shared_ptr<HttpRequest::State>> finished;
};

namespace {

// The client built last or chosen with MakeCurrent; null once that client is destroyed.
HttpClient* g_current = nullptr;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpRequest::State*>(user);
    const size_t bytes = size * count;
    // A cap of 0 switches the test off. It also covers replies that never announce their size,
    // which the size option set in Get cannot refuse beforehand.
    if (state->maxReplyBytes > 0 && state->result.text.size() + bytes > state->maxReplyBytes) {
        // Anything but the full count aborts the transfer; nothing past the cap is kept.
        state->tooLarge = true;
        return 0;
    }
    state->result.text.append(data, bytes);
    return bytes;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpRequest::State*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // The last status line wins (a "100 Continue" comes before the real one).
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        state->statusLine = std::string(line);
        // The text of an earlier reply must not be joined to that of the new one.
        state->result.text.clear();
    }
    return size * count;
}

// Takes the handle out of the multi and frees it; the state keeps its result.
void Detach(CURLM* multi, HttpRequest::State& state) {
    if (state.easy != nullptr) {
        curl_multi_remove_handle(multi, state.easy);
        curl_easy_cleanup(state.easy);
        state.easy = nullptr;
    }
    // With client cleared, a later Abort leaves the client's list and multi alone.
    state.client = nullptr;
}

// Gives failures one shape: status 0, no partial text, an error message, done. It does not call
// onComplete.
void FinishAsNetworkError(HttpRequest::State& state, std::string error) {
    state.result.isNetworkError = true;
    state.result.isHttpError = false;
    state.result.status = 0;
    state.result.text.clear();
    state.result.error = std::move(error);
    state.done = true;
}

} // namespace

// ---- HttpRequest

HttpRequest::HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {
    state_->owner = this;
}

// Abort takes a running transfer out of the client. Clearing owner covers the other case, a
// finished State still waiting in Poll, whose callback is then skipped.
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

// Does nothing once the request is done, so a result already received is kept. An aborted request
// never reaches the finished list, and its onComplete is not called.
void HttpRequest::Abort() {
    if (state_->done) {
        return;
    }
    if (HttpClient* client = state_->client) {
        auto& active = client->impl_->active;
        // Drops the client's reference only; state_ still keeps the State alive for Detach.
        std::erase(active, state_);
        Detach(client->impl_->multi, *state_);
    }
    FinishAsNetworkError(*state_, "aborted");
}

// ---- HttpClient

HttpClient::HttpClient() : HttpClient(Settings::Global().GetFloat("http.timeoutSeconds", 30.0f)) {
    // The default is 1 << 20, that is 1048576 bytes. A negative setting becomes 0, meaning no cap;
    // cast unclamped, -1 would turn into an enormous size.
    maxReplyBytes = static_cast<size_t>(std::max(Settings::Global().GetInt("http.maxReplyBytes", 1 << 20), 0));
}

HttpClient::HttpClient(float timeout) : timeoutSeconds(timeout), impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    g_current = this;
}

// Requests may outlive their client, so each running one is finished with an error here and still
// has a readable result. Their callbacks are not run.
HttpClient::~HttpClient() {
    for (auto& state : impl_->active) {
        Detach(impl_->multi, *state);
        FinishAsNetworkError(*state, "the HTTP client was closed");
    }
    impl_->active.clear();
    impl_->finished.clear();
    curl_multi_cleanup(impl_->multi);
    // A client that is no longer the current one must not clear the pointer to its successor.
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

namespace {

std::unique_ptr<HttpRequest> StartFailed(std::unique_ptr<HttpRequest> request,
                                         const std::shared_ptr<HttpRequest::State>& state, std::string why) {
    // The failure shows in isDone and result as soon as the request is returned; onComplete does
    // not run for it.
    FinishAsNetworkError(*state, std::move(why));
    return request;
}

} // namespace

// The caller must keep the returned object, as destroying it aborts the transfer.
std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    std::unique_ptr<HttpRequest> request(new HttpRequest(state));
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return StartFailed(std::move(request), state, "could not start the request");
    }
    state->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    if (timeoutSeconds > 0.0f) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0f));
    }
    state->maxReplyBytes = maxReplyBytes;
    if (maxReplyBytes > 0) {
        // A reply that announces its size is refused before its body comes.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes));
    }
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        // Marks the failed start for PostForm and keeps the freed handle from being used again.
        state->easy = nullptr;
        return StartFailed(std::move(request), state, "could not start the request");
    }
    // Set only once the multi has accepted the handle, so that a client pointer means the State is
    // in the active list.
    state->client = this;
    impl_->active.push_back(state);
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpFormFields& fields) {
    std::string body = FormBody(fields);
    auto request = Get(url);
    HttpRequest::State& state = *request->state_;
    // A null handle means Get could not start; the request already carries its error.
    if (state.easy == nullptr) {
        return request;
    }
    // The body must outlive the transfer, so it lives in the state; a handle already in the multi
    // may still be given options until the next perform.
    state.postBody = std::move(body);
    curl_easy_setopt(state.easy, CURLOPT_POST, 1L);
    curl_easy_setopt(state.easy, CURLOPT_POSTFIELDS, state.postBody.c_str());
    curl_easy_setopt(state.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(state.postBody.size()));
    return request;
}

// Works in two stages: finished transfers are first collected and given their results, and only
// then are callbacks run.
void HttpClient::Poll() {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        HttpRequest::State* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        auto found = std::find_if(impl_->active.begin(), impl_->active.end(),
                                  [raw](const auto& s) { return s.get() == raw; });
        if (found == impl_->active.end()) {
            continue;
        }
        // Copied before the erase, which makes found invalid and drops the list's reference.
        std::shared_ptr<HttpRequest::State> state = *found;
        impl_->active.erase(found);
        // Read before Detach, since removing the handle from the multi invalidates the message.
        const CURLcode code = message->data.result;
        long status = 0;
        curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
        Detach(impl_->multi, *state);
        HttpResult& result = state->result;
        // Comes before the general error case, because a transfer stopped by WriteBody also has a
        // failing code and would get a less useful text.
        if (state->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            FinishAsNetworkError(*state, "the reply is larger than " + std::to_string(state->maxReplyBytes) +
                                             " bytes");
        } else if (code != CURLE_OK) {
            FinishAsNetworkError(*state, state->errorBuffer[0] != '\0'
                                             ? std::string(state->errorBuffer)
                                             : std::string(curl_easy_strerror(code)));
        } else {
            result.status = status;
            // A reply of "HTTP/1.1 404 Not Found" sets isHttpError and uses that line as the
            // error, while its text stays readable; 200 to 299 leave both error fields as they
            // were.
            if (status < 200 || status > 299) {
                result.isHttpError = true;
                result.error =
                    state->statusLine.empty() ? "HTTP " + std::to_string(status) : state->statusLine;
            }
            state->done = true;
        }
        impl_->finished.push_back(std::move(state));
    }
    // Callbacks may start, abort or destroy requests, so they run once the multi is left alone.
    auto finished = std::move(impl_->finished);
    impl_->finished.clear();
    for (auto& state : finished) {
        // Tested on each turn, because an earlier callback may have destroyed this request.
        if (state->owner == nullptr || !state->owner->onComplete) {
            continue;
        }
        // A copy: the callback may destroy its own request.
        auto callback = state->owner->onComplete;
        // The local list still holds the State, so the result stays valid even if the callback
        // destroys the request.
        callback(state->result);
    }
}

// Returns at once when nothing runs, instead of sleeping for the whole time. It only waits; Poll
// still has to be called to make progress.
void HttpClient::WaitForActivity(int maxMilliseconds) {
    if (impl_->active.empty()) {
        return;
    }
    curl_multi_poll(impl_->multi, nullptr, 0, maxMilliseconds, nullptr);
}

size_t HttpClient::inFlight() const {
    // Requests leave this count before their callbacks run, so a callback does not find its own
    // request in it.
    return impl_->active.size();
}

void HttpClient::AfterRoutines(float, float) {
    Poll();
}

} // namespace engine
