#include "db/database.h"
#include "db/schema.h"
#include "test_dir.h"

#include <gtest/gtest.h>
#include <thread>

using namespace divuza;
using divuza::testing::TestDir;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = db::Database::open(dir.path() / "newdata.dll");
        ASSERT_TRUE(opened);
        db.emplace(std::move(*opened));
        ASSERT_TRUE(db::createSchema(*db));
    }
    TestDir dir;
    std::optional<db::Database> db;
};

TEST_F(DatabaseTest, QuotesInValuesAreStoredAndFound) {
    for (const char *name : {"O'Neil明", "李'", "'; DROP TABLE 生成名字; --", "张\"三"}) {
        ASSERT_TRUE(db->exec("INSERT INTO 生成名字 (名字, 姓氏, 评分) VALUES (?, ?, ?)", {name, "李", 90})) << name;
        auto row = db->queryOne("select  *  FROM  生成名字  where  名字 = ?", {name});
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->text("名字"), name);
        EXPECT_EQ(row->integer(7), 90);
    }
    EXPECT_EQ(db->query("SELECT * FROM 生成名字 WHERE 名字 LIKE ?", {std::string("%'%")}).size(), 3u);
}

TEST_F(DatabaseTest, ValuesKeepTheirKinds) {
    const std::string packed("\x0D\x0F\x3E\x03\x00\x01", 6);
    ASSERT_TRUE(db->exec("INSERT INTO 姓氏起源 (姓氏, 内容) VALUES (?, ?)", {"欧阳", db::Blob{packed}}));
    auto row = db->queryOne("SELECT 内容, ID, 姓氏 FROM 姓氏起源");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->bytes(0), packed);
    EXPECT_EQ(row->integer(1), 1);
    EXPECT_EQ(row->text(2), "欧阳");
    EXPECT_TRUE(db->query("SELECT * FROM no_such_table").empty());
    EXPECT_FALSE(db->exec("INSERT INTO no_such_table VALUES (1)"));
    EXPECT_FALSE(db->lastError().empty());
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        db::Database::Transaction tx(*db);
        db->exec("INSERT INTO 汉字 (汉字) VALUES (?)", {"甲"});
    }
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM 汉字")->integer(0), 0);
    {
        db::Database::Transaction tx(*db);
        db->exec("INSERT INTO 汉字 (汉字) VALUES (?)", {"乙"});
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM 汉字")->integer(0), 1);
}

TEST_F(DatabaseTest, WorkerConnectionReadsWhileWindowConnectionWrites) {
    db::Database::Transaction tx(*db);
    for (int i = 0; i < 100; ++i)
        db->exec("INSERT INTO 生成名字 (名字) VALUES (?)", {"名" + std::to_string(i)});
    int seen = -1;
    std::thread worker([&] {
        auto other = db::Database::open(dir.path() / "newdata.dll");
        seen = other ? static_cast<int>(other->queryOne("SELECT count(*) FROM 生成名字")->integer(0)) : -2;
    });
    worker.join();
    EXPECT_EQ(seen, 0); // the uncommitted run is not visible, and the reader did not block
    tx.commit();
}

// Texts are bound without a copy: every converted text must still be whole when the row is written,
// whatever its length and however many a statement binds.
TEST_F(DatabaseTest, ConvertedTextsOfEveryLengthAreStoredWhole) {
    const std::string longText(300, 'x');
    const std::vector<std::string> values = {"李",
                                             "欧阳长青",
                                             "lǐ cháng qīng ",
                                             "木-水-土",
                                             longText + "明",
                                             "名字名字名字名字名字名字名字名字名字名字",
                                             "8,15,18,11,25",
                                             "经典"};
    ASSERT_TRUE(db->exec("INSERT INTO 生成名字 (名字, 姓氏, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 模式) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]}));
    // The same statement again with other texts, then a shorter list on another one.
    ASSERT_TRUE(db->exec("INSERT INTO 生成名字 (名字, 姓氏, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 模式) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         {"王", "王", "wáng", "土", "4", "4", "5", "高分"}));
    const auto row = db->queryOne("SELECT 名字, 姓氏, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 模式 FROM 生成名字 "
                                  "WHERE ID = 1");
    ASSERT_TRUE(row);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(row->text(i), values[i]) << i;
    EXPECT_EQ(db->queryOne("SELECT 模式 FROM 生成名字 WHERE 名字 = ?", {"王"})->text(0), "高分");
}

TEST_F(DatabaseTest, ExistsTellsARowFromNoneAndFromAFailure) {
    ASSERT_TRUE(db->exec("INSERT INTO 生成名字 (名字, 姓氏) VALUES (?, ?)", {"李明", "李"}));
    EXPECT_TRUE(db->exists("SELECT 1 FROM 生成名字 WHERE 名字 = ? LIMIT 1", {"李明"}));
    EXPECT_FALSE(db->lastStatementFailed());
    EXPECT_FALSE(db->exists("SELECT 1 FROM 生成名字 WHERE 名字 = ? LIMIT 1", {"李亮"}));
    EXPECT_FALSE(db->lastStatementFailed());
    EXPECT_FALSE(db->exists("SELECT 1 FROM 没有这张表 WHERE 名字 = ?", {"李明"}));
    EXPECT_TRUE(db->lastStatementFailed());
}

// A file written before the list index existed gets it on open, and the best-first read uses it
// instead of sorting every row; a file without the names table is left alone.
TEST_F(DatabaseTest, OlderFilesGetTheListIndex) {
    const auto plan = [&](bool ofMode) {
        std::string steps;
        const std::string sql = std::string("EXPLAIN QUERY PLAN SELECT 名字 FROM 生成名字 WHERE 姓氏 = ? ") +
                                (ofMode ? "AND 模式 = ? " : "") + "ORDER BY 评分 DESC, ID";
        for (const auto &r : ofMode ? db->query(sql, {"李", "高分"}) : db->query(sql, {"李"}))
            steps += r.text(3) + ";";
        return steps;
    };
    ASSERT_TRUE(db->script("DROP INDEX 生成名字_姓氏_评分; DROP INDEX 生成名字_姓氏_模式_评分"));
    for (bool ofMode : {false, true}) // sorts the whole surname
        EXPECT_NE(plan(ofMode).find("TEMP B-TREE"), std::string::npos) << plan(ofMode);
    EXPECT_TRUE(db::ensureIndexes(*db));
    for (bool ofMode : {false, true})
        EXPECT_EQ(plan(ofMode).find("TEMP B-TREE"), std::string::npos) << plan(ofMode);
    EXPECT_TRUE(db::ensureIndexes(*db)); // a second time changes nothing

    auto other = db::Database::open(dir.path() / "other.db");
    ASSERT_TRUE(other);
    EXPECT_TRUE(db::ensureIndexes(*other));
    EXPECT_FALSE(other->exists("SELECT 1 FROM sqlite_master"));
}
