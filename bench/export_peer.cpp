// The yardstick of the spreadsheet export: libxlsxwriter's own constant-memory mode writing the
// same rows of the same query straight from SQLite, with nothing of ours in between.
//     export_peer DATABASE SURNAME OUT.xlsx
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isNumber(const char *s) {
    if (!*s || std::strlen(s) > 9)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: export_peer DATABASE SURNAME OUT.xlsx\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt *st = nullptr;
    const char *sql = "SELECT \"名字\", \"汉字拼音\", \"汉字五行\", \"汉字笔画\", \"康熙笔画\", \"五格\", \"评分\" "
                      "FROM \"生成名字\" WHERE \"姓氏\" = ? ORDER BY \"评分\" DESC, \"ID\"";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_bind_text(st, 1, argv[2], -1, SQLITE_STATIC);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(argv[3], &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const char *titles[] = {"序号", "名字", "汉字拼音", "汉字五行", "汉字笔画", "康熙笔画",
                            "天格", "人格", "地格",     "外格",     "总格",     "评分"};
    for (lxw_col_t c = 0; c < 12; ++c)
        worksheet_write_string(sheet, 0, c, titles[c], nullptr);
    lxw_row_t r = 1;
    std::string field;
    while (sqlite3_step(st) == SQLITE_ROW) {
        lxw_col_t c = 0;
        worksheet_write_number(sheet, r, c++, r, nullptr);
        const auto put = [&](const char *f) {
            if (isNumber(f))
                worksheet_write_number(sheet, r, c, std::atoi(f), nullptr);
            else
                worksheet_write_string(sheet, r, c, f, nullptr);
            ++c;
        };
        for (int i = 0; i < 7; ++i) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            std::string value = text ? text : "";
            if (i == 3 || i == 4) { // the stroke columns show "―" for "-", as ours do
                std::string replaced;
                for (char ch : value)
                    replaced += ch == '-' ? std::string("―") : std::string(1, ch);
                value = replaced;
            }
            if (i == 5) {
                size_t start = 0;
                for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
                    put(value.substr(start, comma - start).c_str());
                put(value.substr(start).c_str());
            } else {
                put(value.c_str());
            }
        }
        ++r;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
