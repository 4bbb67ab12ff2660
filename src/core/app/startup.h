#pragma once
// Start-up steps shared by the desktop app and the command line: the data folder, the reset
// marker, the temporary-folder refusal and the application database on disk.
#include <filesystem>
#include <string>
#include <string_view>

namespace divuza::app {

namespace fs = std::filesystem;

/// The two candidate roots of the data folder, tried in this order (the original "D:" and "C:").
struct DataRoots {
    fs::path primary;  ///< $XDG_DATA_HOME, default ~/.local/share
    fs::path fallback; ///< $XDG_CONFIG_HOME, default ~/.config
};

/// The roots as the environment gives them.
DataRoots rootsFromEnvironment();

/// The folder the running executable lives in.
fs::path programFolder();

/// $TMPDIR, or /tmp.
fs::path temporaryFolder();

/// True when `program` lies inside `temp` (the program was started from an unpacked archive).
bool isInsideTemporaryFolder(const fs::path &program, const fs::path &temp);

/// The refusal shown when the program runs from inside the temporary folder (GBK).
std::string temporaryFolderMessage();
std::string temporaryFolderTitle();

/// Where a double-click on "完整名字" leaves the reset marker "run.ini": beside the program when
/// this user may write that folder and the program is not installed (installedMenuEntry), else in
/// the user's own configuration folder, <fallback>/divuza/run.ini.
fs::path resetMarkerFile(const fs::path &program, const DataRoots &roots);

/// Leaves the reset marker for the next start (resetMarkerFile); false when it could not be written.
bool writeResetMarker(const fs::path &program, const DataRoots &roots);

/// If "run.ini" exists in `program` or in <fallback>/divuza/, deletes it and then both "divuza"
/// trees. A marker that cannot be deleted (left by another user in an installed program's folder)
/// wipes nothing: it would wipe again at every start. True when it wiped.
bool applyResetMarker(const fs::path &program, const DataRoots &roots);

/// Creates <primary>/divuza/data/ and writes the empty test file "1.txt" there; when that
/// fails, creates <fallback>/divuza/data/ and uses it without a test. Returns the data folder.
fs::path chooseDataFolder(const DataRoots &roots);

/// Outdated: the file holds older reference data that could not be refreshed (a full disk, say;
/// `error` says why); it is used as it is and the next start tries again.
enum class DatabaseState { Written, Refreshed, Unchanged, Outdated, Failed };

/// Makes sure "newdata.dll" in `dataFolder` exists: written from the packed copy when missing or
/// empty; when it holds older reference data than `packed`, its reference tables are replaced.
/// The file is looked at before SQLite opens it: a link, folder or device is refused. A file that
/// is not a database or is corrupt is renamed aside with its "-wal" (its new path in
/// `movedAside`; "-shm" deleted) and written afresh; a busy, locked, full, read-only or failing
/// file is left alone and `error` (GBK) says what happened. Runs under an exclusive lock on
/// "newdata.dll.lock" in the folder, so programs starting together write the file once; under it,
/// the temporary files of a start or refresh that was killed are removed.
DatabaseState ensureDatabase(const fs::path &dataFolder, std::string_view packed, int shippedVersion,
                             fs::path *movedAside = nullptr, std::string *error = nullptr);

/// File names inside the data folder.
inline constexpr const char *kDatabaseFile = "newdata.dll";
inline constexpr const char *kSettingsFile = "divuza.ini";

struct StartResult {
    fs::path dataFolder;
    fs::path databaseFile;
    DatabaseState database = DatabaseState::Failed;
    bool wasReset = false;
    fs::path movedAside; ///< where an unreadable database was moved before a fresh one was written
    std::string error;   ///< why the database is not usable or not refreshed (GBK), with Failed or Outdated
};

/// The steps of the first activation that do not need a window, in their order; `packedDb` is
/// the shipped database (app::packedDatabase() in the programs).
StartResult firstStart(const fs::path &program, const DataRoots &roots, std::string_view packedDb);

/// The menu entry a package installs beside the program: <prefix>/share/applications/<id>.desktop
/// for a program in <prefix>/bin.
fs::path installedMenuEntry(const fs::path &program);

/// Writes the XDG launcher "朗禾取名软件.desktop" into `applicationsFolder` afresh; when the program
/// was installed with its own menu entry (installedMenuEntry), only removes an earlier launcher,
/// which would list the program twice.
bool writeLauncher(const fs::path &applicationsFolder, const fs::path &executable);

} // namespace divuza::app
