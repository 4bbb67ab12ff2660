// Table "SC": the 125 three-talent configurations with their class, from the same table that the
// score uses (assets/numerology/sancai.tsv). The report texts are filled elsewhere by title.
#include "fillers.h"
#include "numerology/grids.h"

namespace {

bool fillSc(divuza::db::Database &db, const std::filesystem::path &) {
    for (const auto &[title, cls] : divuza::numerology::threeTalentClasses())
        if (!db.exec("INSERT INTO \"SC\" (\"title\", \"jx\") VALUES (?, ?)", {title, cls}))
            return false;
    return true;
}

const bool registered = divuza::mkdb::registerFiller("sc", fillSc);

} // namespace
