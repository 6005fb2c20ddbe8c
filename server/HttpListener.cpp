#include "server/HttpListener.h"

#include <chrono>

#include "platform/Log.h"

namespace rollway::server {

bool HttpListener::Start(int port, const std::string& name) {
    if (thread_.joinable()) {
        return true;
    }
    // One request per connection, so stopping never waits on an idle keep-alive connection.
    server.set_keep_alive_max_count(1);
    if (port == 0) {
        port_ = server.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        engine::Log::Error(name + ": cannot listen on 127.0.0.1:" + std::to_string(port));
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs: wait for it (bounded).
    for (int i = 0; i < 5000 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Log::Info(name + " listening on http://127.0.0.1:" + std::to_string(port_));
    return true;
}

void HttpListener::Stop() {
    if (thread_.joinable()) {
        server.stop();
        thread_.join();
    }
}

} // namespace rollway::server
