// Table "诗词": classical poems, from assets/poems/poems.tsv (made by make_poems.py).
#include "fillers.h"
#include "text_source.h"

namespace {

bool fillPoems(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> rows;
    if (!divuza::mkdb::readGbkTsv(assets / "poems" / "poems.tsv", rows))
        return false;
    for (const auto &r : rows) {
        if (r.size() != 5) {
            std::cerr << "poems.tsv: a row without five fields\n";
            return false;
        }
        if (!db.exec("INSERT INTO \"诗词\" (\"ID\", \"朝代\", \"诗人\", \"诗名\", \"诗句\") VALUES (?, ?, ?, ?, ?)",
                     {std::stoi(r[0]), r[1], r[2], r[3], r[4]}))
            return false;
    }
    return true;
}

const bool registered = divuza::mkdb::registerFiller("poems", fillPoems);

} // namespace
