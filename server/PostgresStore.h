#pragma once
// The PostgreSQL store, for several server processes (on several machines) sharing one database.

#include <memory>
#include <string>

#include "server/ServerStore.h"

namespace rollway::server {

// conninfo: a libpq connection string ("host=db.internal dbname=rollway user=rollway", or a
// postgresql:// URI); a password belongs in ~/.pgpass or PGPASSWORD, not in the string. Creates or
// upgrades the schema. Keeps at most `connections` connections. Nothing when the database cannot be
// reached or upgraded (logged).
std::unique_ptr<ServerStore> OpenPostgresStore(const std::string& conninfo, int connections = 8);

} // namespace rollway::server
