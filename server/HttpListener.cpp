#include "server/HttpListener.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"

namespace rollway::server {

bool HttpListener::Start(int port, const std::string& name, const Limits& limits) {
    if (thread_.joinable()) {
        return true;
    }
    // One request per connection, so stopping never waits on an idle keep-alive connection and an
    // idle client holds no thread.
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(limits.maxBodyBytes);
    server.set_read_timeout(limits.readTimeoutSeconds, 0);
    server.set_write_timeout(limits.readTimeoutSeconds, 0);
    const size_t threads = static_cast<size_t>(std::max(limits.threads, 1));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_exception_handler(
        [name](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            // The exception's text may quote the request: it goes nowhere.
            engine::Log::Error(name + ": internal error path=" + req.path + " status=500");
            res.status = 500;
            res.headers.clear();
            res.set_content("{}", "application/json");
        });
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
