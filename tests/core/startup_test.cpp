#include "app/startup.h"

#include "app/embedded_assets.h"
#include "app/files.h"
#include "app/packed_data.h"
#include "app/shared_library.h"
#include "db/schema.h"
#include "test_dir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <zlib.h>

using namespace divuza;
using divuza::testing::TestDir;
namespace fs = std::filesystem;

namespace {
void touch(const fs::path &p) {
    std::ofstream(p).put('x');
}

std::vector<std::string> tableNames(db::Database &db) {
    std::vector<std::string> names;
    for (const auto &row : db.query("SELECT name FROM sqlite_master WHERE type='table'"))
        names.push_back(row.text(0));
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(DataFolder, UsesPrimaryRootWhenWritableElseFallback) {
    TestDir dir;
    const app::DataRoots ok{dir / "d", dir / "c"};
    EXPECT_EQ(app::chooseDataFolder(ok), dir / "d/divuza/data/");
    EXPECT_TRUE(fs::exists(dir / "d/divuza/data/1.txt"));
    EXPECT_EQ(fs::file_size(dir / "d/divuza/data/1.txt"), 0u);

    // A primary root that is a file cannot hold folders (this holds even when running as root).
    touch(dir / "blocked");
    const app::DataRoots blocked{dir / "blocked", dir / "c"};
    EXPECT_EQ(app::chooseDataFolder(blocked), dir / "c/divuza/data/");
    EXPECT_TRUE(fs::is_directory(dir / "c/divuza/data"));
    EXPECT_FALSE(fs::exists(dir / "c/divuza/data/1.txt")); // the fallback is used without a test
}

TEST(DataFolder, ResetMarkerWipesBothTreesOnce) {
    TestDir dir;
    const app::DataRoots roots{dir / "d", dir / "c"};
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "d/divuza/data");
    fs::create_directories(dir / "c/divuza/data");
    touch(dir / "d/divuza/data/newdata.dll");
    touch(dir / "prog/run.ini");

    const auto first = app::firstStart(dir / "prog", roots, app::packedDatabase());
    EXPECT_TRUE(first.wasReset);
    EXPECT_FALSE(fs::exists(dir / "prog/run.ini"));
    EXPECT_FALSE(fs::exists(dir / "c/divuza"));
    EXPECT_EQ(first.database, app::DatabaseState::Written); // written afresh after the wipe

    EXPECT_FALSE(app::firstStart(dir / "prog", roots, app::packedDatabase()).wasReset);
    EXPECT_TRUE(fs::exists(dir / "d/divuza/data/newdata.dll"));
}

// The marker beside the program or in the user's configuration folder wipes once; one that cannot
// be deleted (another user's, beside an installed program) wipes nothing, or it would wipe at
// every start. A folder at the marker's name stands for it: it cannot be deleted, even by root.
TEST(DataFolder, ResetMarkerWipesOnlyOnceItIsGone) {
    struct Case {
        const char *label, *marker;
        bool undeletable, wipes;
    } cases[] = {
        {"beside the program", "prog/run.ini", false, true},
        {"in the configuration folder", "c/divuza/run.ini", false, true},
        {"beside the program, not deletable", "prog/run.ini", true, false},
    };
    for (const auto &c : cases) {
        TestDir dir;
        const app::DataRoots roots{dir / "d", dir / "c"};
        fs::create_directories(dir / "prog");
        fs::create_directories(dir / "d/divuza/data");
        touch(dir / "d/divuza/data/keep");
        if (c.undeletable) {
            fs::create_directories(dir / c.marker);
            touch(dir / c.marker / "x");
        } else {
            fs::create_directories((dir / c.marker).parent_path());
            touch(dir / c.marker);
        }
        for (int start = 0; start < 2; ++start) {
            const bool wiped = app::applyResetMarker(dir / "prog", roots);
            EXPECT_EQ(wiped, c.wipes && start == 0) << c.label << ", start " << start;
            EXPECT_EQ(fs::exists(dir / "d/divuza/data/keep"), !c.wipes) << c.label << ", start " << start;
            fs::create_directories(dir / "d/divuza/data");
        }
    }
}

// The double-click leaves the marker beside a program of the user's own, and in the user's
// configuration folder for an installed one; either way the next start finds it.
TEST(DataFolder, ResetMarkerOfAnInstalledProgramGoesToTheUsersFolder) {
    TestDir dir;
    const app::DataRoots roots{dir / "d", dir / "c"};
    fs::create_directories(dir / "build");
    EXPECT_EQ(app::resetMarkerFile(dir / "build", roots), dir / "build/run.ini");
    const fs::path bin = dir / "usr/bin";
    fs::create_directories(bin);
    fs::create_directories(app::installedMenuEntry(bin).parent_path());
    touch(app::installedMenuEntry(bin));
    EXPECT_EQ(app::resetMarkerFile(bin, roots), dir / "c/divuza/run.ini");
    ASSERT_TRUE(app::writeResetMarker(bin, roots));
    EXPECT_TRUE(fs::exists(dir / "c/divuza/run.ini"));
    EXPECT_FALSE(fs::exists(bin / "run.ini"));
    const auto start = app::firstStart(bin, roots, app::packedDatabase());
    EXPECT_TRUE(start.wasReset);
    EXPECT_FALSE(fs::exists(dir / "c/divuza/run.ini"));
}

TEST(DataFolder, TemporaryFolderCheck) {
    struct Case {
        const char *program, *temp;
        bool inside;
    } cases[] = {
        {"/tmp/abc/prog", "/tmp", true},
        {"/tmp", "/tmp", true},
        {"/tmp/abc", "/tmp/", true},
        {"/home/u/tmp/prog", "/tmp", false}, // "tmp" in the middle of a path is not the temporary folder
        {"/tmpdata/prog", "/tmp", false},
        {"/work/build", "/work/build/test-tmp", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(app::isInsideTemporaryFolder(c.program, c.temp), c.inside) << c.program << " in " << c.temp;
}

// A program run from its build folder keeps a launcher of its own in the user's menu; an installed
// one (with <prefix>/share/applications/<id>.desktop) must not add a second entry.
TEST(DataFolder, LauncherOnlyWithoutAnInstalledMenuEntry) {
    TestDir dir;
    const fs::path apps = dir / "home/applications";
    const fs::path launcher = apps / fs::path(u8"朗禾取名软件.desktop");

    fs::create_directories(dir / "build/src/ui");
    ASSERT_TRUE(app::writeLauncher(apps, dir / "build/src/ui/divuza"));
    const std::string entry = divuza::testing::readFile(launcher);
    EXPECT_NE(entry.find("Exec=\"" + (dir / "build/src/ui/divuza").string() + "\""), std::string::npos) << entry;

    const fs::path prefix = dir / "usr";
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(app::installedMenuEntry(prefix / "bin"),
              prefix / "share/applications" / (std::string(DIVUZA_APP_ID) + ".desktop"));
    fs::create_directories(prefix / "share/applications");
    touch(app::installedMenuEntry(prefix / "bin"));
    EXPECT_TRUE(app::writeLauncher(apps, prefix / "bin/divuza"));
    EXPECT_FALSE(fs::exists(launcher)); // the earlier per-user entry is gone too
}

TEST(Database, FirstStartWritesDatabaseAndSecondLeavesItAlone) {
    TestDir dir;
    const app::DataRoots roots{dir / "d", dir / "c"};
    const auto first = app::firstStart(dir.path(), roots, app::packedDatabase());
    ASSERT_EQ(first.database, app::DatabaseState::Written);
    {
        auto db = db::Database::open(first.databaseFile);
        ASSERT_TRUE(db);
        std::vector<std::string> expected{"生成名字", "自选列表", "字典",     "诗词", "诗集",
                                          "N81",      "SC",       "姓氏起源", "汉字"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tableNames(*db), expected);
        auto cols = db->query("SELECT name FROM pragma_table_info('生成名字')");
        std::string joined;
        for (const auto &c : cols)
            joined += c.text(0) + ",";
        EXPECT_EQ(joined, "ID,名字,汉字拼音,汉字五行,汉字笔画,康熙笔画,五格,评分,模式,姓氏,");
        auto n81 = db->query("SELECT num, jx FROM N81 WHERE num IN ('2', '55', '81') ORDER BY CAST(num AS INTEGER)");
        ASSERT_EQ(n81.size(), 3u);
        EXPECT_EQ(n81[0].text(1), "大凶");
        EXPECT_EQ(n81[1].text(1), "半吉");
        EXPECT_EQ(n81[2].text(1), "大吉");
        EXPECT_EQ(db->queryOne("SELECT count(*) FROM N81")->integer(0), 81);
        EXPECT_EQ(db::dataVersion(*db), db::kShippedDataVersion);
        ASSERT_TRUE(db->exec("DELETE FROM N81 WHERE num = ?", {"1"}));
    }
    const auto second = app::firstStart(dir.path(), roots, app::packedDatabase());
    EXPECT_EQ(second.database, app::DatabaseState::Unchanged);
    auto db = db::Database::open(second.databaseFile);
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM N81")->integer(0), 80);
}

TEST(Database, OlderReferenceDataIsReplacedAndUserTablesKept) {
    TestDir dir;
    const fs::path file = dir / "newdata.dll";
    {
        auto db = db::Database::open(file);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db::createSchema(*db));
        ASSERT_TRUE(db->exec("INSERT INTO 生成名字 (名字, 评分, 模式, 姓氏) VALUES (?, ?, ?, ?)",
                             {"李明轩", 100, "经典", "李"}));
        ASSERT_TRUE(db->exec("INSERT INTO 自选列表 (名字, 文件名) VALUES (?, ?)", {"李明轩", "limingxuan.htm"}));
        ASSERT_TRUE(db->exec("INSERT INTO N81 (num, jx) VALUES (?, ?)", {"1", "旧"}));
        ASSERT_TRUE(db->exec("DROP TABLE 诗集")); // written by a version before the table came
        ASSERT_TRUE(db::setDataVersion(*db, db::kShippedDataVersion - 1));
    }
    EXPECT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion),
              app::DatabaseState::Refreshed);
    auto db = db::Database::open(file);
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM N81")->integer(0), 81);
    EXPECT_EQ(db->queryOne("SELECT jx FROM N81 WHERE num = ?", {"1"})->text(0), "大吉");
    EXPECT_GT(db->queryOne("SELECT count(*) FROM 诗集")->integer(0), 13000);
    EXPECT_EQ(db->queryOne("SELECT count(*) FROM 生成名字")->integer(0), 1);
    EXPECT_EQ(db->queryOne("SELECT 文件名 FROM 自选列表")->text(0), "limingxuan.htm");
    EXPECT_EQ(db::dataVersion(*db), db::kShippedDataVersion);
    EXPECT_FALSE(fs::exists(dir / "newdata.shipped.tmp"));
}

TEST(Database, BrokenPackedCopyWritesEmptyFileThatFailsToOpen) {
    TestDir dir;
    EXPECT_EQ(app::ensureDatabase(dir.path(), "not packed", 1), app::DatabaseState::Written);
    EXPECT_EQ(fs::file_size(dir / "newdata.dll"), 0u);
    // An empty file is a valid empty SQLite database, but it has none of our tables.
    auto db = db::Database::open(dir / "newdata.dll");
    EXPECT_TRUE(!db || db->query("SELECT * FROM 生成名字").empty());
}

TEST(Database, ShippedCopyUnpacksToSQLite) {
    const std::string bytes = app::unpack(app::packedDatabase());
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 15), "SQLite format 3");
}

TEST(Database, UnreadableFileIsMovedAsideAndWrittenAfresh) {
    TestDir dir;
    {
        std::ofstream f(dir / "newdata.dll", std::ios::binary);
        f << std::string(4096, '\x5A'); // a truncated or foreign file: no SQLite header
    }
    fs::path aside;
    EXPECT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion, &aside),
              app::DatabaseState::Written);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(fs::file_size(aside), 4096u); // kept, not deleted
    auto db = db::Database::open(dir / "newdata.dll");
    ASSERT_TRUE(db);
    EXPECT_EQ(db::dataVersion(*db), db::kShippedDataVersion);
}

// The log of a damaged file goes with it: the moved copy keeps its last transactions and the
// fresh file never picks up a foreign log.
TEST(Database, DamagedFileIsMovedWithItsLog) {
    TestDir dir;
    const fs::path file = dir / "newdata.dll";
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5A');
    std::ofstream(file.string() + "-wal", std::ios::binary) << "the last transactions";
    std::ofstream(file.string() + "-shm", std::ios::binary) << std::string(32768, '\0');
    fs::path aside;
    ASSERT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion, &aside),
              app::DatabaseState::Written);
    EXPECT_EQ(*app::readFileBytes(aside.string() + "-wal"), "the last transactions");
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    auto db = db::Database::open(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->queryOne("PRAGMA integrity_check")->text(0), "ok");
}

// A busy lock is the machine's state, not damage: the file stays where it is and the reason is said.
TEST(Database, LockedFileIsLeftAloneAndSaysSo) {
    TestDir dir;
    ASSERT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion),
              app::DatabaseState::Written);
    auto holder = db::Database::open(dir / "newdata.dll");
    ASSERT_TRUE(holder && holder->script("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM 汉字;"));
    fs::path aside;
    std::string error;
    EXPECT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion, &aside, &error),
              app::DatabaseState::Failed);
    EXPECT_EQ(error, "数据库正被另一个程序使用，请稍后再试");
    EXPECT_TRUE(aside.empty());
    size_t entries = 0;
    for (const auto &e : fs::directory_iterator(dir.path()))
        entries += e.path().filename().string().find(".损坏") != std::string::npos;
    EXPECT_EQ(entries, 0u);
    holder->rollback();
}

// What lies at the database's name is looked at before SQLite opens it.
TEST(Database, LinksAreRefusedAndEmptyFilesReplaced) {
    TestDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "elsewhere");
    const fs::path file = dir / "data" / "newdata.dll";
    const auto headerByte = [](const fs::path &p, size_t at) { return app::readFileBytes(p)->at(at); };

    // A link to an empty file: the target is not written through the link.
    std::ofstream(dir / "elsewhere" / "empty");
    fs::create_symlink(dir / "elsewhere" / "empty", file);
    std::string error;
    EXPECT_EQ(app::ensureDatabase(dir / "data", app::packedDatabase(), db::kShippedDataVersion, nullptr, &error),
              app::DatabaseState::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fs::file_size(dir / "elsewhere" / "empty"), 0u);
    EXPECT_TRUE(fs::is_symlink(file));

    // A link to another SQLite file: that file is not switched to WAL (header bytes 18 and 19 stay 1).
    fs::remove(file);
    {
        auto other = db::Database::open(dir / "elsewhere" / "other.db");
        ASSERT_TRUE(other && other->script("PRAGMA journal_mode=DELETE; CREATE TABLE t (x);"));
    }
    ASSERT_EQ(headerByte(dir / "elsewhere" / "other.db", 18), 1);
    fs::create_symlink(dir / "elsewhere" / "other.db", file);
    EXPECT_EQ(app::ensureDatabase(dir / "data", app::packedDatabase(), db::kShippedDataVersion),
              app::DatabaseState::Failed);
    EXPECT_EQ(headerByte(dir / "elsewhere" / "other.db", 18), 1);

    // An empty file (a write cut short) is replaced by the shipped database.
    fs::remove(file);
    std::ofstream{file};
    EXPECT_EQ(app::ensureDatabase(dir / "data", app::packedDatabase(), db::kShippedDataVersion),
              app::DatabaseState::Written);
    EXPECT_EQ(app::readFileBytes(file)->substr(0, 15), "SQLite format 3");
}

// Programs starting together write the database once; the others open the written file.
TEST(Database, FirstStartsAtTheSameMomentWriteOnce) {
    TestDir dir;
    std::vector<app::DatabaseState> states(4);
    std::vector<std::thread> starts;
    for (auto &state : states)
        starts.emplace_back([&dir, &state] {
            state = app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion);
        });
    for (auto &t : starts)
        t.join();
    EXPECT_EQ(std::count(states.begin(), states.end(), app::DatabaseState::Written), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), app::DatabaseState::Unchanged), 3);
}

// A start or refresh killed mid-way leaves its temporary files; the next start removes those of the
// database at once (only a program holding the start lock writes them) and the others once they
// are ten minutes old. Files that are not ours stay.
TEST(Database, StartRemovesTheTemporariesOfKilledStarts) {
    TestDir dir;
    const app::DataRoots roots{dir / "d", dir / "c"};
    const fs::path data = dir / "d/divuza/data";
    fs::create_directories(data);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char *name;
        bool aged, removed;
    } cases[] = {
        {"newdata.dll.a1B2c3", false, true},          // a first start's copy
        {"newdata.shipped.tmp", false, true},         // a refresh's unpacked copy
        {"newdata.shipped.tmp.Zx81Qw", false, true},  // ... cut short while written
        {"divuza.ini.Q1w2E3", true, true},            // settings written by a killed program
        {"divuza.ini.R4t5Y6", false, false},          // ... by one that may still be writing
        {"notes.txt", true, false},                   // not a temporary name
        {"newdata.dll.bak", true, false},             // not mkstemp's six characters
    };
    for (const auto &c : cases) {
        touch(data / c.name);
        if (c.aged)
            fs::last_write_time(data / c.name, old);
    }
    const auto start = app::firstStart(dir / "prog", roots, app::packedDatabase());
    EXPECT_EQ(start.database, app::DatabaseState::Written);
    for (const auto &c : cases)
        EXPECT_EQ(fs::exists(data / c.name), !c.removed) << c.name;
}

// A refresh that cannot be made (here the unpacked copy cannot be written: a folder holds its
// name) keeps the older data in use and says why; the next start refreshes.
TEST(Database, RefreshThatCannotBeMadeKeepsTheOlderDataInUse) {
    TestDir dir;
    const fs::path file = dir / "newdata.dll";
    {
        auto db = db::Database::open(file);
        ASSERT_TRUE(db && db::createSchema(*db));
        ASSERT_TRUE(db->exec("INSERT INTO 自选列表 (名字, 姓氏) VALUES (?, ?)", {"李明轩", "李"}));
        ASSERT_TRUE(db::setDataVersion(*db, db::kShippedDataVersion - 1));
    }
    fs::create_directories(dir / "newdata.shipped.tmp");
    touch(dir / "newdata.shipped.tmp/x");
    std::string error;
    EXPECT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion, nullptr, &error),
              app::DatabaseState::Outdated);
    EXPECT_NE(error.find("未能更新参考数据"), std::string::npos) << error;
    {
        auto db = db::Database::open(file);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->queryOne("SELECT 名字 FROM 自选列表")->text(0), "李明轩");
        EXPECT_EQ(db::dataVersion(*db), db::kShippedDataVersion - 1);
    }
    fs::remove_all(dir / "newdata.shipped.tmp");
    EXPECT_EQ(app::ensureDatabase(dir.path(), app::packedDatabase(), db::kShippedDataVersion),
              app::DatabaseState::Refreshed);
}

// A full disk during the refresh: SQLite rolls the transaction back itself, and the failure that
// is reported is the full disk, not the rollback that then finds no transaction.
TEST(Database, FullDiskDuringRefreshIsReportedAsSuch) {
    TestDir dir;
    ASSERT_TRUE(app::writeFileBytes(dir / "shipped.db", app::unpack(app::packedDatabase())));
    auto db = db::Database::open(dir / "newdata.dll");
    ASSERT_TRUE(db && db::createSchema(*db));
    ASSERT_TRUE(db->exec("INSERT INTO 自选列表 (名字, 姓氏) VALUES (?, ?)", {"李明轩", "李"}));
    ASSERT_TRUE(db::setDataVersion(*db, 3));
    // The file may not grow: as a full disk would have it.
    const int64_t pages = db->queryOne("PRAGMA page_count")->integer(0);
    ASSERT_TRUE(db->script("PRAGMA max_page_count = " + std::to_string(pages + 8)));
    EXPECT_FALSE(db::replaceReferenceTables(*db, dir / "shipped.db", db::kShippedDataVersion));
    EXPECT_EQ(db::failureText(db->lastErrorCode(), db->lastError()), "磁盘已满，无法使用数据库") << db->lastError();
    EXPECT_EQ(db::dataVersion(*db), 3);
    EXPECT_EQ(db->queryOne("SELECT 名字 FROM 自选列表")->text(0), "李明轩");
}

TEST(Files, WritesReplaceWholeFilesAndKeepTheOldOneOnFailure) {
    TestDir dir;
    const fs::path file = dir / "page.htm";
    ASSERT_TRUE(app::writeFileBytes(file, "old"));
    // A planted link at the name is replaced, never followed.
    fs::create_directories(dir / "elsewhere");
    const fs::path target = dir / "elsewhere" / "victim";
    touch(target);
    fs::create_symlink(target, dir / "link.htm");
    EXPECT_TRUE(app::writeFileBytes(dir / "link.htm", "new"));
    EXPECT_FALSE(fs::is_symlink(dir / "link.htm"));
    EXPECT_EQ(*app::readFileBytes(target), "x");
    // A folder that does not exist fails and leaves nothing behind.
    EXPECT_FALSE(app::writeFileBytes(dir / "missing" / "f", "x"));
    EXPECT_EQ(*app::readFileBytes(file), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3u); // page.htm, link.htm, elsewhere: no temporary files left
}

// Libraries opened on first use: a missing library or function is reported, not a crash.
TEST(SharedLibrary, ReportsMissingLibrariesAndFunctions) {
    struct Case {
        const char *soname, *function;
        bool ok;
    } cases[] = {
        {"libz.so.1", "zlibVersion", true},
        {"libz.so.1", "no_such_function", false},
        {"libdivuza-no-such-library.so.9", "zlibVersion", false},
    };
    for (const Case &c : cases) {
        app::SharedLibrary lib(c.soname);
        const char *(*version)() = nullptr;
        lib.bind(version, c.function);
        EXPECT_EQ(lib.ok(), c.ok) << c.soname << " " << c.function;
        EXPECT_EQ(lib.error().empty(), c.ok) << lib.error();
        EXPECT_EQ(version != nullptr, c.ok);
        if (version) {
            EXPECT_STREQ(version(), ZLIB_VERSION);
        }
    }
}
