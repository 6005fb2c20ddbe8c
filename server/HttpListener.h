#pragma once
// A cpp-httplib server bound to 127.0.0.1 and run on its own thread; shared by the two reference
// servers. Only their .cpp files include it, so httplib stays out of their headers.

#include <httplib.h>

#include <string>
#include <thread>

namespace rollway::server {

class HttpListener {
public:
    ~HttpListener() { Stop(); }

    httplib::Server server;

    // port 0 lets the system pick one. False when the port cannot be had.
    bool Start(int port, const std::string& name);
    void Stop();
    int port() const { return port_; }

private:
    std::thread thread_;
    int port_ = 0;
};

} // namespace rollway::server
