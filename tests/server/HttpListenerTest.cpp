// The listener's gate: what a crowd, a slow client or an oversized request gets, and that everyone
// else is still answered.

#include "server/HttpListener.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using rollway::server::HttpListener;
using rollway::server::Limits;
using rollway::server::RefusalLog;

namespace {

class HttpGate : public testing::Test {
protected:
    void Start(Limits limits) {
        listener.server.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.remote_addr, "text/plain");
        });
        listener.server.Post("/size", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.body.size()), "text/plain");
        });
        ASSERT_TRUE(listener.Start(0, "test server", limits, &refusals));
    }

    int Connect() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(listener.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        timeval wait{20, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        return fd;
    }

    // Everything the server sends until it closes (or 20 s pass).
    static std::string ReadToClose(int fd) {
        std::string text;
        char buf[4096];
        ssize_t n = 0;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
            text.append(buf, static_cast<size_t>(n));
        }
        return text;
    }

    // Sends the bytes (as far as the server takes them) and gives the status line of the answer.
    std::string Exchange(const std::string& request) const {
        const int fd = Connect();
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        const std::string reply = ReadToClose(fd);
        close(fd);
        return reply.substr(0, reply.find("\r\n"));
    }

    int Ok() const {
        httplib::Client client("127.0.0.1", listener.port());
        const auto res = client.Get("/ok");
        // The handler hears the client's address, as the per-address limits need.
        EXPECT_EQ(res ? res->body : "", "127.0.0.1");
        return res ? res->status : -1;
    }

    engine::LogCapture log;
    RefusalLog refusals{"test server", nullptr};
    HttpListener listener;
};

} // namespace

TEST_F(HttpGate, RefusesOversizedHeadsAndBodiesBeforeTakingThemWhole) {
    Limits limits;
    limits.maxBodyBytes = 1000;
    limits.maxHeaderBytes = 4096;
    limits.maxHeaderCount = 20;
    Start(limits);
    std::string manyHeaders = "GET /ok HTTP/1.1\r\n";
    for (int i = 0; i < 21; ++i) {
        manyHeaders += "X-" + std::to_string(i) + ": a\r\n";
    }
    const std::string chunk(600, 'c');
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"too many headers", manyHeaders + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"one header too large, never ended", "GET /ok HTTP/1.1\r\nX-Big: " + std::string(5000, 'b'),
         "HTTP/1.1 431 Request Header Fields Too Large"},
        // Only the head is sent: the answer comes before any of the body.
        {"a length past the limit", "POST /size HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"chunks past the limit, the last never sent",
         "POST /size HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n258\r\n" + chunk + "\r\n258\r\n" + chunk +
             "\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"a length and chunks",
         "POST /size HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"chunks within the limit",
         "POST /size HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n258\r\n" + chunk + "\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exchange(c.request), c.status);
    }
    // A client that waits for "100 Continue" gets it, then its answer.
    const int fd = Connect();
    const std::string head = "POST /size HTTP/1.1\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n";
    send(fd, head.data(), head.size(), 0);
    char buf[64] = {};
    ASSERT_GT(recv(fd, buf, sizeof buf - 1, 0), 0);
    EXPECT_EQ(std::string(buf), "HTTP/1.1 100 Continue\r\n\r\n");
    send(fd, "abc", 3, 0);
    const std::string reply = ReadToClose(fd);
    close(fd);
    EXPECT_EQ(reply.substr(0, reply.find("\r\n")), "HTTP/1.1 200 OK");
    EXPECT_EQ(reply.substr(reply.size() - 1), "3");
    EXPECT_EQ(Ok(), 200);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "test server: refused reason=\"headers too large\" status=431 count=1"));
}

TEST_F(HttpGate, ATricklingClientIsClosedAtItsDeadlineWhileOthersAreAnswered) {
    Limits limits;
    limits.headerTimeoutSeconds = 1;
    Start(limits);
    const int trickler = Connect();
    const int silent = Connect();
    std::atomic<bool> closed{false};
    std::thread drip([&] {
        const std::string request = "GET /ok HTTP/1.1\r\nX-Slow: " + std::string(200, 'a');
        // One byte every 50 ms: each read finds a byte, the whole head never comes.
        for (size_t i = 0; i < request.size() && !closed; ++i) {
            if (send(trickler, &request[i], 1, MSG_NOSIGNAL) != 1) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    EXPECT_EQ(Ok(), 200);
    const std::string answer = ReadToClose(trickler);
    closed = true;
    drip.join();
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 408 Request Timeout");
    EXPECT_EQ(ReadToClose(silent).substr(0, 12), "HTTP/1.1 408");
    close(trickler);
    close(silent);
    EXPECT_EQ(Ok(), 200);
}

TEST_F(HttpGate, PastTheConnectionCapsTheOldestWaitingConnectionMakesRoom) {
    Limits limits;
    limits.maxConnectionsPerAddress = 3;
    limits.maxConnections = 100;
    Start(limits);
    std::vector<int> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(Connect());
    }
    // The fourth takes the first one's place, and a normal request the second one's.
    silent.push_back(Connect());
    EXPECT_EQ(ReadToClose(silent[0]), "");
    EXPECT_EQ(Ok(), 200);
    EXPECT_EQ(ReadToClose(silent[1]), "");
    // The newest are still open: a whole request on one of them is answered.
    const std::string request = "GET /ok HTTP/1.1\r\n\r\n";
    send(silent[3], request.data(), request.size(), 0);
    EXPECT_EQ(ReadToClose(silent[3]).substr(0, 15), "HTTP/1.1 200 OK");
    for (const int fd : silent) {
        close(fd);
    }
}
