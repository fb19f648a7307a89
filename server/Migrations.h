#pragma once

#include "server/SqlConnection.h"

namespace sh::server {

// Brings the schema up to the newest version, recorded in the table schema_version. The same
// migrations run on both backends.
void MigrateSchema(SqlConnection& db);
int SchemaVersion(SqlConnection& db);

}  // namespace sh::server
