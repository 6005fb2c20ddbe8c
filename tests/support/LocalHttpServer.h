#pragma once
// Real HTTP on 127.0.0.1 for the client tests: a cpp-httplib server on an ephemeral port, run on its
// own thread and stopped with the object. Requests it saw are recorded for the test to read.
//
// Also two stand-ins for a broken server: a port nobody listens on (connections are refused) and a
// socket that accepts connections but never answers (for the transport time-out).

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenRequest {
    std::string method;
    std::string path;
    // The query as it came, without the leading "?".
    std::string rawQuery;
    std::string body;
    std::string contentType;
    // Form field "json" of a POST, decoded.
    std::string jsonField;
};

class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers GET and POST of this path (call before the client sends).
    void On(const std::string& path, Handler handler);
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int Port() const { return port_; }

    std::vector<SeenRequest> Seen() const;
    size_t SeenCount() const;

private:
    void Record(const httplib::Request& request);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    std::vector<std::pair<std::string, Handler>> handlers_;
};

// "http://127.0.0.1:<port>" of a port that was free a moment ago: connecting is refused.
std::string RefusingBaseUrl();

// Listens on 127.0.0.1 and never accepts: a request connects and then waits for ever.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string BaseUrl() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace testsupport
