/*
 * Brings up a throwaway PostgreSQL cluster and tears it down again. The constructor works in
 * stages: find the tools, make a folder, run initdb, then start the server on a free port. A stage
 * that fails ends it with running_ false and the reason in problem_. Run carries out every
 * external command and keeps its output for that message. ConnInfo and CreateDatabase use the port
 * chosen at start, so they are of use only once the server runs.
 */
#include "PostgresServer.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Serves as user id and as group id, both for the folder's owner and for the child process.
constexpr uid_t kNobody = 65534;

std::string NewestBin() {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code passed in, an absent folder yields no entries instead of an exception,
    // and the result is an empty string.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb") &&
            std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) {
            found.push_back(entry.path() / "bin");
        }
    }
    if (found.empty()) {
        return {};
    }
    // Versions are numbers: the longest name, then the highest, is the newest.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const auto as = a.parent_path().filename().string();
        const auto bs = b.parent_path().filename().string();
        return as.size() != bs.size() ? as.size() < bs.size() : as < bs;
    });
    return found.back().string();
}

// Binds with port 0, so the kernel picks a free port, and reads back which one it was. The port is
// released on return and another process may take it before the server does; the constructor's
// retries cover that. Returns 0 on failure.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

PostgresServer::PostgresServer() : bin_(NewestBin()) {
    if (bin_.empty()) {
        problem_ = "PostgreSQL is not installed (no /usr/lib/postgresql/<version>/bin/initdb; "
                   "scripts/install-deps installs it)";
        return;
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/rollway-pg-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    // Set only once the folder exists; the destructor takes a non-empty folder_ as its sign to
    // delete.
    folder_ = folder;
    if (getuid() == 0 && chown(folder, kNobody, kNobody) != 0) {
        problem_ = "cannot hand the temporary folder to nobody";
        return;
    }
    if (!Run("initdb", "-D " + folder_ + "/data -U rollway --auth=trust -E UTF8 --no-sync")) {
        return;
    }
    // Each attempt picks a new port, since the last one may have been taken in the meantime. With
    // -w, pg_ctl returns only when the server is ready or 60 seconds have passed, so success means
    // that it accepts connections.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = FreePort();
        running_ = Run("pg_ctl", "-D " + folder_ + "/data -l " + folder_ +
                                     "/server.log -w -t 60 -o \"-c "
                                     "listen_addresses=127.0.0.1 -p " +
                                     std::to_string(port_) + " -k " + folder_ +
                                     " -c fsync=off -c max_connections=200\" start");
    }
    if (!running_) {
        // Added after the text that Run stored, because the cause of a failed start is often only
        // in the server's own log.
        problem_ += ReadAll(folder_ + "/server.log");
    }
}

PostgresServer::~PostgresServer() {
    if (running_) {
        // Must come before the folder is removed. Immediate mode skips the clean shutdown, which
        // is fine for data about to be deleted.
        Run("pg_ctl", "-D " + folder_ + "/data -m immediate -w stop");
    }
    if (!folder_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
}

bool PostgresServer::Run(const std::string& program, const std::string& args) {
    const std::string log = folder_ + "/" + program + ".out";
    const pid_t pid = fork();
    if (pid == 0) {
        // The order is fixed: groups and group id go first, because after setuid the process no
        // longer has the right to change them.
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        // Opened after the change of user, so the file belongs to the user that the program runs
        // as.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // Through the shell for the quoted -o options; every word here is the test's own.
        const std::string command = bin_ + "/" + program + " " + args;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves out the exit handlers and
        // buffered output copied from the parent.
        _exit(127);
    }
    int status = 0;
    // Anything but a normal exit with code 0 is a failure. The message shows the raw wait status,
    // so exit code 127 appears as 32512 (127 * 256).
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem_ = program + " failed (status " + std::to_string(status) + "): " + ReadAll(log);
        return false;
    }
    return true;
}

std::string PostgresServer::ConnInfo(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=rollway dbname=" + database;
}

bool PostgresServer::CreateDatabase(const std::string& name) {
    // A database can only be created over a connection to an existing one; initdb always makes
    // "postgres".
    PGconn* conn = PQconnectdb(ConnInfo("postgres").c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        // The name is the test's own.
        PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) {
            // Copied into the string before PQclear frees the message.
            problem_ = PQresultErrorMessage(r);
        }
        PQclear(r);
    } else {
        problem_ = PQerrorMessage(conn);
    }
    // Needed after a failed connection too, since libpq still allocates the object.
    PQfinish(conn);
    return ok;
}

PostgresServer& PostgresServer::Shared() {
    // Built on the first call and destroyed at program exit, which stops the server and deletes
    // its folder.
    static PostgresServer server;
    return server;
}

} // namespace testsupport
