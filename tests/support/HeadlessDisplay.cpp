#include "support/HeadlessDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

namespace {
std::string FindXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/Xvfb";
        if (access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}
} // namespace

HeadlessDisplay::HeadlessDisplay() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        available_ = true;
        return;
    }
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        reason_ = "no DISPLAY and no Xvfb installed";
        return;
    }
    // A display number of our own: tests run as parallel processes, so the server picks the first
    // free number itself and writes it back on a pipe (-displayfd). Choosing a number here and
    // spawning after could lose a race to another test's server, and then wait on that server's
    // socket and draw on its display until it stops.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        reason_ = "no pipe for Xvfb's display number";
        return;
    }
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {xvfb,        "-displayfd", std::to_string(pipeFds[1]),
                                     "-screen",   "0",          "640x480x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&server_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        server_ = -1;
        reason_ = "Xvfb could not be started";
        return;
    }
    // The number comes once the server listens; a server that exits closes the pipe first.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(pipeFds[0]);
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
        setenv("DISPLAY", (":" + number).c_str(), 1);
        available_ = true;
        return;
    }
    reason_ = "Xvfb did not come up";
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
    server_ = -1;
}

HeadlessDisplay::~HeadlessDisplay() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        int status = 0;
        // Reaps the server so that no zombie remains.
        waitpid(server_, &status, 0);
        unsetenv("DISPLAY");
    }
}

} // namespace test
