/*
 * Judges the bytes of one request as they arrive: whole, to be refused with a status, or in need
 * of more. JudgeRequest reads the header lines from the first byte on each call, then settles the
 * body by its length or passes it to JudgeChunks, which walks the chunks without joining them. No
 * parsing state is kept between calls, but an Expect header is renamed in the caller's buffer.
 * Size limits are applied while the request is still incomplete, so an oversized one is refused
 * without waiting for its end.
 */
#include "server/RequestJudge.h"

#include <algorithm>
#include <cctype>

namespace rollway::server {

namespace {

// The sizes are compared first because std::equal reads b for as long as a lasts. The casts keep
// bytes above 127 from reaching tolower as negative numbers, which is undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The result points into the caller's storage and is valid only as long as that is.
std::string_view TrimmedText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Chunked bodies carry size lines and line ends besides their content, hence twice the body limit
// and some slack. With both limits at 16384 the cap is 16384 + 32768 + 1024 = 50176 bytes.
size_t RequestReadCap(const Limits& limits) {
    return limits.maxHeaderBytes + 2 * limits.maxBodyBytes + 1024;
}

namespace {

// Walks the chunks from `at`, the first byte after the headers; `body` sums the announced sizes
// without the framing. "5\r\nhello\r\n0\r\n\r\n" adds 5, steps over the data and its line end,
// then meets size 0 and an empty line: 200.
RequestVerdict JudgeChunks(const std::string& data, size_t at, const Limits& limits) {
    size_t body = 0;
    while (true) {
        const size_t nl = data.find('\n', at);
        if (nl == std::string::npos) {
            // A size line is short, so more than 1024 bytes without a line end cannot become a
            // valid one.
            return data.size() - at > 1024                ? RequestVerdict{400, "bad chunk"}
                   : data.size() > RequestReadCap(limits) ? RequestVerdict{413, "body too large"}
                                                          : RequestVerdict{};
        }
        std::string_view line = TrimmedText(std::string_view(data).substr(at, nl - at));
        // Anything after a semicolon is a chunk extension and is ignored.
        line = line.substr(0, line.find(';'));
        // Eight hex digits are at most FFFFFFFF, which fits an unsigned long, so stoul below
        // cannot throw.
        if (line.empty() || line.size() > 8 || !std::all_of(line.begin(), line.end(), [](char ch) {
                return std::isxdigit(static_cast<unsigned char>(ch));
            })) {
            return {400, "bad chunk"};
        }
        const size_t size = std::stoul(std::string(line), nullptr, 16);
        body += size;
        // Tested on the announced size, before the data is here; it also keeps the sums with
        // `size` below small.
        if (body > limits.maxBodyBytes) {
            return {413, "body too large"};
        }
        at = nl + 1;
        if (size == 0) {
            // Trailers, up to an empty line.
            for (int trailers = 0; trailers <= limits.maxHeaderCount; ++trailers) {
                // The loop allows maxHeaderCount trailers plus the empty line that ends them.
                const size_t end = data.find('\n', at);
                if (end == std::string::npos) {
                    return data.size() > RequestReadCap(limits) ? RequestVerdict{413, "body too large"}
                                                                : RequestVerdict{};
                }
                if (TrimmedText(std::string_view(data).substr(at, end - at)).empty()) {
                    return {200, ""};
                }
                at = end + 1;
            }
            return {431, "headers too large"};
        }
        // Two bytes past the data must be present, since the line end check below may read both. A
        // bare line feed passes too: the next size line supplies the second byte.
        if (data.size() < at + size + 2) {
            return data.size() > RequestReadCap(limits) ? RequestVerdict{413, "body too large"}
                                                        : RequestVerdict{};
        }
        at += size;
        if (data[at] == '\r') {
            ++at;
        }
        if (data[at] != '\n') {
            return {400, "bad chunk"};
        }
        ++at;
    }
}

} // namespace

// Whether the request is whole, within the limits, or neither yet.
RequestVerdict JudgeRequest(std::string& data, const Limits& limits) {
    size_t at = 0;
    size_t headEnd = std::string::npos;
    int lines = 0;
    size_t contentLength = 0;
    bool hasLength = false;
    bool chunked = false;
    bool expect = false;
    while (true) {
        const size_t nl = data.find('\n', at);
        if (nl == std::string::npos) {
            break;
        }
        const std::string_view line = TrimmedText(std::string_view(data).substr(at, nl - at));
        // Only a bare line end closes the headers. A line of spaces is not one: it goes on to the
        // colon check and is refused.
        if (nl - at <= 1 && (nl == at || data[at] == '\r')) {
            headEnd = nl + 1;
            break;
        }
        ++lines;
        // The first line is the request line and has no header name to split off.
        if (lines > 1) {
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                return {400, "bad header"};
            }
            const std::string_view key = line.substr(0, colon);
            const std::string_view value = TrimmedText(line.substr(colon + 1));
            if (SameName(key, "Content-Length")) {
                // Digits only, so signs are refused; fifteen of them stay far below the 64-bit
                // limit, so neither stoull nor the later sum with headEnd overflows.
                if (value.empty() || value.size() > 15 ||
                    !std::all_of(value.begin(), value.end(),
                                 [](char ch) { return ch >= '0' && ch <= '9'; })) {
                    return {400, "bad content length"};
                }
                const size_t length = std::stoull(std::string(value));
                // A repeated header is accepted when it gives the same number.
                if (hasLength && length != contentLength) {
                    return {400, "bad content length"};
                }
                hasLength = true;
                contentLength = length;
            } else if (SameName(key, "Transfer-Encoding")) {
                if (!SameName(value, "chunked")) {
                    return {400, "unsupported transfer encoding"};
                }
                chunked = true;
            } else if (SameName(key, "Expect")) {
                // The gate reads the whole body before httplib sees the request: the client is
                // told to go on here, and the header renamed so httplib does not say it again.
                data.replace(static_cast<size_t>(key.data() - data.data()), key.size(), "X-Seen");
                // Both names have six characters, so the replacement shifts nothing and nl still
                // marks the end of this line.
                expect = true;
            }
        }
        at = nl + 1;
    }
    if (headEnd == std::string::npos) {
        // The count allows one line more than the header limit, for the request line.
        if (data.size() > limits.maxHeaderBytes || lines > limits.maxHeaderCount + 1) {
            return {431, "headers too large"};
        }
        return {};
    }
    if (headEnd > limits.maxHeaderBytes + 2 || lines > limits.maxHeaderCount + 1) {
        return {431, "headers too large"};
    }
    // The two headers could put the end of the body in different places, so neither is preferred.
    if (chunked && hasLength) {
        return {400, "both a length and chunks"};
    }
    if (hasLength) {
        if (contentLength > limits.maxBodyBytes) {
            return {413, "body too large"};
        }
        return data.size() >= headEnd + contentLength ? RequestVerdict{200, ""}
                                                      : RequestVerdict{0, "", expect};
    }
    if (!chunked) {
        return {200, ""};
    }
    RequestVerdict verdict = JudgeChunks(data, headEnd, limits);
    verdict.goOn = expect;
    return verdict;
}

} // namespace rollway::server
