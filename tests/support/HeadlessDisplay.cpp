/*
 * Finds or starts an X display and publishes it through the DISPLAY variable. The constructor does
 * all the work and ends either available or with a reason set. server_ holds a process id only
 * while there is a child to stop, and the destructor relies on that to leave a display it did not
 * start alone.
 */
#include "support/HeadlessDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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
// Appending (not operator+) keeps GCC 12's false -Wrestrict warning quiet in release builds.
std::string WithNumber(const char* text, int number, const char* tail = "") {
    std::string s(text);
    s += std::to_string(number);
    s += tail;
    return s;
}
} // namespace

HeadlessDisplay::HeadlessDisplay() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset. On this path server_ stays -1, so the destructor does
    // nothing.
    if (display != nullptr && *display != '\0') {
        available_ = true;
        return;
    }
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        reason_ = "no DISPLAY and no Xvfb installed";
        return;
    }
    // A display number of our own: tests run as parallel processes.
    int number = 200 + static_cast<int>(getpid() % 5000);
    // Process 12345 starts at 200 + 2345 = 2545 and moves up past numbers whose lock file exists,
    // by 50 at most. Another process can still take the number before Xvfb does; the wait below
    // then sees the server exit.
    for (int tries = 0; tries < 50 && std::filesystem::exists(WithNumber("/tmp/.X", number, "-lock"));
         ++tries) {
        ++number;
    }
    const std::string name = WithNumber(":", number);
    std::vector<std::string> args = {xvfb,         name,        "-screen", "0",
                                     "640x480x24", "-nolisten", "tcp",     "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn. The list
    // has to end with a null pointer.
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
    if (rc != 0) {
        server_ = -1;
        reason_ = "Xvfb could not be started";
        return;
    }
    // Wait for its socket; a server that exits (display taken, no permission) ends the wait.
    const std::string socket = WithNumber("/tmp/.X11-unix/X", number);
    // Waits up to 200 × 25 ms = 5 seconds. DISPLAY is set only once the socket exists.
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(socket)) {
            setenv("DISPLAY", name.c_str(), 1);
            available_ = true;
            return;
        }
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // The child has been reaped here, so its id must not be signalled later. After a plain
            // time-out the id is kept and the destructor stops the server.
            server_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    reason_ = "Xvfb did not come up on " + name;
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
