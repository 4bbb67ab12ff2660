#include "lists/export.h"
#include "app/baby_profile.h"
#include "app/files.h"
#include "app/shared_library.h"
#include "text/gbk_text.h"

#include "text/gbk.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace divuza::lists {
namespace {

// libxlsxwriter, opened on the first spreadsheet export (see app/shared_library.h).
struct XlsxLibrary {
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    bool ok = false;
};

const XlsxLibrary &xlsxLibrary() {
    static const XlsxLibrary loaded = [] {
        static app::SharedLibrary so("libxlsxwriter.so." LXW_SOVERSION);
        XlsxLibrary x;
        so.bind(x.workbook_new_opt, "workbook_new_opt");
        so.bind(x.workbook_add_worksheet, "workbook_add_worksheet");
        so.bind(x.workbook_add_format, "workbook_add_format");
        so.bind(x.format_set_bold, "format_set_bold");
        so.bind(x.worksheet_write_string, "worksheet_write_string");
        so.bind(x.worksheet_write_number, "worksheet_write_number");
        so.bind(x.worksheet_set_column, "worksheet_set_column");
        so.bind(x.workbook_close, "workbook_close");
        x.ok = so.ok();
        return x;
    }();
    return loaded;
}

void pad(std::string &out, int count) {
    if (count > 0)
        out.append(static_cast<size_t>(count), ' ');
}

/// The eight cells of a row, viewed.
using Cells = std::array<std::string_view, 8>;

Cells cellsOf(const NameRow &row) {
    Cells c{};
    for (size_t i = 0; i < c.size() && i < row.size(); ++i)
        c[i] = row[i];
    return c;
}

void appendDashesReplaced(std::string &out, std::string_view s) {
    for (char c : s) {
        if (c == '-')
            out += "―";
        else
            out += c;
    }
}

void appendCsvLine(std::string &out, const Cells &cells, size_t count) {
    for (size_t c = 0; c < count; ++c) {
        if (c > 0)
            out += ',';
        if (c == 4 || c == 5)
            appendDashesReplaced(out, cells[c]);
        else
            out += cells[c];
    }
    out += "\r\n";
}

/// The width of a cell as the fixed-width file measures it: its spaces do not count.
int widthWithoutSpaces(std::string_view cell) {
    return cell.find(' ') == std::string_view::npos ? textWidth(cell) : textWidth(text::withoutSpaces(cell));
}

void appendFixedWidthLine(std::string &out, const Cells &cells, size_t count) {
    for (size_t c = 0; c < count; ++c) {
        out += cells[c];
        pad(out, 16 - widthWithoutSpaces(cells[c]));
    }
    out += "\r\n";
}

std::string_view numberText(char (&buffer)[24], int64_t v) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string_view(buffer, static_cast<size_t>(r.ptr - buffer));
}

bool isNumber(std::string_view s) {
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

int textWidth(std::string_view gbk) {
    int count = 0;
    bool f = false;
    for (unsigned char b : gbk) {
        const bool h = b >= 128 || b == '\r' || b == '\n';
        if (!h || f)
            ++count;
        f = f != h;
    }
    return count;
}

std::optional<std::string> prepareExportTarget(const std::filesystem::path &file) {
    if (!app::isReplaceableTarget(file))
        return "导出目标不是普通文件，未导出";
    app::removeStaleTemporaries(file.parent_path(), [](const std::string &target) {
        const std::string t = text::asciiLower(target);
        return t.ends_with(".csv") || t.ends_with(".txt") || t.ends_with(".xlsx");
    });
    return std::nullopt;
}

std::string csvHeader() {
    return "序号,名字,汉字拼音,汉字五行,汉字笔画,康熙笔画,天格,人格,地格,外格,总格,评分";
}

std::string csvText(const std::vector<NameRow> &rows) {
    std::string out = csvHeader() + "\r\n";
    for (const NameRow &row : rows)
        appendCsvLine(out, cellsOf(row), std::min<size_t>(row.size(), 8));
    return out;
}

namespace {

void appendFixedWidthTitles(std::string &out, const std::vector<std::string> &titles) {
    for (size_t i = 0; i < titles.size(); ++i) {
        const size_t column = i + 1;
        const int width = (column <= 4 || column == 6) ? 16 : 8;
        out += titles[i];
        pad(out, width - widthWithoutSpaces(titles[i]));
    }
    out += "\r\n";
}

} // namespace

std::string fixedWidthText(const std::vector<std::string> &titles, const std::vector<NameRow> &rows) {
    std::string out;
    appendFixedWidthTitles(out, titles);
    for (const NameRow &row : rows)
        appendFixedWidthLine(out, cellsOf(row), std::min<size_t>(row.size(), 8));
    return out;
}

struct ExportWriter::Impl {
    ExportFormat format;
    std::filesystem::path file;
    std::optional<app::FileWriter> text;
    // The workbook: built in a file beside the target and renamed over it on commit.
    const XlsxLibrary *xlsx = nullptr;
    std::filesystem::path temporary;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_row_t nextRow = 1;
    std::string utf8; // one field converted, reused
    bool failed = false;

    void addCells(const Cells &cells, size_t count) {
        if (failed)
            return;
        if (text) {
            std::string &out = text->buffer();
            if (format == ExportFormat::Csv)
                appendCsvLine(out, cells, count);
            else
                appendFixedWidthLine(out, cells, count);
            text->flushIfFull();
            return;
        }
        // Twelve fields: the grid cell splits at its commas into 天格 … 总格; numbers go in as numbers.
        lxw_col_t col = 0;
        const auto field = [&](std::string_view f, bool dashes) {
            lxw_error e;
            if (isNumber(f)) {
                int v = 0;
                std::from_chars(f.data(), f.data() + f.size(), v);
                e = xlsx->worksheet_write_number(sheet, nextRow, col, v, nullptr);
            } else {
                utf8.clear();
                if (dashes) {
                    std::string replaced;
                    appendDashesReplaced(replaced, f);
                    text::appendUtf8(utf8, replaced);
                } else {
                    text::appendUtf8(utf8, f);
                }
                e = xlsx->worksheet_write_string(sheet, nextRow, col, utf8.c_str(), nullptr);
            }
            failed = failed || e != LXW_NO_ERROR;
            ++col;
        };
        for (size_t c = 0; c < count; ++c) {
            if (c == 6) {
                std::string_view g = cells[c];
                for (size_t comma; (comma = g.find(',')) != std::string_view::npos; g.remove_prefix(comma + 1))
                    field(g.substr(0, comma), false);
                field(g, false);
            } else {
                field(cells[c], c == 4 || c == 5);
            }
        }
        ++nextRow;
    }

    void discardWorkbook() {
        if (book) {
            xlsx->workbook_close(book);
            book = nullptr;
        }
        if (!temporary.empty()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            temporary.clear();
        }
    }
};

ExportWriter::ExportWriter(const std::filesystem::path &file, ExportFormat format,
                           const std::vector<std::string> &titles)
    : impl_(std::make_unique<Impl>()) {
    Impl &w = *impl_;
    w.format = format;
    w.file = file;
    if (format != ExportFormat::Workbook) {
        w.text.emplace(file);
        if (format == ExportFormat::Csv)
            w.text->write(csvHeader() + "\r\n");
        else
            appendFixedWidthTitles(w.text->buffer(), titles);
        w.failed = !w.text->ok();
        return;
    }
    w.xlsx = &xlsxLibrary();
    w.temporary = w.xlsx->ok ? app::temporarySibling(file) : std::filesystem::path();
    if (w.temporary.empty()) {
        w.failed = true;
        return;
    }
    // Constant memory: each row goes to the sheet's temporary file as it is written, never held.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    w.book = w.xlsx->workbook_new_opt(w.temporary.string().c_str(), &options);
    w.sheet = w.book ? w.xlsx->workbook_add_worksheet(w.book, nullptr) : nullptr;
    if (!w.sheet) {
        w.discardWorkbook();
        w.failed = true;
        return;
    }
    lxw_format *bold = w.xlsx->workbook_add_format(w.book);
    w.xlsx->format_set_bold(bold);
    w.xlsx->worksheet_set_column(w.sheet, 1, 2, 14, nullptr);
    w.xlsx->worksheet_set_column(w.sheet, 3, 5, 11, nullptr);
    const std::string header = csvHeader();
    size_t start = 0;
    lxw_col_t col = 0;
    while (start <= header.size()) {
        const size_t comma = header.find(',', start);
        const std::string title = header.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        w.xlsx->worksheet_write_string(w.sheet, 0, col++, text::gbkToUtf8(title).c_str(), bold);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

ExportWriter::~ExportWriter() {
    if (impl_->book)
        impl_->discardWorkbook();
}

bool ExportWriter::ok() const {
    return !impl_->failed;
}

void ExportWriter::add(const NameRow &row) {
    impl_->addCells(cellsOf(row), std::min<size_t>(row.size(), 8));
}

void ExportWriter::add(int64_t sequence, const generation::NameCandidate &c) {
    char seq[24], score[24];
    impl_->addCells({numberText(seq, sequence), c.fullName, c.pinyin, c.elements, c.strokes, c.kangxiStrokes, c.grids,
                     numberText(score, c.score)},
                    8);
}

bool ExportWriter::commit() {
    Impl &w = *impl_;
    if (w.text)
        return !w.failed && w.text->commit();
    if (w.failed || !w.book) {
        w.discardWorkbook();
        return false;
    }
    const lxw_error closed = w.xlsx->workbook_close(w.book);
    w.book = nullptr;
    if (closed != LXW_NO_ERROR) {
        w.discardWorkbook();
        return false;
    }
    const std::filesystem::path tmp = std::move(w.temporary);
    w.temporary.clear();
    return app::replaceWithFile(tmp, w.file);
}

bool writeWorkbook(const std::filesystem::path &file, const std::vector<NameRow> &rows) {
    ExportWriter out(file, ExportFormat::Workbook);
    for (const NameRow &row : rows)
        out.add(row);
    return out.commit();
}

ExportOutcome exportStoredNames(db::Database &db, const StoredNameSelection &selection, ExportFormat format,
                                const std::filesystem::path &file, const std::vector<std::string> &titles) {
    ExportOutcome outcome;
    ExportWriter out(file, format, titles);
    const bool read = forEachStoredName(db, selection, [&](generation::NameCandidate &c) {
        out.add(++outcome.rows, c);
        return out.ok();
    });
    // Never an export cut short by a failed read in place of the user's previous file.
    outcome.readFailed = !read;
    outcome.written = read && out.commit();
    return outcome;
}

} // namespace divuza::lists
