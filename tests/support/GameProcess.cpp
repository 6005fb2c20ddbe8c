/*
 * Runs the built game in a child process under a wall-clock limit and returns its exit status and
 * output. RunGame locates the binary from the test's own place in the build tree, adds closed
 * server addresses for settings the caller left out, and reads the child's log file back once the
 * child has ended. JourneyArgs passes its list through WithAssets, so the result can go straight
 * to RunGame.
 */
#include "GameProcess.h"

#include "ClosedServers.h"

#include <algorithm>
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

// ROLLWAY_TEST_BIN wins if set. Otherwise a test at /b/tests/net_tests gives /b after two parent
// steps, and RunGame starts /b/src/rollway.
std::string BuildFolder() {
    if (const char* bin = std::getenv("ROLLWAY_TEST_BIN")) {
        return bin;
    }
    // <build>/tests/<folder>_tests
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

} // namespace

std::string JourneyFolder() {
    const char* assets = std::getenv("ROLLWAY_ASSETS");
    // Assets at /game/assets lead to /game/tests/journey; without the variable, the test has to
    // run from the folder that holds tests.
    const std::filesystem::path root =
        assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
    return (root / "tests" / "journey").string();
}

std::vector<std::string> JourneyArgs(const std::string& script, const std::string& dataDir, int gamePort,
                                     int webPort) {
    const std::string game = "http://127.0.0.1:" + std::to_string(gamePort);
    const std::string web = "http://127.0.0.1:" + std::to_string(webPort);
    std::vector<std::string> args = {"--headless", "--autopilot", "--seed",        "7",
                                     "--data",     dataDir,       "--play-script", script};
    // These are the same keys as in ClosedServerSettings, so RunGame adds no closed address to a
    // journey.
    for (const std::string& set :
         {"gameServer.ipPort=" + game, "webAccount.url=" + web, "webAccount.testUrl=" + web}) {
        args.push_back("--set");
        args.push_back(set);
    }
    return WithAssets(std::move(args));
}

std::vector<std::string> WithAssets(std::vector<std::string> args) {
    if (const char* assets = std::getenv("ROLLWAY_ASSETS")) {
        args.push_back("--assets");
        args.push_back(assets);
    }
    return args;
}

GameRun RunGame(const std::vector<std::string>& args, int timeoutSeconds,
                const std::vector<std::string>& environment) {
    GameRun run;
    const std::string binary = BuildFolder() + "/src/rollway";
    // With the process id, the counter keeps log names apart between parallel tests and between
    // runs in one test.
    static int count = 0;
    const std::string logFile =
        (std::filesystem::temp_directory_path() /
         ("rollway-game-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".log"))
            .string();
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), args.begin(), args.end());
    // A run that names no servers of its own gets closed ones, never the default ports.
    for (const auto& [key, url] : ClosedServerSettings()) {
        // True if an argument starts with the key and its equals sign.
        const bool named = std::any_of(args.begin(), args.end(),
                                       [&](const std::string& a) { return a.rfind(key + "=", 0) == 0; });
        if (!named) {
            argv.push_back("--set");
            argv.push_back(key + "=" + url);
        }
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDERR_FILENO);
        dup2(log, STDOUT_FILENO);
        for (const std::string& variable : environment) {
            // Splits at the first equals sign, so A=b=c sets A to "b=c"; an entry without one is
            // skipped. Only the child's environment changes.
            const size_t equals = variable.find('=');
            if (equals != std::string::npos) {
                setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
            }
        }
        std::vector<char*> raw;
        for (auto& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        execv(binary.c_str(), raw.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test, and the run reports status 127.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns at once while the child runs, which lets the loop check the deadline.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // A child ended by a signal has no exit status and gives -1.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie stays behind; run.status keeps its -1.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(logFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    std::error_code error;
    std::filesystem::remove(logFile, error);
    return run;
}

} // namespace testsupport
