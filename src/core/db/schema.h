#pragma once
// The application database: its tables, the data version of the shipped reference tables,
// and the refresh of those tables when a newer program meets an older file.
#include "db/database.h"

#include <filesystem>
#include <string_view>

namespace divuza::db {

/// Data version of the reference tables this program ships (kept in PRAGMA user_version).
inline constexpr int kShippedDataVersion = DIVUZA_DATA_VERSION;

/// Creates the eight tables and their indexes in an empty database.
bool createSchema(Database &db);

/// Adds the indexes of later versions to a database written by an older one (a no-op when present).
/// False when the database refused (busy, read-only, full).
bool ensureIndexes(Database &db);

/// PRAGMA user_version of the open database.
int dataVersion(Database &db);
bool setDataVersion(Database &db, int version);

/// Replaces the reference tables (字典, 诗词, N81, SC, 姓氏起源) of `db` by those of the database
/// file `shipped`, in one transaction; the user's tables are not touched. Sets the data version.
bool replaceReferenceTables(Database &db, const std::filesystem::path &shipped, int version);

} // namespace divuza::db
