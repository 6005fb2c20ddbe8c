#pragma once
// rollway-server as its own process, on free ports of 127.0.0.1, for the tests that kill it or run
// two of them on one database.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ServerProcess {
public:
    // `sets` are key=value settings (each passed as --set). Waits (bounded) until both servers listen.
    explicit ServerProcess(const std::vector<std::string>& sets);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return gamePort_ > 0 && webPort_ > 0; }
    int gamePort() const { return gamePort_; }
    int webPort() const { return webPort_; }
    // What the process wrote to stderr until both servers listened.
    const std::string& startLog() const { return log_; }

    // SIGKILL: nothing is flushed or closed on the way out.
    void Kill();

private:
    pid_t pid_ = -1;
    int gamePort_ = 0;
    int webPort_ = 0;
    std::string log_;
    std::string logFile_;
};

} // namespace testsupport
