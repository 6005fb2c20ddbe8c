// The desktop's HTTP transport: libcurl's multi interface, advanced by Pump without blocking; no
// client threads. Redirects are not followed (their reply is the reply), only http and https run.
#include "engine/net/HttpTransport.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// libcurl wants its global setup done before other calls; call_once keeps it to one run however
// many transports are made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl holds raw pointers to this struct, its error buffer and its post body while the transfer
// runs. It therefore lives behind a unique_ptr at a fixed address and must not be freed before its
// easy handle.
struct Transfer {
    HttpTransport::TransferId id = 0;
    CURL* easy = nullptr;
    std::string postBody;
    std::string statusLine;
    std::string body;
    // 0 means no cap.
    size_t maxReplyBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Called once for each piece of the body. With a cap of 1000 and 900 bytes kept, a piece of 100
// still fits, while one of 200 would make 1100 and is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->maxReplyBytes > 0 && transfer->body.size() + bytes > transfer->maxReplyBytes) {
        // Anything but the full count aborts the transfer; nothing past the cap is kept.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Called for each header line; the data has no closing zero, so the view is built from the length.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // The last status line wins (a "100 Continue" comes before the real one).
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        transfer->statusLine = std::string(line);
        // A new status line begins a new reply, so text gathered for an earlier one must not run
        // into it.
        transfer->body.clear();
    }
    return size * count;
}

// Owns the multi handle and, by id, the running transfers. Start adds one, Pump moves them on and
// reports those that ended, and Cancel drops one without a report.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport() {
        InitCurlOnce();
        multi_ = curl_multi_init();
    }

    // The easy handles have to leave the multi before it is cleaned up. Transfers still running
    // end here without a call to ended.
    ~CurlTransport() override {
        for (auto& [id, transfer] : transfers_) {
            Detach(*transfer);
        }
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    // Only queues the request; Pump does the work. On failure it returns false with error set and
    // keeps nothing. The id must not belong to a running transfer, because emplace does not
    // replace an entry.
    bool Start(TransferId id, const HttpTransfer& request, std::string& error) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            error = "could not start the request";
            return false;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which does not mix with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // The way back from a bare easy handle to its transfer, read in Pump.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (request.timeoutSeconds > 0.0f) {
            // 2.5 seconds become 2500 ms; zero or less skips this and leaves the transfer without
            // a time limit.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
        }
        transfer->maxReplyBytes = request.maxReplyBytes;
        if (request.maxReplyBytes > 0) {
            // A reply that announces its size is refused before its body comes.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
        }
        if (request.isPost) {
            // The body must outlive the transfer, so it lives in the transfer.
            transfer->postBody = request.body;
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
            // The explicit size lets a body contain zero bytes; without it libcurl would measure
            // up to the first one.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->postBody.size()));
        }
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            error = "could not start the request";
            return false;
        }
        transfers_.emplace(id, std::move(transfer));
        return true;
    }

    // An id that is unknown or already finished is ignored.
    void Cancel(TransferId id) override {
        auto found = transfers_.find(id);
        if (found != transfers_.end()) {
            Detach(*found->second);
            transfers_.erase(found);
        }
    }

    void Pump(const Ended& ended) override {
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            auto found = raw != nullptr ? transfers_.find(raw->id) : transfers_.end();
            if (found == transfers_.end()) {
                continue;
            }
            // Ownership leaves the map before the report, so ended may cancel this same id without
            // harm, and the transfer lives until the end of this pass.
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            transfers_.erase(found);
            // Result and status are read before Detach: removing the handle invalidates the
            // message, and cleaning it up ends the use of easy.
            const CURLcode code = message->data.result;
            HttpReply reply;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &reply.status);
            Detach(*transfer);
            // Tested first, because the 0 returned by WriteBody also makes libcurl report an error
            // and would otherwise count as Failed.
            if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                reply.end = HttpReply::End::TooLarge;
            } else if (code != CURLE_OK) {
                reply.end = HttpReply::End::Failed;
                reply.error = transfer->errorBuffer[0] != '\0' ? std::string(transfer->errorBuffer)
                                                               : std::string(curl_easy_strerror(code));
            } else {
                // Any complete reply lands here, a 404 as well; judging the status is left to the
                // receiver.
                reply.end = HttpReply::End::Reply;
                reply.statusLine = std::move(transfer->statusLine);
                reply.body = std::move(transfer->body);
            }
            // The handle is out of the multi: the client may start or cancel others from here on.
            ended(transfer->id, std::move(reply));
        }
    }

    void Wait(int maxMilliseconds) override {
        // With no transfers curl_multi_poll would sleep for the full time, so it is skipped.
        // Waiting does not deliver anything; Pump has to follow.
        if (!transfers_.empty()) {
            curl_multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
        }
    }

private:
    // Takes the handle out of the multi and frees it.
    void Detach(Transfer& transfer) {
        // The null test makes a second call harmless.
        if (transfer.easy != nullptr) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
    }

    CURLM* multi_ = nullptr;
    std::unordered_map<TransferId, std::unique_ptr<Transfer>> transfers_;
};

} // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() {
    return std::make_unique<CurlTransport>();
}

} // namespace engine
