#pragma once
// The listener both reference servers share: cpp-httplib parses, routes and answers each request, and
// a gate of our own in front of it holds the connections. The gate is one thread with epoll: it
// accepts (with a backlog that fits a crowd), reads each request whole into memory (line, headers and
// a body, plain or chunked) under a deadline and the size limits, and only then hands it to a worker
// thread. A slow, silent or oversized client so never holds a worker: it costs one socket and a
// buffer of at most the limits, and is closed at its deadline or when a newer connection needs room.
// Only the servers' .cpp files include this, so httplib stays out of their headers.

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Limits.h"

namespace rollway::server {

// httplib's router, fed a request the gate has read whole.
class Router : public httplib::Server {
public:
    // Parses, routes and answers the request the stream holds; the connection closes after it.
    void Serve(httplib::Stream& stream);
};

// The client's address for the per-address limits: the connection's, or behind a proxy on this
// machine the one it names in limits.clientAddressHeader.
std::string ClientAddress(const httplib::Request& req, const Limits& limits);

// Answers cross-origin requests and their preflight for the allowed origins (none: no CORS headers).
void AnswerCrossOrigin(Router& router, const std::vector<std::string>& allowed);

class HttpListener {
public:
    HttpListener();
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    Router server;

    // port 0 lets the system pick one. False when the port cannot be had. The limits hold from then on:
    // the request's deadline and sizes, the connections per address and in all, the number of requests
    // answered at once; a handler that throws is answered 500 with no detail (the detail goes to the
    // log). Refusals of the gate (408, 413, 431, 503) go to `refusals`.
    bool Start(int port, const std::string& name, const Limits& limits, RefusalLog* refusals);
    void Stop();
    int port() const { return port_; }

private:
    struct Gate;
    std::unique_ptr<Gate> gate_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace rollway::server
