#include "lists/name_rows.h"
#include "text/gbk_text.h"

#include "app/baby_profile.h"
#include "db/database.h"

#include <algorithm>

namespace divuza::lists {

namespace {

// Every column named, and by its table: a table that lacks one fails the query instead of giving
// empty cells (SQLite reads an unknown bare "name" as a text, a qualified one never).
constexpr const char *kColumns = "SELECT g.\"名字\", g.\"汉字拼音\", g.\"汉字五行\", g.\"汉字笔画\", g.\"康熙笔画\", "
                                 "g.\"五格\", g.\"评分\", g.\"模式\", g.\"姓氏\" FROM \"生成名字\" g ";

/// The WHERE clause of a selection (the index "生成名字_姓氏_评分" serves it and its order) and its parameters.
std::string whereClause(const StoredNameSelection &s, std::vector<db::Param> &params) {
    std::string sql = "WHERE g.\"姓氏\" = ? ";
    params.emplace_back(text::withoutSpaces(s.surname));
    if (s.scoreAbove) {
        sql += "AND g.\"评分\" > ? ";
        params.emplace_back(*s.scoreAbove);
    }
    if (!s.mode.empty()) {
        sql += "AND g.\"模式\" = ? ";
        params.emplace_back(s.mode);
    }
    if (!s.modeContaining.empty()) {
        sql += "AND g.\"模式\" LIKE ? ";
        params.emplace_back("%" + s.modeContaining + "%");
    }
    return sql;
}

constexpr const char *kOrder = "ORDER BY g.\"评分\" DESC, g.\"ID\"";

generation::NameCandidate candidateOf(db::Row &r) {
    generation::NameCandidate c;
    c.fullName = r.take(0);
    c.pinyin = r.take(1);
    c.elements = r.take(2);
    c.strokes = r.take(3);
    c.kangxiStrokes = r.take(4);
    c.grids = r.take(5);
    c.score = static_cast<int>(r.integer(6));
    c.mode = r.take(7);
    c.surname = r.take(8);
    return c;
}

} // namespace

bool forEachStoredName(db::Database &db, const StoredNameSelection &selection,
                       const std::function<bool(generation::NameCandidate &row)> &f) {
    std::vector<db::Param> params;
    const std::string sql = kColumns + whereClause(selection, params) + kOrder;
    return db.each(sql, params, [&](db::Row &r) {
        generation::NameCandidate c = candidateOf(r);
        return f(c);
    });
}

std::vector<generation::NameCandidate> storedNamesPage(db::Database &db, const StoredNameSelection &selection,
                                                       int64_t offset, int64_t limit) {
    std::vector<db::Param> params;
    const std::string sql = kColumns + whereClause(selection, params) + kOrder + " LIMIT ? OFFSET ?";
    params.emplace_back(limit);
    params.emplace_back(offset);
    std::vector<generation::NameCandidate> out;
    out.reserve(static_cast<size_t>(std::max<int64_t>(limit, 0)));
    db.each(sql, params, [&](db::Row &r) {
        out.push_back(candidateOf(r));
        return true;
    });
    return out;
}

std::optional<int64_t> storedNameCount(db::Database &db, const StoredNameSelection &selection) {
    std::vector<db::Param> params;
    const std::string sql = "SELECT count(*) FROM \"生成名字\" g " + whereClause(selection, params);
    std::optional<int64_t> count;
    db.each(sql, params, [&](db::Row &r) {
        count = r.integer(0);
        return false;
    });
    return count;
}

std::vector<generation::NameCandidate> storedNames(db::Database &db, std::string_view surname, std::string_view mode) {
    std::vector<generation::NameCandidate> out;
    forEachStoredName(db, {std::string(surname), std::string(mode), {}, {}}, [&](generation::NameCandidate &c) {
        out.push_back(std::move(c));
        return true;
    });
    if (db.lastStatementFailed())
        out.clear();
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
