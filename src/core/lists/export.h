#pragma once
// Exporting a list of name rows: the comma-separated file, the fixed-width text file and the
// spreadsheet workbook. Rows and titles are GBK; the text files are written as GBK.
#include "lists/name_rows.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::lists {

/// The width a text takes in the fixed-width file, counted over its GBK bytes: ASCII counts 1, a
/// two-byte character whose second byte is 128 or more counts 1, a CR LF pair counts 1.
int textWidth(std::string_view gbk);

/// The comma-separated text: the fixed header, then one line per row; "-" becomes "―" in the two
/// stroke columns. Lines end with CR LF; nothing is quoted.
std::string csvText(const std::vector<NameRow> &rows);

/// The fixed-width text: the titles (16 wide for columns 1-4 and 6, 8 for the others) and the rows
/// (every cell 16 wide), each cell padded by its width without spaces.
std::string fixedWidthText(const std::vector<std::string> &titles, const std::vector<NameRow> &rows);

/// Writes a workbook with the header of the comma-separated file and the same twelve fields a
/// row (numbers as numbers). False when it could not be written.
bool writeWorkbook(const std::filesystem::path &file, const std::vector<NameRow> &rows);

/// The three kinds of export file.
enum class ExportFormat { Csv, FixedWidth, Workbook };

/// An export file written a row at a time into a temporary file beside the target, which replaces
/// the target on commit(); memory stays flat at any number of rows (the workbook is written in
/// libxlsxwriter's constant-memory mode). Without commit() the target stays as it was.
class ExportWriter {
public:
    /// `titles` head the fixed-width file; the others have their fixed header.
    ExportWriter(const std::filesystem::path &file, ExportFormat format,
                 const std::vector<std::string> &titles = nameRowTitles());
    ~ExportWriter();
    ExportWriter(const ExportWriter &) = delete;
    ExportWriter &operator=(const ExportWriter &) = delete;

    /// False once the file could not be made or written.
    bool ok() const;
    void add(const NameRow &row);
    /// A stored name shown at position `sequence` (from 1), as nameRow() gives it.
    void add(int64_t sequence, const generation::NameCandidate &candidate);
    bool commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// How an export of stored names went.
struct ExportOutcome {
    int64_t rows = 0;
    bool written = false;    ///< the target now holds the export
    bool readFailed = false; ///< the database could not be read (the target stays as it was)
};

/// Exports the selected stored names best score first, streamed from the database into the file.
ExportOutcome exportStoredNames(db::Database &db, const StoredNameSelection &selection, ExportFormat format,
                                const std::filesystem::path &file,
                                const std::vector<std::string> &titles = nameRowTitles());

/// Made ready to export to `file`: stale temporary files of earlier exports killed mid-way
/// ("<name>.csv|txt|xlsx.XXXXXX", ours, untouched for 10 minutes) are removed from its folder.
/// Gives a refusal (GBK) when `file` exists and is not a regular file (a device, a link, a folder).
std::optional<std::string> prepareExportTarget(const std::filesystem::path &file);

/// The fixed header line of the comma-separated file (without the line end), GBK.
std::string csvHeader();

} // namespace divuza::lists
