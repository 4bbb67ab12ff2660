// Table "诗集": the collection each poem of "诗词" was taken from, from assets/poems/books.tsv.
#include "fillers.h"
#include "text_source.h"

namespace {

bool fillPoemBooks(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> rows;
    if (!divuza::mkdb::readGbkTsv(assets / "poems" / "books.tsv", rows))
        return false;
    for (const auto &r : rows) {
        if (r.size() != 2) {
            std::cerr << "books.tsv: a row without two fields\n";
            return false;
        }
        if (!db.exec("INSERT INTO \"诗集\" (\"ID\", \"书名\") VALUES (?, ?)", {std::stoi(r[0]), r[1]}))
            return false;
    }
    return true;
}

const bool registered = divuza::mkdb::registerFiller("poem_books", fillPoemBooks);

} // namespace
