// Table "N81", the texts of the 81 numbers (after "n81", which writes num and jx):
// yy "（题名）" + the four-phrase verse; as the hint sentence; content the longer reading.
#include "fillers.h"
#include "text_source.h"

namespace {

bool fillN81Texts(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> rows;
    if (!divuza::mkdb::readGbkTsv(assets / "n81" / "n81_texts.tsv", rows))
        return false;
    if (rows.size() != 81) {
        std::cerr << "n81_texts.tsv: expected 81 rows\n";
        return false;
    }
    for (const auto &r : rows) {
        if (r.size() != 5) {
            std::cerr << "n81_texts.tsv: a row without five fields\n";
            return false;
        }
        const std::string yy = "（" + r[1] + "）" + r[2];
        const std::string as = r[3] + "<br>";
        const std::string content = "<b>详解：</b><br>　　" + r[4] + "<br>";
        if (!db.exec("UPDATE \"N81\" SET \"yy\" = ?, \"as\" = ?, \"content\" = ? WHERE \"num\" = ?",
                     {yy, as, content, r[0]}) ||
            db.changes() != 1) {
            std::cerr << "n81_texts.tsv: no row for number " << r[0] << "\n";
            return false;
        }
    }
    return true;
}

const bool registered = divuza::mkdb::registerFiller("n81_texts", fillN81Texts);

} // namespace
