#pragma once
// A cpp-httplib server bound to 127.0.0.1 and run on its own thread; shared by the two reference
// servers. Only their .cpp files include it, so httplib stays out of their headers.

#include <httplib.h>

#include <string>
#include <thread>

#include "server/Limits.h"

namespace rollway::server {

class HttpListener {
public:
    ~HttpListener() { Stop(); }

    httplib::Server server;

    // port 0 lets the system pick one. False when the port cannot be had. The limits hold from then on:
    // body size, read and write time-outs, the number of requests answered at once; a handler that
    // throws is answered 500 with no detail (the detail goes to the log).
    bool Start(int port, const std::string& name, const Limits& limits);
    void Stop();
    int port() const { return port_; }

private:
    std::thread thread_;
    int port_ = 0;
};

} // namespace rollway::server
