// Builds the shipped application database from the sources under assets/ and packs it.
// Usage: divuza-mkdb OUT.db OUT.pack
#include "app/packed_data.h"
#include "db/schema.h"
#include "numerology/luck.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using divuza::db::Database;

namespace {

bool fillN81(Database &db) {
    for (int n = 1; n <= 81; ++n)
        if (!db.exec("INSERT INTO \"N81\" (\"num\", \"jx\") VALUES (?, ?)",
                     {std::to_string(n), divuza::numerology::gridLuck(n)}))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: divuza-mkdb OUT.db OUT.pack\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::remove(out, ec);
    auto db = Database::open(out);
    if (!db) {
        std::cerr << "cannot create " << out << "\n";
        return 1;
    }
    Database::Transaction tx(*db);
    if (!divuza::db::createSchema(*db) || !fillN81(*db) ||
        !divuza::db::setDataVersion(*db, divuza::db::kShippedDataVersion) || !tx.commit()) {
        std::cerr << "building the database failed: " << db->lastError() << "\n";
        return 1;
    }
    // A single self-contained file: no WAL beside it.
    db->script("PRAGMA journal_mode=DELETE; VACUUM;");
    db.reset();
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::ofstream packed(argv[2], std::ios::binary | std::ios::trunc);
    const std::string p = divuza::app::pack(bytes.str());
    packed.write(p.data(), static_cast<std::streamsize>(p.size()));
    return packed ? 0 : 1;
}
