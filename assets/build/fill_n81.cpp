// Table "N81": the 81 numbers with their luck class.
#include "fillers.h"
#include "numerology/luck.h"

namespace {

bool fillN81(divuza::db::Database &db, const std::filesystem::path &) {
    for (int n = 1; n <= 81; ++n)
        if (!db.exec("INSERT INTO \"N81\" (\"num\", \"jx\") VALUES (?, ?)",
                     {std::to_string(n), divuza::numerology::gridLuck(n)}))
            return false;
    return true;
}

const bool registered = divuza::mkdb::registerFiller("n81", fillN81);

} // namespace
