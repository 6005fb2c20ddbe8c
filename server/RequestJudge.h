#pragma once
// Whether a request the gate has read so far is whole and within the limits: the request line and
// headers (count and bytes), and a body by its Content-Length or its chunks. A pure function of the
// bytes, so the gate can ask it again as more arrive.

#include <cstddef>
#include <string>
#include <string_view>

#include "server/Limits.h"

namespace rollway::server {

struct RequestVerdict {
    // 0: not whole yet; 200: whole, to be answered; otherwise the status to refuse it with.
    int status = 0;
    const char* reason = "";
    // Not whole yet, and the client waits for a "100 Continue" before it sends the body.
    bool goOn = false;
};

// An "Expect" header is renamed in place once it is seen: the gate says "100 Continue" itself, and
// httplib must not say it again.
RequestVerdict JudgeRequest(std::string& data, const Limits& limits);

// The most bytes the gate reads of one request before judging it too large.
size_t RequestReadCap(const Limits& limits);

// The text without spaces and tabs at either end (and a carriage return at its end).
std::string_view TrimmedText(std::string_view text);

} // namespace rollway::server
