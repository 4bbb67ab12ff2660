#include "tools/poem_query.h"

namespace divuza::tools {
namespace {

std::vector<std::string> column(const std::vector<db::Row> &rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.push_back(r.text(0));
    return out;
}

// LIKE with our own escape character, so that % and _ in a name match themselves.
std::string likeEscaped(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '%' || c == '_' || c == '!')
            out += '!';
        out += c;
    }
    return out;
}

Poem toPoem(const db::Row &r) {
    return {r.text(0), r.text(1), r.text(2), r.text(3)};
}

} // namespace

std::vector<std::string> poetsOf(db::Database &db, const std::string &dynasty) {
    if (dynasty == "全部")
        return column(db.query("SELECT \"诗人\" FROM \"诗词\" GROUP BY \"诗人\" ORDER BY MIN(rowid)"));
    auto rows =
        db.query("SELECT \"诗人\" FROM \"诗词\" WHERE \"朝代\" = ? GROUP BY \"诗人\" ORDER BY MIN(rowid)", {dynasty});
    if (rows.empty())
        rows = db.query(
            "SELECT \"诗人\" FROM \"诗词\" WHERE \"朝代\" LIKE ? ESCAPE '!' GROUP BY \"诗人\" ORDER BY MIN(rowid)",
            {"%" + likeEscaped(dynasty) + "%"});
    return column(rows);
}

std::vector<std::string> titlesOf(db::Database &db, const std::string &poet) {
    auto rows =
        db.query("SELECT \"诗名\" FROM \"诗词\" WHERE \"诗人\" = ? GROUP BY \"诗名\" ORDER BY MIN(rowid)", {poet});
    if (rows.empty())
        rows = db.query(
            "SELECT \"诗名\" FROM \"诗词\" WHERE \"诗人\" LIKE ? ESCAPE '!' GROUP BY \"诗名\" ORDER BY MIN(rowid)",
            {"%" + likeEscaped(poet) + "%"});
    return column(rows);
}

std::optional<Poem> poemOf(db::Database &db, const std::string &poet, const std::string &title) {
    const char *select = "SELECT \"朝代\", \"诗人\", \"诗名\", \"诗句\" FROM \"诗词\" WHERE ";
    std::optional<db::Row> row;
    if (!poet.empty())
        row = db.queryOne(std::string(select) + "\"诗名\" = ? AND \"诗人\" = ? ORDER BY rowid", {title, poet});
    if (!row)
        row = db.queryOne(std::string(select) + "\"诗名\" = ? ORDER BY rowid", {title});
    if (!row)
        row = db.queryOne(std::string(select) +
                              "\"诗名\" LIKE ? ESCAPE '!' AND \"诗人\" LIKE ? ESCAPE '!' ORDER BY rowid",
                          {likeEscaped(title) + "%", "%" + likeEscaped(poet) + "%"});
    if (!row)
        return std::nullopt;
    return toPoem(*row);
}

} // namespace divuza::tools
