/*
 * Runs rollway-server as a child process and learns its two ports from what it logs. The
 * constructor has the child's stderr written to a file and rereads that file until both ports are
 * known, the child has ended or 30 seconds are over. Kill and the destructor share pid_, where -1
 * means there is no child left to signal or reap.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// 0 means not logged yet, which keeps running() false. atoi stops at the first character that is
// no digit.
int PortAfter(const std::string& log, const std::string& prefix) {
    const size_t at = log.find(prefix);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + prefix.size());
}

} // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& sets) {
    // Beside the test binary's folder: <build>/tests/server_tests, <build>/server/rollway-server.
    const std::string binary = (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                                "server" / "rollway-server")
                                   .string();
    std::vector<std::string> args = {binary, "--set", "server.gamePort=0", "--set", "server.webPort=0"};
    for (const auto& set : sets) {
        args.push_back("--set");
        args.push_back(set);
    }
    static int count = 0;
    // The process id keeps parallel test programs apart, the counter several servers within one.
    logFile_ = (std::filesystem::temp_directory_path() /
                ("rollway-server-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".log"))
                   .string();
    pid_ = fork();
    if (pid_ == 0) {
        const int log = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffers inherited from
        // the test; the parent then logs status 32512, which is 127 * 256.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(logFile_);
        std::ostringstream text;
        text << in.rdbuf();
        log_ = text.str();
        gamePort_ = PortAfter(log_, "game server listening on http://127.0.0.1:");
        webPort_ = PortAfter(log_, "web account server listening on http://127.0.0.1:");
        if (running()) {
            break;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            log_ += "[rollway-server ended before it listened: status " + std::to_string(status) + "]";
            // Already reaped, so the destructor must not signal this id, which the system may
            // reuse.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // With an error_code, remove reports failure without throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove(logFile_, error);
}

void ServerProcess::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace testsupport
