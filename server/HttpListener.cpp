/*
 * Accepts connections on one epoll thread, gathers each request in memory and passes complete ones
 * to a worker pool that runs httplib on the stored bytes. A socket goes from Admit through
 * OnReadable to Dispatch, where a worker takes it over, answers through ReadStream and closes it.
 * Refused or late ones leave through Close and Answer, and may stay in the draining map for a
 * moment. A socket has one owner at a time: the gate's maps until Dispatch, the worker after it.
 * Stop therefore joins the gate thread first and then shuts the pool down, since workers still use
 * the Gate.
 */
#include "server/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <list>
#include <unordered_map>

#include "engine/Log.h"
#include "server/RequestJudge.h"

namespace rollway::server {

// process_request is protected in httplib::Server, which is why Router derives from it. The true
// asks httplib to end the connection with this reply, as the stream holds one request and the
// worker closes the socket afterwards.
void Router::Serve(httplib::Stream& stream) {
    bool closed = false;
    process_request(stream, true, closed, nullptr);
}

// The header counts only on a connection from this machine, where the proxy runs. Taken from
// elsewhere, it would let a client pick the address its limits are counted under.
std::string ClientAddress(const httplib::Request& req, const Limits& limits) {
    if (!limits.clientAddressHeader.empty() && req.remote_addr == "127.0.0.1" &&
        req.has_header(limits.clientAddressHeader.c_str())) {
        // For "a, b" the last comma is at index 1, so substr(2) leaves " b", which then goes
        // through TrimmedText. Without a comma the whole value is kept.
        std::string named = req.get_header_value(limits.clientAddressHeader.c_str());
        // A list (X-Forwarded-For): the last entry is the one the proxy added.
        named = named.substr(named.find_last_of(',') == std::string::npos ? 0 : named.find_last_of(',') + 1);
        const std::string_view trimmed = TrimmedText(named);
        // An empty name or one over 64 characters falls through to the connection's own address,
        // so the result stays short enough to serve as a key.
        if (!trimmed.empty() && trimmed.size() <= 64) {
            return std::string(trimmed);
        }
    }
    return req.remote_addr;
}

namespace {

// A request the gate read whole, for httplib to parse; the reply goes to the socket, bounded in time.
class ReadStream final : public httplib::Stream {
public:
    // writeSeconds becomes milliseconds for poll: 5 gives 5000. The descriptor is borrowed, and
    // the worker closes it once the stream is gone.
    ReadStream(int fd, std::string data, std::string ip, int port, int localPort, int writeSeconds)
        : fd_(fd), data_(std::move(data)), ip_(std::move(ip)), port_(port), localPort_(localPort),
          writeMs_(writeSeconds * 1000) {}

    [[nodiscard]] bool is_readable() const override { return true; }
    [[nodiscard]] bool is_writable() const override {
        // The socket is non-blocking, so this poll is where a worker waits for a slow reader. A
        // timeout or an error without POLLOUT gives false, which makes write give up.
        pollfd p{fd_, POLLOUT, 0};
        return ::poll(&p, 1, writeMs_) == 1 && (p.revents & POLLOUT);
    }
    ssize_t read(char* ptr, size_t size) override {
        // at_ never passes data_.size(), so the subtraction cannot wrap. With 10 bytes stored and
        // 8 read, a call for 16 returns 2 and the next returns 0, which httplib takes as the end
        // of input.
        const size_t n = std::min(size, data_.size() - at_);
        std::copy_n(data_.data() + at_, n, ptr);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    // Sends all of the buffer or returns -1, never a partial count. If send takes 60 of 100 bytes,
    // the next round offers the other 40. A full socket buffer leads to a wait in is_writable, and
    // the wait is bounded anew each time.
    ssize_t write(const char* ptr, size_t size) override {
        size_t done = 0;
        while (done < size) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE
            // would by default end the whole process.
            const ssize_t n = ::send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 &&
                       (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && is_writable()))) {
                continue;
            } else {
                return -1;
            }
        }
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = ip_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = localPort_;
    }
    [[nodiscard]] socket_t socket() const override { return fd_; }

private:
    int fd_;
    std::string data_;
    size_t at_ = 0;
    std::string ip_;
    int port_;
    int localPort_;
    int writeMs_;
};

int KernelBacklogCap() {
    std::ifstream in("/proc/sys/net/core/somaxconn");
    // Stays 0 when the file cannot be read, which Open takes as an unknown cap and does not warn
    // about.
    int cap = 0;
    in >> cap;
    return cap;
}

const char* StatusText(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Service Unavailable";
    }
}

} // namespace

// While Run is going, its thread alone touches the maps and lists, so they need no lock. What
// crosses threads is atomic (stopping, busy) or a descriptor (wakeFd).
struct HttpListener::Gate {
    struct Connection {
        uint32_t address = 0;
        std::string ip;
        int port = 0;
        // In SteadyMilliseconds time, set once in Admit. Arriving bytes do not extend it, so
        // sending a byte now and then does not keep a connection open.
        int64_t deadline = 0;
        std::string data;
        // The connection's own places in the two lists, so that Forget removes it without a
        // search. List iterators stay valid when other entries go and when the Connection itself
        // is moved.
        std::list<int>::iterator inAll;
        std::list<int>::iterator inAddress;
        bool continued = false;
    };

    Gate(Router& r, std::string n, Limits l, RefusalLog* log)
        : router(r), name(std::move(n)), limits(std::move(l)), refusals(log) {}

    // Runs after both the gate thread and the workers have ended, or after a failed Open. Sockets
    // handed to a worker are in neither map, so none is closed twice.
    ~Gate() {
        for (const auto& [fd, c] : connections) {
            ::close(fd);
        }
        for (const auto& [fd, until] : draining) {
            ::close(fd);
        }
        // A descriptor that Open did not get to is still -1 and is skipped.
        for (const int fd : {listenFd, epollFd, wakeFd}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    Router& router;
    std::string name;
    Limits limits;
    RefusalLog* refusals;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    int port = 0;
    std::unordered_map<int, Connection> connections;
    // Oldest first: all connections still sending their request, and those of each address.
    std::list<int> all;
    std::unordered_map<uint32_t, std::list<int>> byAddress;
    // Connections answered by the gate, read a little longer so that the client sees the reply.
    std::unordered_map<int, int64_t> draining;
    std::atomic<bool> stopping{false};
    std::unique_ptr<httplib::ThreadPool> workers;
    // Requests queued or being answered: raised by the gate thread in Dispatch, lowered by the
    // worker when it is done.
    std::atomic<int> busy{0};
    bool grown = false;
    int64_t trimmedAt = 0;

    size_t ReadCap() const { return RequestReadCap(limits); }

    void Refuse(const char* reason, int status) {
        // The log is optional: with a null pointer, refusals are still answered but not counted.
        if (refusals) {
            refusals->Refuse(reason, "", "status=" + std::to_string(status));
        }
    }

    // On failure it returns with whatever it has opened so far; the destructor closes it when
    // Start drops the gate.
    bool Open(int requested) {
        epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (epollFd < 0 || wakeFd < 0 || listenFd < 0) {
            return false;
        }
        // Lets a restarted server bind its port again while old connections on it are still in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(requested));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd, std::max(limits.listenBacklog, 1)) != 0) {
            return false;
        }
        // With requested 0 the system has picked the port, so it is read back from the socket.
        socklen_t length = sizeof addr;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &length);
        port = ntohs(addr.sin_port);
        const int cap = KernelBacklogCap();
        if (cap > 0 && cap < limits.listenBacklog) {
            engine::Log::Warning(name + ": listen backlog " + std::to_string(limits.listenBacklog) +
                                 " is held to " + std::to_string(cap) +
                                 " by the kernel (raise net.core.somaxconn)");
        }
        return Watch(listenFd) && Watch(wakeFd);
    }

    // Level-triggered, as EPOLLET is not set: input left unread is reported again by the next
    // epoll_wait. AcceptAll and Drain rely on this when they stop at their round limits.
    bool Watch(int fd) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        return ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
    }

    void Wake() {
        // An eventfd takes an 8-byte number, which is added to its counter and makes wakeFd
        // readable.
        const uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd, &one, sizeof one);
    }

    void Run() {
        std::vector<epoll_event> events(256);
        while (!stopping) {
            int64_t now = SteadyMilliseconds();
            int timeout = 1000;
            if (!all.empty()) {
                // The front of the list has the nearest deadline, as all connections get the same
                // time allowance. A deadline 300 ms away gives a wait of 300, one already past
                // gives 0, and one 5 seconds away gives 1000.
                timeout =
                    static_cast<int>(std::clamp<int64_t>(connections[all.front()].deadline - now, 0, 1000));
            }
            if (!draining.empty()) {
                // Draining sockets have their own end times, which the front of the list does not
                // reflect, so the loop looks in at least every 100 ms.
                timeout = std::min(timeout, 100);
            }
            const int n = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), timeout);
            for (int i = 0; i < n; ++i) {
                const int fd = events[static_cast<size_t>(i)].data.fd;
                if (fd == listenFd) {
                    AcceptAll();
                } else if (fd == wakeFd) {
                    // Reading resets the counter; otherwise the descriptor would stay readable and
                    // the loop would spin.
                    uint64_t count = 0;
                    [[maybe_unused]] const auto r = ::read(wakeFd, &count, sizeof count);
                } else if (draining.count(fd)) {
                    Drain(fd);
                } else {
                    // Descriptors in neither special role land here. An earlier event of the same
                    // batch may already have closed this one, in which case OnReadable finds no
                    // entry and returns.
                    OnReadable(fd);
                }
            }
            now = SteadyMilliseconds();
            // Comes after the events, so a request whose last bytes are in this batch is
            // dispatched before its deadline is checked. The time is read again because the batch
            // itself took some.
            Expire(now);
            if (refusals) {
                refusals->Flush();
            }
            // A burst of large requests leaves freed memory with the allocator: give it back once the
            // burst is over.
            if (grown && connections.size() < 16 && now - trimmedAt >= 1000) {
                ::malloc_trim(0);
                grown = false;
                trimmedAt = now;
            }
        }
    }

    void AcceptAll() {
        // The accept queue at its bound means connections are being dropped by the kernel.
        tcp_info info{};
        // For a listening socket Linux reports the current accept queue in tcpi_unacked and its
        // bound in tcpi_sacked.
        socklen_t length = sizeof info;
        if (::getsockopt(listenFd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && info.tcpi_sacked > 0 &&
            info.tcpi_unacked >= info.tcpi_sacked) {
            Refuse("listen queue full", 503);
        }
        // The bound on rounds lets the loop get back to requests already being read during a flood
        // of new connections.
        for (int accepted = 0; accepted < 1024; ++accepted) {
            sockaddr_in addr{};
            socklen_t size = sizeof addr;
            const int fd =
                ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // The client gave up before it was accepted, or a signal came in; the queue may
                // hold more, so go on.
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                if ((errno == EMFILE || errno == ENFILE) && !all.empty()) {
                    // Out of descriptors: closing the oldest waiting connection frees one, and the
                    // accept is tried again.
                    Close(all.front(), "too many connections", 0);
                    continue;
                }
                return;
            }
            Admit(fd, addr);
        }
    }

    void Admit(int fd, const sockaddr_in& addr) {
        const uint32_t address = ntohl(addr.sin_addr.s_addr);
        auto& mine = byAddress[address];
        // The floor of 1 also keeps front() off an empty list when the limit is 0 or negative. At
        // a limit of 8, the ninth connection pushes out the oldest of the eight.
        if (static_cast<int>(mine.size()) >= std::max(limits.maxConnectionsPerAddress, 1)) {
            Close(mine.front(), "too many connections from one address", 0);
        }
        // Checked after the per-address limit, since a connection closed there has already made
        // room here too.
        if (static_cast<int>(all.size()) >= std::max(limits.maxConnections, 1)) {
            Close(all.front(), "too many connections", 0);
        }
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, ip, sizeof ip);
        Connection& c = connections[fd];
        c.address = address;
        c.ip = ip;
        c.port = ntohs(addr.sin_port);
        c.deadline =
            SteadyMilliseconds() + static_cast<int64_t>(std::max(limits.headerTimeoutSeconds, 1)) * 1000;
        c.inAll = all.insert(all.end(), fd);
        // Looked up again because mine may be gone: with a limit of 1, the Close above empties
        // this address's list and Forget erases it from the map.
        auto& list = byAddress[address];
        c.inAddress = list.insert(list.end(), fd);
        if (!Watch(fd)) {
            // No reason and status 0: the socket is closed without a reply and no refusal is
            // counted.
            Close(fd, nullptr, 0);
        }
        // Run trims only once fewer than 16 connections remain, so a count hovering around 64 does
        // not set off repeated trims.
        if (connections.size() > 64) {
            grown = true;
        }
    }

    // Forgets a connection still sending its request; with a status, answers it first.
    void Close(int fd, const char* reason, int status) {
        const auto it = connections.find(fd);
        if (it == connections.end()) {
            return;
        }
        // Must come before the erase, as it uses the list iterators stored in the Connection.
        Forget(fd, it->second);
        connections.erase(it);
        if (reason) {
            // Status 0 means the client gets no reply, but the refusal is still logged, under 503.
            Refuse(reason, status == 0 ? 503 : status);
        }
        Answer(fd, status);
    }

    // Answers with a bare status (0: none) and reads what the client still sends for a moment, so
    // that it sees the answer before the connection closes.
    void Answer(int fd, int status) {
        if (status == 0) {
            ::close(fd);
            return;
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // Sent once with no retry: the reply is a few dozen bytes, and the gate thread must not
        // wait for a client.
        [[maybe_unused]] const auto sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        // At most 256 sockets linger. Past that, or if epoll refuses the socket, it is closed at
        // once, and the client may then miss the reply, because closing with unread input can
        // reset the connection.
        if (draining.size() >= 256 || !Watch(fd)) {
            ::close(fd);
            return;
        }
        draining[fd] = SteadyMilliseconds() + 1000;
    }

    // Takes the socket out of both lists and out of epoll but leaves it open, so the caller can
    // answer it or hand it on. The caller also erases the map entry.
    void Forget(int fd, Connection& c) {
        all.erase(c.inAll);
        auto mine = byAddress.find(c.address);
        mine->second.erase(c.inAddress);
        // Empty lists are dropped so that the map does not grow with each address ever seen.
        if (mine->second.empty()) {
            byAddress.erase(mine);
        }
        ::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
    }

    // Throws away what the client still sends. Having read the socket empty, it returns and waits
    // for more; on end of input, an error or 64 full reads (1 MiB) it closes the socket.
    void Drain(int fd) {
        char sink[16384];
        for (int i = 0; i < 64; ++i) {
            const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
            if (n > 0) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            }
            break;
        }
        draining.erase(fd);
        ::close(fd);
    }

    void Expire(int64_t now) {
        // Oldest first means the loop can stop at the first deadline still ahead. Each Close
        // removes the front entry, so the loop moves on.
        while (!all.empty() && connections[all.front()].deadline <= now) {
            Close(all.front(), "request not sent in time", 408);
        }
        for (auto it = draining.begin(); it != draining.end();) {
            if (it->second <= now || stopping) {
                ::close(it->first);
                it = draining.erase(it);
            } else {
                ++it;
            }
        }
    }

    void OnReadable(int fd) {
        const auto it = connections.find(fd);
        if (it == connections.end()) {
            return;
        }
        Connection& c = it->second;
        char buffer[16384];
        // The size is checked before each read, so the buffer can pass the cap by up to one read
        // of 16384 bytes. That lets JudgeRequest see that a request is over the limit.
        while (c.data.size() <= ReadCap()) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.data.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            // The client left before its request was whole.
            Close(fd, nullptr, 0);
            return;
        }
        // Status 0 means the request is not whole yet, 200 that it can be dispatched, and anything
        // else is the refusal to send.
        const RequestVerdict verdict = JudgeRequest(c.data, limits);
        if (verdict.status == 0) {
            // JudgeRequest runs again after each arrival, so the flag keeps the interim reply from
            // being sent twice.
            if (verdict.goOn && !c.continued) {
                static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const auto sent =
                    ::send(fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
                c.continued = true;
            }
            return;
        }
        if (verdict.status != 200) {
            Close(fd, verdict.reason, verdict.status);
            return;
        }
        Dispatch(fd);
    }

    // The descriptor must be in connections, as it is when OnReadable calls: the lookup is not
    // checked.
    void Dispatch(int fd) {
        const auto it = connections.find(fd);
        Connection c = std::move(it->second);
        // The socket leaves epoll before a worker gets it, so the gate no longer reads from it or
        // expires it.
        Forget(fd, c);
        connections.erase(it);
        // A queue this long would only answer after the client gave up: say so now.
        if (busy >= std::max(limits.threads, 1) * 64) {
            Refuse("server busy", 503);
            Answer(fd, 503);
            return;
        }
        // Counted before the enqueue, so the worker's decrement cannot come first. With 4 threads,
        // 256 requests may be queued or running, and the next one gets 503.
        ++busy;
        workers->enqueue(
            [this, fd, data = std::move(c.data), ip = std::move(c.ip), remote = c.port]() mutable {
                {
                    // The inner block ends the stream's life before the descriptor is closed,
                    // after which the number can be reused by a new connection.
                    ReadStream stream(fd, std::move(data), std::move(ip), remote, port,
                                      limits.readTimeoutSeconds);
                    router.Serve(stream);
                }
                ::close(fd);
                --busy;
            });
    }
};

// A page on an allowed origin may call the server from another origin: its requests are answered
// with that origin in Access-Control-Allow-Origin, and the browser's preflight (OPTIONS) with the
// methods and headers the game's requests use. Any other origin gets no CORS header, so the browser
// keeps its page from reading the reply; a request without Origin (same origin, a program) is as before.
void AnswerCrossOrigin(Router& router, const std::vector<std::string>& allowed) {
    // No handlers are installed at all, so OPTIONS requests go through normal routing.
    if (allowed.empty()) {
        return;
    }
    // Captures the list by value, since the handlers outlive the caller's reference. Origins are
    // compared as whole strings, so scheme, host and port must match exactly.
    const auto allowedOrigin = [allowed](const httplib::Request& req) -> std::string {
        const std::string origin = req.get_header_value("Origin");
        return std::find(allowed.begin(), allowed.end(), origin) != allowed.end() ? origin : "";
    };
    router.set_pre_routing_handler([allowedOrigin](const httplib::Request& req, httplib::Response& res) {
        // Unhandled sends other methods on to the normal routes.
        if (req.method != "OPTIONS") {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        const std::string origin = allowedOrigin(req);
        if (origin.empty()) {
            res.status = 403;
            return httplib::Server::HandlerResponse::Handled;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Origin", origin);
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        // The browser may reuse the preflight's answer for 600 seconds before asking again.
        res.set_header("Access-Control-Max-Age", "600");
        res.set_header("Vary", "Origin");
        return httplib::Server::HandlerResponse::Handled;
    });
    router.set_post_routing_handler([allowedOrigin](const httplib::Request& req, httplib::Response& res) {
        if (const std::string origin = allowedOrigin(req); !origin.empty()) {
            res.set_header("Access-Control-Allow-Origin", origin);
            // The reply differs by origin, so a shared cache must not hand one origin's copy to
            // another.
            res.set_header("Vary", "Origin");
        }
    });
}

HttpListener::HttpListener() = default;

HttpListener::~HttpListener() {
    Stop();
}

bool HttpListener::Start(int port, const std::string& name, const Limits& limits, RefusalLog* refusals) {
    // Already running: the call succeeds, but its port and limits are ignored until Stop has been
    // called.
    if (thread_.joinable()) {
        return true;
    }
    server.set_payload_max_length(limits.maxBodyBytes);
    server.set_exception_handler(
        [name](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            // The exception's text may quote the request: it goes nowhere.
            engine::Log::Error(name + ": internal error path=" + req.path + " status=500");
            res.status = 500;
            // Drops headers the handler set before it threw, which belong to a reply that is not
            // sent.
            res.headers.clear();
            res.set_content("{}", "application/json");
        });
    AnswerCrossOrigin(server, limits.allowOrigins);
    gate_ = std::make_unique<Gate>(server, name, limits, refusals);
    if (!gate_->Open(port)) {
        engine::Log::Error(name + ": cannot listen on 127.0.0.1:" + std::to_string(port));
        // Destroying the gate closes the sockets that Open had already created.
        gate_.reset();
        port_ = 0;
        return false;
    }
    port_ = gate_->port;
    // The pool must exist before the thread starts, as the first Dispatch uses it.
    gate_->workers = std::make_unique<httplib::ThreadPool>(static_cast<size_t>(std::max(limits.threads, 1)));
    thread_ = std::thread([this] { gate_->Run(); });
    engine::Log::Info(name + " listening on http://127.0.0.1:" + std::to_string(port_));
    return true;
}

// A second call, such as the destructor's after an explicit Stop, finds no joinable thread and
// does nothing.
void HttpListener::Stop() {
    if (thread_.joinable()) {
        // Set before the wake-up, so the loop sees it as soon as epoll_wait returns; without the
        // wake-up it could sleep for up to a second more.
        gate_->stopping = true;
        gate_->Wake();
        thread_.join();
        // Waits for requests already queued or running. Nothing new can be enqueued, as the gate
        // thread has ended, and the Gate must outlive the workers' tasks, which hold a pointer to
        // it.
        gate_->workers->shutdown();
        gate_.reset();
    }
}

} // namespace rollway::server
