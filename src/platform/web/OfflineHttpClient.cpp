// The browser's HTTP client until the fetch backend is in: every request finishes, at the next
// Poll, as a network error, so the game plays offline exactly as it does without a connection.
#include "platform/http/HttpClient.h"

#include <algorithm>

#include "platform/Settings.h"

namespace engine {

// Shared by the request object and the client's active list, so the result outlives whichever of
// the two goes first.
struct HttpRequest::State {
    HttpClient* client = nullptr;
    HttpRequest* owner = nullptr;
    std::string url;
    HttpResult result;
    bool done = false;
};

struct HttpClient::Impl {
    std::vector<std::shared_ptr<HttpRequest::State>> active;
};

namespace {
HttpClient* g_current = nullptr;

// Clearing client matters as much as the result: a finished request no longer points at its client
// and may safely outlive it.
void FinishAsNetworkError(HttpRequest::State& state, std::string error) {
    state.result.isNetworkError = true;
    state.result.error = std::move(error);
    state.done = true;
    state.client = nullptr;
}
} // namespace

HttpRequest::HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {
    state_->owner = this;
}
// Abort takes an unfinished request off the client's list; clearing owner then tells a Poll
// already under way that there is nobody left to call.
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
// Ends the request without calling onComplete; once it is done, a further call changes nothing.
void HttpRequest::Abort() {
    if (state_->done) {
        return;
    }
    if (HttpClient* client = state_->client) {
        std::erase(client->impl_->active, state_);
    }
    FinishAsNetworkError(*state_, "aborted");
}

HttpClient::HttpClient() : HttpClient(Settings::Global().GetFloat("http.timeoutSeconds", 30.0f)) {}
HttpClient::HttpClient(float timeout) : timeoutSeconds(timeout), impl_(std::make_unique<Impl>()) {
    g_current = this;
}
HttpClient::~HttpClient() {
    for (auto& state : impl_->active) {
        FinishAsNetworkError(*state, "the HTTP client was closed");
    }
    // A client made current later keeps its place when an older one is destroyed.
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

// Form encoding byte by byte: "a b&c" becomes "a+b%26c", as '&' is 0x26 and its two halves index
// kHex. The unsigned loop variable keeps c >> 4 within 0 to 15 for bytes above 0x7F.
std::string HttpClient::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    state->client = this;
    std::unique_ptr<HttpRequest> request(new HttpRequest(state));
    impl_->active.push_back(state);
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpFormFields&) {
    return Get(url);
}

void HttpClient::Poll() {
    // The list is taken first because callbacks may call Get, which appends to active; such a
    // request waits for the next Poll.
    auto finished = std::move(impl_->active);
    impl_->active.clear();
    for (auto& state : finished) {
        FinishAsNetworkError(*state, "no network in this build");
        if (state->owner != nullptr && state->owner->onComplete) {
            // Called through a copy, since the callback may destroy its own request and onComplete
            // with it; the local list still holds the state.
            auto callback = state->owner->onComplete;
            callback(state->result);
        }
    }
}

void HttpClient::WaitForActivity(int) {}

size_t HttpClient::inFlight() const {
    return impl_->active.size();
}

void HttpClient::AfterRoutines(float, float) {
    Poll();
}

} // namespace engine
