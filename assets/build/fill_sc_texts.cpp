// Table "SC", the report texts of the 125 configurations (after "sc", which writes title and
// jx): from assets/sc/sc_texts.tsv (made by make_sc_texts.py). "{jx}" in the analysis becomes
// the configuration's class; a configuration without a row yet gets one.
#include "fillers.h"
#include "text_source.h"

namespace {

void replaceAll(std::string &s, const std::string &from, const std::string &to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

bool fillScTexts(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> rows;
    if (!divuza::mkdb::readGbkTsv(assets / "sc" / "sc_texts.tsv", rows))
        return false;
    if (rows.size() != 125) {
        std::cerr << "sc_texts.tsv: expected 125 rows\n";
        return false;
    }
    for (auto r : rows) {
        if (r.size() != 10) {
            std::cerr << "sc_texts.tsv: a row without ten fields\n";
            return false;
        }
        const auto existing = db.queryOne("SELECT \"jx\" FROM \"SC\" WHERE \"title\" = ?", {r[0]});
        const std::string jx = existing ? existing->text(0) : std::string();
        if (jx.empty())
            replaceAll(r[2], "此配置在三才中属{jx}。", "");
        else
            replaceAll(r[2], "{jx}", jx);
        const std::vector<divuza::db::Param> values(r.begin() + 1, r.end());
        std::vector<divuza::db::Param> update = values;
        update.emplace_back(r[0]);
        bool ok;
        if (existing) {
            ok = db.exec("UPDATE \"SC\" SET \"yy\" = ?, \"content\" = ?, \"jcy\" = ?, \"jx1\" = ?, \"cgy\" = ?, "
                         "\"jx2\" = ?, \"rjgx\" = ?, \"jx3\" = ?, \"xg\" = ? WHERE \"title\" = ?",
                         update);
        } else {
            std::vector<divuza::db::Param> insert{r[0]};
            insert.insert(insert.end(), values.begin(), values.end());
            ok = db.exec("INSERT INTO \"SC\" (\"title\", \"yy\", \"content\", \"jcy\", \"jx1\", \"cgy\", \"jx2\", "
                         "\"rjgx\", \"jx3\", \"xg\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         insert);
        }
        if (!ok)
            return false;
    }
    return true;
}

const bool registered = divuza::mkdb::registerFiller("sc_texts", fillScTexts);

} // namespace
