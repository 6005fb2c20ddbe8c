// The browser's HTTP transport: Emscripten's fetch API (XMLHttpRequest underneath).
//
// The browser runs every transfer on its own and reports it between frames; the reports wait here
// and Pump hands them out, so completions still reach the game inside the client's Poll as on the
// desktop. What differs is what the browser does not let a page do: a redirect is followed by the
// browser itself, a refused connection and an unknown host both read as one network error, and Wait
// cannot block.
//
// This Emscripten version frees a request's record in emscripten_fetch_close without stopping the
// XMLHttpRequest, which would later write into the freed record; a transfer cut short (cancelled,
// reply too large, transport closed) is therefore stopped in the browser first.
#include "engine/net/HttpTransport.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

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

class FetchTransport;

struct Transfer {
    FetchTransport* transport = nullptr;
    HttpTransport::TransferId id = 0;
    emscripten_fetch_t* fetch = nullptr;
    std::string body;
    size_t maxReplyBytes = 0;
    double deadline = 0; // emscripten_get_now() milliseconds; 0 without a time-out
    float timeoutSeconds = 0;
};

// Lets go of the browser's side of a transfer; its report, if any is still to come, is not wanted.
void Release(Transfer& transfer) {
    if (emscripten_fetch_t* fetch = transfer.fetch) {
        transfer.fetch = nullptr;
        fetch->userData = nullptr;
        if (fetch->readyState != 4) {
            rollway_fetch_stop(fetch->id);
        }
        emscripten_fetch_close(fetch);
    }
}

class FetchTransport final : public HttpTransport {
public:
    ~FetchTransport() override {
        for (auto& [id, transfer] : transfers_) {
            Release(*transfer);
        }
    }

    bool Start(TransferId id, const HttpTransfer& request, std::string& error) override {
        // Only http and https, as on the desktop; the browser would also take blob:, data: and more.
        if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
            error = "unsupported protocol in " + request.url;
            return false;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->transport = this;
        transfer->id = id;
        transfer->maxReplyBytes = request.maxReplyBytes;
        transfer->body = request.body;

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request.isPost ? "POST" : "GET", sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = &OnSuccess;
        attr.onerror = &OnError;
        attr.onprogress = &OnProgress;
        attr.userData = transfer.get();
        if (request.timeoutSeconds > 0.0f) {
            transfer->timeoutSeconds = request.timeoutSeconds;
            attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000.0f);
            transfer->deadline = emscripten_get_now() + attr.timeoutMSecs;
        }
        static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                                   nullptr};
        if (request.isPost) {
            attr.requestHeaders = kFormHeaders;
            attr.requestData = transfer->body.data();
            attr.requestDataSize = transfer->body.size();
        }
        Transfer* raw = transfer.get();
        transfers_.emplace(id, std::move(transfer));
        // The fetch copies the URL, the headers and the body before it returns; its reports come on
        // later turns of the browser's event loop.
        raw->fetch = emscripten_fetch(&attr, request.url.c_str());
        if (raw->fetch == nullptr) {
            transfers_.erase(id);
            error = "could not start the request";
            return false;
        }
        return true;
    }

    void Cancel(TransferId id) override {
        auto found = transfers_.find(id);
        if (found != transfers_.end()) {
            Release(*found->second);
            transfers_.erase(found);
        }
        std::erase_if(ended_, [id](const auto& e) { return e.first == id; });
    }

    void Pump(const Ended& ended) override {
        auto reports = std::move(ended_);
        ended_.clear();
        for (auto& [id, reply] : reports) {
            ended(id, std::move(reply));
        }
    }

    void Wait(int) override {
        // A page cannot block: the browser delivers between frames.
    }

private:
    static Transfer* TransferOf(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

    // Keeps the report for the next Pump and lets go of the transfer.
    void End(Transfer& transfer, HttpReply reply) {
        Release(transfer);
        const TransferId id = transfer.id;
        ended_.emplace_back(id, std::move(reply));
        transfers_.erase(id); // frees transfer
    }

    static void OnSuccess(emscripten_fetch_t* fetch) {
        Transfer* transfer = TransferOf(fetch);
        if (transfer == nullptr) {
            return;
        }
        HttpReply reply;
        if (transfer->maxReplyBytes > 0 && fetch->numBytes > transfer->maxReplyBytes) {
            reply.end = HttpReply::End::TooLarge;
        } else {
            reply.end = HttpReply::End::Reply;
            reply.status = fetch->status;
            if (fetch->data != nullptr) {
                reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            }
        }
        transfer->transport->End(*transfer, std::move(reply));
    }

    static void OnError(emscripten_fetch_t* fetch) {
        Transfer* transfer = TransferOf(fetch);
        if (transfer == nullptr) {
            return;
        }
        HttpReply reply;
        const unsigned status = fetch->status;
        if (fetch->readyState == 4 && status >= 100 && status <= 999) {
            // A reply, just not a 2xx one: its body and status line are the caller's to see.
            reply.end = HttpReply::End::Reply;
            reply.status = status;
            if (fetch->data != nullptr) {
                reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            }
            reply.statusLine = "HTTP " + std::to_string(status);
            const size_t textLength = strnlen(fetch->statusText, sizeof fetch->statusText);
            if (textLength > 0) {
                reply.statusLine += ' ';
                reply.statusLine.append(fetch->statusText, textLength);
            }
        } else if (transfer->deadline > 0 && emscripten_get_now() >= transfer->deadline - 1.0) {
            reply.error = "no reply within " + std::to_string(transfer->timeoutSeconds) + " s";
        } else {
            // The browser tells a page no more than this (refused, unknown host, reset, blocked).
            reply.error = "the request failed (network error)";
        }
        transfer->transport->End(*transfer, std::move(reply));
    }

    static void OnProgress(emscripten_fetch_t* fetch) {
        Transfer* transfer = TransferOf(fetch);
        if (transfer == nullptr || transfer->maxReplyBytes == 0) {
            return;
        }
        // A reply that announces its size is refused as soon as it does; others once they pass the cap.
        const uint64_t received = fetch->dataOffset + fetch->numBytes;
        if (fetch->totalBytes > transfer->maxReplyBytes || received > transfer->maxReplyBytes) {
            HttpReply reply;
            reply.end = HttpReply::End::TooLarge;
            transfer->transport->End(*transfer, std::move(reply));
        }
    }

    std::unordered_map<TransferId, std::unique_ptr<Transfer>> transfers_;
    // Ended since the last Pump, in the order the browser reported them.
    std::vector<std::pair<TransferId, HttpReply>> ended_;
};

} // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() {
    return std::make_unique<FetchTransport>();
}

} // namespace engine
