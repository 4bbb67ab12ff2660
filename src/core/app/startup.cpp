#include "app/startup.h"

#include <ctime>

#include "app/files.h"
#include "app/packed_data.h"
#include "db/schema.h"
#include "text/gbk.h"
#include "tools/surname_origin.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace divuza::app {
namespace {

fs::path envPath(const char *name, const fs::path &fallbackUnderHome) {
    if (const char *v = std::getenv(name); v && *v && fs::path(v).is_absolute())
        return v;
    const char *home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / fallbackUnderHome;
}

fs::path normalised(const fs::path &p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).lexically_normal();
}

} // namespace

DataRoots rootsFromEnvironment() {
    return {envPath("XDG_DATA_HOME", ".local/share"), envPath("XDG_CONFIG_HOME", ".config")};
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path temporaryFolder() {
    if (const char *v = std::getenv("TMPDIR"); v && *v)
        return v;
    return "/tmp";
}

bool isInsideTemporaryFolder(const fs::path &program, const fs::path &temp) {
    const std::string p = normalised(program).string() + "/";
    std::string t = normalised(temp).string();
    if (t.empty())
        return false;
    if (t.back() != '/')
        t += '/';
    return p.compare(0, t.size(), t) == 0;
}

std::string temporaryFolderMessage() {
    return "〖朗禾取名软件提示您〗请解压后再运行本软件";
}
std::string temporaryFolderTitle() {
    return "友情提示：";
}

fs::path resetMarkerFile(const fs::path &program, const DataRoots &roots) {
    std::error_code ec;
    const bool installed = fs::exists(installedMenuEntry(program), ec);
    if (!installed && ::access(program.c_str(), W_OK) == 0)
        return program / "run.ini";
    return roots.fallback / "divuza" / "run.ini";
}

bool writeResetMarker(const fs::path &program, const DataRoots &roots) {
    const fs::path marker = resetMarkerFile(program, roots);
    std::error_code ec;
    fs::create_directories(marker.parent_path(), ec);
    return writeFileBytes(marker, {});
}

bool applyResetMarker(const fs::path &program, const DataRoots &roots) {
    bool wipe = false;
    for (const fs::path &marker : {program / "run.ini", roots.fallback / "divuza" / "run.ini"}) {
        struct stat st {};
        if (::lstat(marker.c_str(), &st) != 0)
            continue;
        // The marker goes first; only a marker that is gone wipes, so a wipe never repeats.
        std::error_code ec;
        fs::remove(marker, ec);
        wipe = wipe || (!ec && ::lstat(marker.c_str(), &st) != 0);
    }
    if (!wipe)
        return false;
    std::error_code ec;
    fs::remove_all(roots.primary / "divuza", ec);
    fs::remove_all(roots.fallback / "divuza", ec);
    return true;
}

fs::path chooseDataFolder(const DataRoots &roots) {
    std::error_code ec;
    const fs::path primary = roots.primary / "divuza" / "data";
    fs::create_directories(primary, ec);
    if (writeFileBytes(primary / "1.txt", {}))
        return primary / "";
    const fs::path fallback = roots.fallback / "divuza" / "data";
    fs::create_directories(fallback, ec);
    return fallback / "";
}

namespace {

// "newdata.dll" -> "newdata.dll.损坏-20261213-231500" (never overwriting an earlier one).
fs::path asideName(const fs::path &file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = file.string() + reinterpret_cast<const char *>(u8".损坏-") + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = file.string() + reinterpret_cast<const char *>(u8".损坏-") + stamp + "-" + std::to_string(n);
    return aside;
}

// Moves a damaged database aside with its write-ahead log (the log holds its last transactions,
// and a fresh file must not pick it up); the shared-memory index is rebuilt from the log, so it goes.
bool moveAside(const fs::path &file, const fs::path &aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        return false;
    for (const char *companion : {"-wal", "-journal"})
        if (fs::exists(file.string() + companion, ec))
            fs::rename(file.string() + companion, aside.string() + companion, ec);
    fs::remove(file.string() + "-shm", ec);
    return true;
}

// The shipped database unpacked beside the user's for a refresh of its reference tables.
constexpr const char *kShippedFile = "newdata.shipped.tmp";

// Held while the database file is checked, written or refreshed: a second program starting at the
// same moment waits here and then finds the finished file instead of writing its own over it.
class FirstStartLock {
public:
    explicit FirstStartLock(const fs::path &dataFolder) {
        const fs::path lock = dataFolder / (std::string(kDatabaseFile) + ".lock");
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FirstStartLock() {
        if (fd_ >= 0)
            ::close(fd_); // closing releases the lock
    }
    FirstStartLock(const FirstStartLock &) = delete;
    FirstStartLock &operator=(const FirstStartLock &) = delete;

private:
    int fd_ = -1;
};

enum class FileKind { Missing, Empty, SQLite, Foreign, NotRegular };

// What lies at the database's name, looked at without following a link or opening a device or pipe.
FileKind fileKind(const fs::path &file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::NotRegular;
    if (!S_ISREG(st.st_mode))
        return FileKind::NotRegular;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return FileKind::NotRegular;
    char head[16] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n == 0)
        return FileKind::Empty;
    return n == 16 && std::memcmp(head, "SQLite format 3", 16) == 0 ? FileKind::SQLite : FileKind::Foreign;
}

// Only these say the file itself is damaged; busy, locked, full, read-only and I/O errors are the
// machine's state, and the file is left alone.
bool isDamage(int sqliteCode) {
    return sqliteCode == SQLITE_NOTADB || sqliteCode == SQLITE_CORRUPT;
}

enum class Health { Sound, Damaged, Unusable };

// Opens the file as SQLite and reads it: damaged only when SQLite says so or quick_check fails.
Health health(const fs::path &file, std::string &why) {
    std::string detail;
    int code = 0;
    auto db = db::Database::open(file, &detail, &code);
    if (!db) {
        why = db::failureText(code, detail);
        return isDamage(code) ? Health::Damaged : Health::Unusable;
    }
    db::dataVersion(*db);
    if (!db->lastStatementFailed())
        return Health::Sound;
    code = db->lastErrorCode();
    why = db::failureText(code, db->lastError());
    if (isDamage(code))
        return Health::Damaged;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_FULL || code == SQLITE_READONLY ||
        code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_PERM)
        return Health::Unusable;
    const auto check = db->queryOne("PRAGMA quick_check");
    return check && check->text(0) != "ok" ? Health::Damaged : Health::Unusable;
}

} // namespace

DatabaseState ensureDatabase(const fs::path &dataFolder, std::string_view packed, int shippedVersion,
                             fs::path *movedAside, std::string *error) {
    std::string why;
    const auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return DatabaseState::Failed;
    };
    std::error_code ec;
    const fs::path file = dataFolder / kDatabaseFile;
    const FirstStartLock lock(dataFolder);
    // Only a program holding the lock writes these: any found now were left by one that was killed.
    removeStaleTemporaries(
        dataFolder, [](const std::string &target) { return target == kDatabaseFile || target == kShippedFile; },
        std::chrono::seconds(0));
    fs::remove(dataFolder / kShippedFile, ec);
    FileKind kind = fileKind(file);
    if (kind == FileKind::NotRegular)
        return fail("数据库文件不是普通文件（符号链接、文件夹或设备），未打开");
    // An empty file (a write cut short) is replaced, unless a log beside it still holds its data.
    const bool emptyWithoutLog = kind == FileKind::Empty && fs::file_size(file.string() + "-wal", ec) == 0;
    bool damaged = kind == FileKind::Foreign;
    if (kind == FileKind::SQLite || (kind == FileKind::Empty && !emptyWithoutLog)) {
        const Health h = health(file, why);
        if (h == Health::Unusable)
            return fail(why);
        damaged = h == Health::Damaged;
    }
    if (damaged) {
        // Kept under another name, never deleted: the user's names may still be recoverable.
        const fs::path aside = asideName(file);
        if (!moveAside(file, aside))
            return fail("无法把损坏的数据库文件改名保存");
        if (movedAside)
            *movedAside = aside;
        kind = FileKind::Missing;
    }
    if (kind == FileKind::Missing || kind == FileKind::Empty) {
        fs::remove(file.string() + "-wal", ec);
        fs::remove(file.string() + "-shm", ec);
        // A broken packed copy writes an empty file, as the original did; opening it then fails.
        if (!writeFileBytes(file, unpack(packed)))
            return fail("无法写入数据库文件（磁盘已满或文件夹不可写）");
        return DatabaseState::Written;
    }
    std::string detail;
    int code = 0;
    auto db = db::Database::open(file, &detail, &code);
    if (!db)
        return fail(db::failureText(code, detail));
    if (db::dataVersion(*db) >= shippedVersion)
        return DatabaseState::Unchanged;
    // A refresh that cannot be made leaves the older data in use: names and favourites stay
    // readable, and the next start tries again.
    const auto outdated = [&](const std::string &why) {
        if (error)
            *error = "未能更新参考数据（" + why + "），仍使用原有数据";
        return DatabaseState::Outdated;
    };
    const fs::path shipped = dataFolder / kShippedFile;
    if (!writeFileBytes(shipped, unpack(packed)))
        return outdated("磁盘已满或文件夹不可写");
    const bool ok = db::replaceReferenceTables(*db, shipped, shippedVersion);
    fs::remove(shipped, ec);
    if (ok)
        return DatabaseState::Refreshed;
    return outdated(db->lastErrorCode() == SQLITE_FULL ? std::string("磁盘已满")
                                                       : db::failureText(db->lastErrorCode(), db->lastError()));
}

StartResult firstStart(const fs::path &program, const DataRoots &roots, std::string_view packedDb) {
    StartResult r;
    r.wasReset = applyResetMarker(program, roots);
    r.dataFolder = chooseDataFolder(roots);
    r.databaseFile = r.dataFolder / kDatabaseFile;
    // Pages and settings are written through temporaries too; one untouched for ten minutes was
    // left by a program that was killed (ensureDatabase sees to the database's own at once).
    removeStaleTemporaries(r.dataFolder, [](const std::string &) { return true; });
    r.database = ensureDatabase(r.dataFolder, packedDb, db::kShippedDataVersion, &r.movedAside, &r.error);
    // The surname-origin page, built from the same table: when it is missing, and afresh with
    // refreshed reference tables.
    if (r.database != DatabaseState::Failed)
        if (auto db = db::Database::open(r.databaseFile)) {
            db::ensureIndexes(*db); // a busy or read-only file still opens; its lists then read slower
            tools::ensureSurnameOriginPage(r.dataFolder, *db, r.database == DatabaseState::Refreshed);
        }
    return r;
}

fs::path installedMenuEntry(const fs::path &program) {
    return program.parent_path() / "share" / "applications" / (std::string(DIVUZA_APP_ID) + ".desktop");
}

bool writeLauncher(const fs::path &applicationsFolder, const fs::path &executable) {
    std::error_code ec;
    // File name and texts are UTF-8: desktop entries are UTF-8 by definition.
    const fs::path file = applicationsFolder / fs::path(u8"朗禾取名软件.desktop");
    fs::remove(file, ec);
    if (fs::exists(installedMenuEntry(executable.parent_path()), ec))
        return true;
    fs::create_directories(applicationsFolder, ec);
    std::string exec = executable.string();
    std::string quoted = "\"";
    for (char c : exec) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    const std::string entry = std::string("[Desktop Entry]\nType=Application\nName=") +
                              reinterpret_cast<const char *>(u8"朗禾取名软件") +
                              "\nComment=" + reinterpret_cast<const char *>(u8"宝宝取名助手") + "\nExec=" + quoted +
                              "\nTerminal=false\nCategories=Utility;\n";
    return writeFileBytes(file, entry);
}

} // namespace divuza::app
