#include "app/startup.h"

#include <ctime>

#include "app/files.h"
#include "app/packed_data.h"
#include "db/schema.h"
#include "text/gbk.h"
#include "tools/surname_origin.h"

#include <cstdlib>
#include <ctime>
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

bool applyResetMarker(const fs::path &program, const DataRoots &roots) {
    std::error_code ec;
    const fs::path marker = program / "run.ini";
    if (!fs::exists(marker, ec))
        return false;
    fs::remove(marker, ec);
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

// A file SQLite cannot read at all (not a database, a damaged header, a truncated copy).
bool unreadable(const fs::path &file) {
    auto db = db::Database::open(file);
    if (!db)
        return true;
    db::dataVersion(*db);
    return db->lastStatementFailed();
}

} // namespace

DatabaseState ensureDatabase(const fs::path &dataFolder, std::string_view packed, int shippedVersion,
                             fs::path *movedAside) {
    std::error_code ec;
    const fs::path file = dataFolder / kDatabaseFile;
    if (fs::exists(file, ec) && unreadable(file)) {
        // Kept under another name, never deleted: the user's names may still be recoverable.
        const fs::path aside = asideName(file);
        fs::rename(file, aside, ec);
        if (ec)
            return DatabaseState::Failed;
        if (movedAside)
            *movedAside = aside;
    }
    if (!fs::exists(file, ec)) {
        // A broken packed copy writes an empty file, as the original did; opening it then fails.
        return writeFileBytes(file, unpack(packed)) ? DatabaseState::Written : DatabaseState::Failed;
    }
    auto db = db::Database::open(file);
    if (!db)
        return DatabaseState::Failed;
    if (db::dataVersion(*db) >= shippedVersion)
        return DatabaseState::Unchanged;
    const fs::path shipped = dataFolder / "newdata.shipped.tmp";
    if (!writeFileBytes(shipped, unpack(packed)))
        return DatabaseState::Failed;
    const bool ok = db::replaceReferenceTables(*db, shipped, shippedVersion);
    fs::remove(shipped, ec);
    return ok ? DatabaseState::Refreshed : DatabaseState::Failed;
}

StartResult firstStart(const fs::path &program, const DataRoots &roots, std::string_view packedDb) {
    StartResult r;
    r.wasReset = applyResetMarker(program, roots);
    r.dataFolder = chooseDataFolder(roots);
    r.databaseFile = r.dataFolder / kDatabaseFile;
    r.database = ensureDatabase(r.dataFolder, packedDb, db::kShippedDataVersion, &r.movedAside);
    // The surname-origin page, built from the same table: when it is missing, and afresh with
    // refreshed reference tables.
    if (r.database != DatabaseState::Failed)
        if (auto db = db::Database::open(r.databaseFile))
            tools::ensureSurnameOriginPage(r.dataFolder, *db, r.database == DatabaseState::Refreshed);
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
