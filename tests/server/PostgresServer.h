#pragma once
// A PostgreSQL server of the test's own, in a temporary folder, on a free port of 127.0.0.1: Debian's
// initdb and pg_ctl (under /usr/lib/postgresql/<version>/bin). PostgreSQL refuses to run as root, so
// a root test runs both as the unprivileged user "nobody". Stopped and removed at the end.

#include <string>

namespace testsupport {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool installed() const { return !bin_.empty(); }
    bool running() const { return running_; }
    // Why it is not running (not installed, or what failed, with the server's log).
    const std::string& problem() const { return problem_; }

    // A libpq connection string for the database.
    std::string ConnInfo(const std::string& database) const;
    // A new, empty database. False with problem() set when it cannot be made.
    bool CreateDatabase(const std::string& name);

    // One server for the whole test program, started on first use.
    static PostgresServer& Shared();

private:
    bool Run(const std::string& program, const std::string& args);

    std::string bin_;
    std::string folder_;
    int port_ = 0;
    bool running_ = false;
    std::string problem_;
};

} // namespace testsupport
