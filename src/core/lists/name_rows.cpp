#include "lists/name_rows.h"
#include "text/gbk_text.h"

#include "app/baby_profile.h"
#include "db/database.h"

namespace divuza::lists {

// Every column named, and by its table: a table that lacks one fails the query instead of giving
// empty cells (SQLite reads an unknown bare "name" as a text, a qualified one never).
constexpr const char *kColumns = "SELECT g.\"名字\", g.\"汉字拼音\", g.\"汉字五行\", g.\"汉字笔画\", g.\"康熙笔画\", "
                                 "g.\"五格\", g.\"评分\", g.\"模式\", g.\"姓氏\" FROM \"生成名字\" g ";

std::vector<generation::NameCandidate> storedNames(db::Database &db, std::string_view surname, std::string_view mode) {
    const std::string s = text::withoutSpaces(surname);
    std::vector<db::Row> rows =
        mode.empty() ? db.query(std::string(kColumns) + "WHERE g.\"姓氏\" = ? ORDER BY g.\"评分\" DESC, g.\"ID\"", {s})
                     : db.query(std::string(kColumns) +
                                    "WHERE g.\"姓氏\" = ? AND g.\"模式\" = ? ORDER BY g.\"评分\" DESC, g.\"ID\"",
                                {s, std::string(mode)});
    std::vector<generation::NameCandidate> out;
    out.reserve(rows.size());
    for (const db::Row &r : rows) {
        generation::NameCandidate c;
        c.fullName = r.text("名字");
        c.pinyin = r.text("汉字拼音");
        c.elements = r.text("汉字五行");
        c.strokes = r.text("汉字笔画");
        c.kangxiStrokes = r.text("康熙笔画");
        c.grids = r.text("五格");
        c.score = static_cast<int>(std::strtol(r.text("评分").c_str(), nullptr, 10));
        c.mode = r.text("模式");
        c.surname = r.text("姓氏");
        out.push_back(std::move(c));
    }
    return out;
}

NameRow nameRow(int sequence, const generation::NameCandidate &c) {
    return {std::to_string(sequence), c.fullName, c.pinyin, c.elements, c.strokes, c.kangxiStrokes, c.grids,
            std::to_string(c.score)};
}

std::vector<std::string> nameRowTitles(std::string_view gridTitle) {
    return {"序号",
            "名字",
            "汉字拼音",
            "汉字五行",
            "汉字笔画",
            "康熙笔画",
            gridTitle.empty() ? std::string("五格") : std::string(gridTitle),
            "评分"};
}

} // namespace divuza::lists
