#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

// A socket bound to 127.0.0.1 on a port the system picks; returns the port.
int BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [path, h] : handlers_) {
                if (path == request.path) {
                    handler = h;
                }
            }
        }
        if (handler) {
            handler(request, response);
        } else {
            response.status = 404;
        }
    };
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", dispatch);
    server_.Post(".*", dispatch);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot start the loopback HTTP server");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so a server stopped too early would never
    // end: wait for the loop (bounded) before handing the server out.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    server_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LocalHttpServer::On(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(path, std::move(handler));
}

std::string LocalHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::Record(const httplib::Request& request) {
    SeenRequest seen;
    seen.method = request.method;
    seen.path = request.path;
    const auto question = request.target.find('?');
    if (question != std::string::npos) {
        seen.rawQuery = request.target.substr(question + 1);
    }
    seen.body = request.body;
    seen.contentType = request.get_header_value("Content-Type");
    if (request.has_param("json")) {
        seen.jsonField = request.get_param_value("json");
    }
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(seen));
}

std::vector<SeenRequest> LocalHttpServer::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

size_t LocalHttpServer::SeenCount() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

std::string RefusingBaseUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindLoopback(fd);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

SilentServer::SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = BindLoopback(fd_);
    // The kernel completes the handshake for queued connections; nobody ever reads them.
    listen(fd_, 16);
}

SilentServer::~SilentServer() {
    close(fd_);
}

std::string SilentServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

} // namespace testsupport
