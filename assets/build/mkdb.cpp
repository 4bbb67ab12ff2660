// Builds the shipped application database from the sources under assets/ and packs it.
// Usage: divuza-mkdb ASSETS_DIR OUT.db OUT.pack
#include "app/packed_data.h"
#include "db/schema.h"
#include "fillers.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using divuza::db::Database;

namespace divuza::mkdb {
namespace {
std::map<std::string, Filler> &fillers() {
    static std::map<std::string, Filler> f;
    return f;
}
} // namespace

bool registerFiller(const std::string &name, Filler fill) {
    fillers()[name] = fill;
    return true;
}

} // namespace divuza::mkdb

int main(int argc, char **argv) {
    if (argc != 4) {
        std::cerr << "usage: divuza-mkdb ASSETS_DIR OUT.db OUT.pack\n";
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    fs::remove(out, ec);
    auto db = Database::open(out);
    if (!db) {
        std::cerr << "cannot create " << out << "\n";
        return 1;
    }
    {
        Database::Transaction tx(*db);
        if (!divuza::db::createSchema(*db)) {
            std::cerr << "schema: " << db->lastError() << "\n";
            return 1;
        }
        for (const auto &[name, fill] : divuza::mkdb::fillers())
            if (!fill(*db, assets)) {
                std::cerr << "filling " << name << " failed: " << db->lastError() << "\n";
                return 1;
            }
        if (!divuza::db::setDataVersion(*db, divuza::db::kShippedDataVersion) || !tx.commit()) {
            std::cerr << "commit: " << db->lastError() << "\n";
            return 1;
        }
    }
    // One self-contained file: no WAL beside it.
    db->script("PRAGMA journal_mode=DELETE; VACUUM;");
    db.reset();
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::ofstream packed(argv[3], std::ios::binary | std::ios::trunc);
    const std::string p = divuza::app::pack(bytes.str());
    packed.write(p.data(), static_cast<std::streamsize>(p.size()));
    return packed ? 0 : 1;
}
