#pragma once
// Each shipped table is filled by one function in its own file under assets/build/, which
// registers itself here; divuza-mkdb runs them all (in name order) inside one transaction.
#include "db/database.h"

#include <filesystem>
#include <string>

namespace divuza::mkdb {

/// Fills a table from the sources under `assetsDir`. Returns false (with a message on stderr) on failure.
using Filler = bool (*)(db::Database &db, const std::filesystem::path &assetsDir);

bool registerFiller(const std::string &name, Filler fill);

} // namespace divuza::mkdb
