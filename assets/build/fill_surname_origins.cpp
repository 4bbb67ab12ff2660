// Table "姓氏起源": one row per surname of 百家姓 in its order (assets/surnames/surnames.tsv, with
// the ancestral seat), the origin texts we wrote for the common surnames (origins.tsv); 内容 is
// the packed GBK fragment.
#include "app/packed_data.h"
#include "fillers.h"
#include "text_source.h"
#include "tools/surname_origin.h"

#include <map>

namespace {

bool fillSurnameOrigins(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> names, texts;
    if (!divuza::mkdb::readGbkTsv(assets / "surnames" / "surnames.tsv", names) ||
        !divuza::mkdb::readGbkTsv(assets / "surnames" / "origins.tsv", texts))
        return false;
    std::map<std::string, std::vector<std::string>> origin;
    for (const auto &t : texts)
        if (t.size() >= 2)
            origin[t[0]] = t;
    int id = 0;
    for (const auto &n : names) {
        if (n.size() < 2)
            continue;
        const std::string &surname = n[1];
        const std::string seat = n.size() > 2 ? n[2] : std::string();
        std::vector<std::string> paragraphs;
        const auto it = origin.find(surname);
        if (it != origin.end())
            paragraphs.push_back(it->second[1]);
        else
            paragraphs.push_back(surname + "姓是《百家姓》收录的姓氏之一。");
        if (!seat.empty())
            paragraphs.push_back("郡望：" + seat + "。");
        if (it != origin.end() && it->second.size() > 2 && !it->second[2].empty())
            paragraphs.push_back("历史名人：" + it->second[2] + "。");
        const std::string packed = divuza::app::pack(divuza::tools::originFragment(surname, paragraphs));
        if (!db.exec("INSERT INTO \"姓氏起源\" (\"ID\", \"姓氏\", \"内容\") VALUES (?, ?, ?)",
                     {++id, surname, divuza::db::Blob{packed}}))
            return false;
    }
    return true;
}

const bool registered = divuza::mkdb::registerFiller("surname_origins", fillSurnameOrigins);

} // namespace
