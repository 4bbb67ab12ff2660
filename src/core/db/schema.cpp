#include "db/schema.h"

namespace divuza::db {
namespace {

constexpr std::string_view kSchema = R"SQL(
CREATE TABLE "生成名字" ("ID" INTEGER PRIMARY KEY, "名字" VARCHAR(50), "汉字拼音" VARCHAR(50),
  "汉字五行" VARCHAR(50), "汉字笔画" VARCHAR(50), "康熙笔画" VARCHAR(50), "五格" VARCHAR(50),
  "评分" INTEGER, "模式" VARCHAR(50), "姓氏" VARCHAR(50));
CREATE INDEX "生成名字_名字" ON "生成名字" ("名字");
CREATE INDEX "生成名字_姓氏_评分" ON "生成名字" ("姓氏", "评分" DESC, "ID");
CREATE INDEX "生成名字_姓氏_模式_评分" ON "生成名字" ("姓氏", "模式", "评分" DESC, "ID");
CREATE TABLE "自选列表" ("ID" INTEGER PRIMARY KEY, "名字" VARCHAR(50), "文件名" VARCHAR(50), "姓氏" VARCHAR(50));
CREATE TABLE "字典" ("id" DOUBLE PRIMARY KEY, "zi" VARCHAR(255), "py" VARCHAR(255), "wubi" VARCHAR(255),
  "bushou" VARCHAR(255), "bihua" DOUBLE, "pinyin" VARCHAR(255), "jijie" TEXT, "xiangjie" TEXT);
CREATE TABLE "诗词" ("ID" INTEGER, "朝代" TEXT, "诗人" TEXT, "诗名" TEXT, "诗句" TEXT);
CREATE TABLE IF NOT EXISTS "诗集" ("ID" INTEGER PRIMARY KEY, "书名" TEXT);
CREATE TABLE "N81" ("num" TEXT, "yy" TEXT, "jx" TEXT, "as" TEXT, "content" TEXT);
CREATE TABLE "SC" ("title" TEXT, "yy" TEXT, "jx" TEXT, "content" TEXT, "jcy" TEXT, "jx1" TEXT,
  "cgy" TEXT, "jx2" TEXT, "rjgx" TEXT, "jx3" TEXT, "xg" TEXT);
CREATE TABLE "姓氏起源" ("姓氏" VARCHAR(50), "内容" BLOB, "ID" INTEGER PRIMARY KEY);
CREATE TABLE "汉字" ("id" INTEGER PRIMARY KEY, "汉字" VARCHAR(50), "姓氏" VARCHAR(50));
)SQL";

constexpr const char *kReferenceTables[] = {"字典", "诗词", "诗集", "N81", "SC", "姓氏起源"};

// Reference tables added after the first release: a database written by an older version lacks them.
constexpr std::string_view kLaterTables = R"SQL(
CREATE TABLE IF NOT EXISTS main."诗集" ("ID" INTEGER PRIMARY KEY, "书名" TEXT);
)SQL";

// Indexes added after the first release, made on open when a file lacks them: the lists read a
// surname's names (of one mode on the mode pages) best score first a page at a time, which
// without them means sorting them all.
constexpr std::string_view kLaterIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS main."生成名字_姓氏_评分" ON "生成名字" ("姓氏", "评分" DESC, "ID");
CREATE INDEX IF NOT EXISTS main."生成名字_姓氏_模式_评分" ON "生成名字" ("姓氏", "模式", "评分" DESC, "ID");
)SQL";

} // namespace

bool ensureIndexes(Database &db) {
    if (!db.exists("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {"生成名字"}))
        return !db.lastStatementFailed();
    if (db.exists("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {"生成名字_姓氏_模式_评分"}))
        return true;
    return db.script(kLaterIndexes);
}

bool createSchema(Database &db) {
    return db.script(kSchema);
}

int dataVersion(Database &db) {
    auto row = db.queryOne("PRAGMA user_version");
    return row ? static_cast<int>(row->integer(0)) : 0;
}

bool setDataVersion(Database &db, int version) {
    // PRAGMA takes no bound parameters; the value is our own integer.
    return db.script("PRAGMA user_version = " + std::to_string(version));
}

bool replaceReferenceTables(Database &db, const std::filesystem::path &shipped, int version) {
    if (!db.attach(shipped, "shipped"))
        return false;
    bool ok = db.begin() && db.script(kLaterTables);
    for (const char *table : kReferenceTables) {
        if (!ok)
            break;
        const std::string name = std::string("\"") + table + "\"";
        ok = db.script("DELETE FROM main." + name + "; INSERT INTO main." + name + " SELECT * FROM shipped." + name);
    }
    ok = ok && setDataVersion(db, version) && db.commit();
    if (!ok)
        db.rollback();
    db.detach("shipped");
    return ok;
}

} // namespace divuza::db
