#include "lists/export.h"
#include "lists/favourites.h"
#include "lists/name_rows.h"

#include "db/database.h"
#include "db/schema.h"
#include "generation/engine.h"
#include "numerology/characters.h"
#include "numerology/score_report.h"
#include "test_dir.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace divuza;
using namespace divuza::lists;

using divuza::testing::readFile;

namespace {

const NameRow kExampleRow = {"1", "李明轩", "lǐ míng xuān ", "火-水-土", "7-8-7", "7-8-10", "8,15,18,11,25", "100"};

class ListsDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = db::Database::open(dir / "newdata.dll");
        ASSERT_TRUE(opened && db::createSchema(*opened));
        db.emplace(std::move(*opened));
    }
    divuza::testing::TestDir dir;
    std::optional<db::Database> db;
};

} // namespace

TEST(Export, CsvRowOfTheWorkedExample) {
    const std::string csv = csvText({kExampleRow});
    EXPECT_EQ(csv, "序号,名字,汉字拼音,汉字五行,汉字笔画,康熙笔画,天格,人格,地格,外格,总格,评分\r\n"
                   "1,李明轩,lǐ míng xuān ,火-水-土,7―8―7,7―8―10,8,15,18,11,25,100\r\n");
    EXPECT_EQ(csvText({}), csvHeader() + "\r\n"); // an empty list gives the header alone
}

TEST(Export, TextWidth) {
    const struct Case {
        const char *text;
        int width;
    } cases[] = {
        {"", 0},     {"abc", 3},      {"李明轩", 3}, {"lǐmíngxuān", 10},
        {"\r\n", 1}, {"\x81\x40", 1}, {"序号", 2},   {"五格_天人地外总", 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textWidth(c.text), c.width) << text::gbkToUtf8(c.text);
}

TEST(Export, FixedWidthPadding) {
    const std::string text = fixedWidthText(nameRowTitles(), {kExampleRow});
    const std::string header = std::string("序号") + std::string(14, ' ') + "名字" + std::string(14, ' ') + "汉字拼音" +
                               std::string(12, ' ') + "汉字五行" + std::string(12, ' ') + "汉字笔画" +
                               std::string(4, ' ') + "康熙笔画" + std::string(12, ' ') + "五格" + std::string(6, ' ') +
                               "评分" + std::string(6, ' ') + "\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    const std::string row = text.substr(header.size());
    // 李明轩 counts 3 and gets 13 spaces; the pinyin is measured without its spaces (10) but keeps them.
    EXPECT_EQ(row.substr(0, 16 + 6 + 13), "1" + std::string(15, ' ') + "李明轩" + std::string(13, ' '));
    EXPECT_NE(row.find("lǐ míng xuān " + std::string(6, ' ') + "火-水-土"), std::string::npos);
    EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
    // A title wider than its column gets no padding.
    EXPECT_EQ(fixedWidthText({"1", "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未"}, {}),
              "1" + std::string(15, ' ') + "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未\r\n");
    EXPECT_EQ(fixedWidthText(nameRowTitles(), {}), header); // an empty list: the header alone
}

TEST(Export, WorkbookIsWrittenOrRefused) {
    divuza::testing::TestDir dir;
    ASSERT_TRUE(writeWorkbook(dir / "names.xlsx", {kExampleRow, kExampleRow}));
    const std::string bytes = readFile(dir / "names.xlsx");
    EXPECT_EQ(bytes.substr(0, 2), "PK"); // a zip package
    EXPECT_FALSE(writeWorkbook(dir / "missing-folder" / "names.xlsx", {kExampleRow}));
}

// The full names of a list, each followed by a space.
static std::string names(const std::vector<generation::NameCandidate> &v) {
    std::string s;
    for (const auto &c : v)
        s += c.fullName + " ";
    return s;
}

TEST_F(ListsDbTest, StoredNamesBestFirstPerSurnameAndMode) {
    const struct Row {
        const char *name, *surname, *mode;
        int score;
    } rows[] = {{"李甲", "李", "高分", 90},
                {"李乙", "李", "明星", 95},
                {"李丙", "李", "高分", 99},
                {"王丁", "王", "高分", 100},
                {"李戊", "李", "高分", 90}};
    for (const Row &r : rows) {
        generation::NameCandidate c = generation::scoreName(r.name, r.surname, generation::Mode::HighScore);
        c.score = r.score;
        c.mode = r.mode;
        ASSERT_TRUE(generation::scoreAndStore(*db, c));
    }
    EXPECT_EQ(names(storedNames(*db, "李", "高分")), "李丙 李甲 李戊 "); // equal scores keep the stored order
    EXPECT_EQ(names(storedNames(*db, " 李 ")), "李丙 李乙 李甲 李戊 ");
    EXPECT_EQ(names(storedNames(*db, "张")), "");
    const auto first = storedNames(*db, "李", "高分").front();
    EXPECT_EQ(nameRow(1, first), (NameRow{"1", "李丙", first.pinyin, first.elements, first.strokes, first.kangxiStrokes,
                                          first.grids, "99"}));
}

TEST_F(ListsDbTest, FavouritesAddListShowAndDelete) {
    const std::string pinyin = numerology::pinyinOf("李明轩");
    const auto file = addFavourite(*db, dir.path(), "李明轩", pinyin, "李", "");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, "lǐmíngxuān李明轩.htm");
    ASSERT_TRUE(addFavourite(*db, dir.path(), "李明轩", pinyin, "李", "")); // twice: two rows, one entry
    ASSERT_TRUE(addFavourite(*db, dir.path(), "王芳", numerology::pinyinOf("王芳"), "王", ""));
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM 自选列表")->integer(0), 3);

    const std::string entry = "李明轩_" + pinyin;
    EXPECT_EQ(favouriteEntries(*db, "李"), std::vector<std::string>{entry});
    EXPECT_EQ(favouriteEntries(*db, "").size(), 2u); // an empty surname lists every favourite
    EXPECT_EQ(entryName(entry), "李明轩");
    const auto page = favouritePage(*db, dir.path(), entry);
    ASSERT_TRUE(page);
    EXPECT_NE(readFile(*page).find("<font class=\"fontcolor1\">轩</font>"), std::string::npos); // 李明轩's report

    EXPECT_EQ(removeFavourite(*db, dir.path(), entry), 2);
    EXPECT_FALSE(std::filesystem::exists(*page));
    EXPECT_TRUE(favouriteEntries(*db, "李").empty());

    // Deleting a surname's favourites keeps their pages.
    const auto wang = favouritePage(*db, dir.path(), favouriteEntries(*db, "王").at(0));
    ASSERT_TRUE(wang);
    EXPECT_EQ(removeSurnameFavourites(*db, " 王"), 1);
    EXPECT_TRUE(favouriteEntries(*db, "").empty());
    EXPECT_TRUE(std::filesystem::exists(*wang));
    EXPECT_TRUE(readFile(writeBlankPage(dir.path())).empty());
}

TEST(Favourites, NamesWithTheSamePinyinKeepSeparatePages) {
    EXPECT_NE(favouriteFileName("李明", "lǐ míng "), favouriteFileName("李铭", "lǐ míng "));
    EXPECT_EQ(favouriteEntry("李明", "lǐ míng "), "李明_lǐ míng ");
    EXPECT_EQ(entryName("李明"), "李明");
}

TEST(Favourites, EntriesSplitByCharactersAndPageNamesStayInTheFolder) {
    // 玙 is D8 5F in GBK: its second byte is "_", the entry separator.
    EXPECT_EQ(entryName(favouriteEntry("李玙", "lǐ yú ")), "李玙");
    struct Case {
        const char *name, *pinyin, *file;
    } cases[] = {
        {"李明", "lǐ míng ", "lǐmíng李明.htm"},
        {"../../../../x", "", "x.htm"},
        {"李/明", "a\\b/../c", "abc李明.htm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(favouriteFileName(c.name, c.pinyin), c.file) << c.name;
}

// A locked database keeps the row, and then the page too: nothing refers to a page that is gone.
TEST_F(ListsDbTest, FavouriteRemovedWhileLockedKeepsRowAndPage) {
    const std::string pinyin = numerology::pinyinOf("李明");
    ASSERT_TRUE(addFavourite(*db, dir.path(), "李明", pinyin, "李", ""));
    const std::string entry = "李明_" + pinyin;
    const auto page = favouritePage(*db, dir.path(), entry);
    ASSERT_TRUE(page && std::filesystem::exists(*page));
    auto holder = db::Database::open(dir / "newdata.dll");
    ASSERT_TRUE(holder && holder->begin()); // another program writing
    db->setBusyTimeout(50);
    EXPECT_FALSE(removeFavourite(*db, dir.path(), entry));
    EXPECT_EQ(db->lastErrorCode(), 5); // SQLITE_BUSY: said as a lock, not as "not in the list"
    EXPECT_EQ(db::failureText(db->lastErrorCode(), db->lastError()), "数据库正被另一个程序使用，请稍后再试");
    EXPECT_TRUE(std::filesystem::exists(*page));
    holder->rollback();
    EXPECT_EQ(removeFavourite(*db, dir.path(), entry), 1);
    EXPECT_FALSE(std::filesystem::exists(*page));
}

// A table without a column the lists need is damage, never a list of empty cells.
TEST_F(ListsDbTest, StoredNamesOfATableWithoutAColumnFail) {
    ASSERT_TRUE(generation::scoreAndStore(*db, generation::scoreName("李明", "李", generation::Mode::Classic)));
    ASSERT_TRUE(db->script("ALTER TABLE 生成名字 DROP COLUMN 五格"));
    EXPECT_TRUE(storedNames(*db, "李").empty());
    EXPECT_TRUE(db->lastStatementFailed());
    EXPECT_TRUE(db->lastFailureIsDamage());
}

TEST(Export, TargetMustBeARegularFileAndStaleTemporariesGo) {
    divuza::testing::TestDir dir;
    namespace fs = std::filesystem;
    EXPECT_TRUE(prepareExportTarget("/dev/null")); // a device is refused, never renamed over
    fs::create_directories(dir / "folder.csv");
    EXPECT_TRUE(prepareExportTarget(dir / "folder.csv"));
    fs::create_symlink(dir / "elsewhere.csv", dir / "link.csv");
    EXPECT_TRUE(prepareExportTarget(dir / "link.csv"));

    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char *name;
        bool stale; // left by an export killed mid-way, and old
        bool old;
    } files[] = {
        {"names.csv.Ab3xYz", true, true}, {"other.XLSX.123456", true, true}, {"names.txt.q1w2e3", false, false},
        {"photo.abc123", false, true},    {"names.csv.ab-xyz", false, true}, {"names.csv", false, true},
    };
    for (const auto &f : files) {
        std::ofstream(dir / f.name) << "x";
        if (f.old)
            fs::last_write_time(dir / f.name, old);
    }
    EXPECT_FALSE(prepareExportTarget(dir / "new.csv"));
    for (const auto &f : files)
        EXPECT_EQ(fs::exists(dir / f.name), !f.stale) << f.name;
}

// The lists read pages of the index's order and the exports stream it: all of them must agree
// with the whole list, for every selection, at page edges and past the end.
TEST_F(ListsDbTest, PagesCountsAndStreamsAgreeWithTheWholeList) {
    const char *given[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚"};
    const int scores[] = {90, 95, 90, 70, 99, 90, 70};
    for (int i = 0; i < 7; ++i) {
        generation::NameCandidate c =
            generation::scoreName(std::string("李") + given[i], "李", generation::Mode::Classic);
        c.score = scores[i];
        c.mode = i % 2 ? "组合" : "经典";
        ASSERT_TRUE(generation::scoreAndStore(*db, c));
    }
    const struct Case {
        StoredNameSelection selection;
        const char *expected;
    } cases[] = {
        {{"李", {}, {}, {}}, "李戊 李乙 李甲 李丙 李己 李丁 李庚 "},
        {{" 李", "经典", {}, {}}, "李戊 李甲 李丙 李庚 "},
        {{"李", {}, "组", {}}, "李乙 李己 李丁 "},
        {{"李", {}, {}, 89.5}, "李戊 李乙 李甲 李丙 李己 "},
        {{"张", {}, {}, {}}, ""},
    };
    for (const Case &c : cases) {
        std::vector<generation::NameCandidate> streamed, paged;
        EXPECT_TRUE(forEachStoredName(*db, c.selection, [&](generation::NameCandidate &row) {
            streamed.push_back(row);
            return true;
        }));
        EXPECT_EQ(names(streamed), c.expected) << c.expected;
        for (int64_t offset = 0; offset < 9; offset += 2) // pages of two, the last one short or empty
            for (auto &row : storedNamesPage(*db, c.selection, offset, 2))
                paged.push_back(row);
        EXPECT_EQ(names(paged), c.expected);
        EXPECT_EQ(storedNameCount(*db, c.selection), static_cast<int64_t>(streamed.size()));
    }
    // A visitor that stops ends the read there.
    int seen = 0;
    EXPECT_TRUE(forEachStoredName(*db, {"李", {}, {}, {}}, [&](generation::NameCandidate &) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);

    // Each export format streamed from the query equals the one built from the rows.
    std::vector<NameRow> rows;
    int sequence = 0;
    for (const auto &c : storedNames(*db, "李"))
        rows.push_back(nameRow(++sequence, c));
    const StoredNameSelection all{"李", {}, {}, {}};
    ASSERT_TRUE(exportStoredNames(*db, all, ExportFormat::Csv, dir / "n.csv").written);
    EXPECT_EQ(readFile(dir / "n.csv"), csvText(rows));
    const auto text = exportStoredNames(*db, all, ExportFormat::FixedWidth, dir / "n.txt");
    EXPECT_TRUE(text.written && text.rows == 7);
    EXPECT_EQ(readFile(dir / "n.txt"), fixedWidthText(nameRowTitles(), rows));
    ASSERT_TRUE(exportStoredNames(*db, all, ExportFormat::Workbook, dir / "n.xlsx").written);
    EXPECT_EQ(readFile(dir / "n.xlsx").substr(0, 2), "PK");
}

// An export whose read fails, or whose folder cannot be written, leaves the previous file whole
// and no temporary file behind.
TEST_F(ListsDbTest, FailedStreamedExportKeepsThePreviousFile) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(generation::scoreAndStore(*db, generation::scoreName("李明", "李", generation::Mode::Classic)));
    std::ofstream(dir / "old.csv") << "previous";
    ASSERT_TRUE(db->script("ALTER TABLE 生成名字 DROP COLUMN 五格"));
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::FixedWidth, ExportFormat::Workbook}) {
        const auto outcome = exportStoredNames(*db, {"李", {}, {}, {}}, format, dir / "old.csv");
        EXPECT_TRUE(outcome.readFailed);
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(readFile(dir / "old.csv"), "previous");
        EXPECT_FALSE(exportStoredNames(*db, {"李", {}, {}, {}}, format, dir / "missing" / "x.csv").written);
    }
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir.path()))
        files += entry.path().filename().string().rfind("old.csv.", 0) == 0;
    EXPECT_EQ(files, 0);
}
