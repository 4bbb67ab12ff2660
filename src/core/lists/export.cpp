#include "lists/export.h"
#include "text/gbk_text.h"
#include "app/baby_profile.h"
#include "app/files.h"
#include "app/shared_library.h"

#include "text/gbk.h"

#include <xlsxwriter.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace divuza::lists {
namespace {

std::string replaceDashes(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '-')
            out += "―";
        else
            out += c;
    }
    return out;
}

// libxlsxwriter, opened on the first spreadsheet export (see app/shared_library.h).
struct XlsxLibrary {
    decltype(&::workbook_new) workbook_new = nullptr;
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
        so.bind(x.workbook_new, "workbook_new");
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

/// The twelve fields of a row as the comma-separated file has them (the grid cell splits in five).
std::vector<std::string> fields(const NameRow &row) {
    std::vector<std::string> out;
    for (size_t c = 0; c < row.size(); ++c) {
        if (c == 6) {
            size_t start = 0;
            const std::string &g = row[c];
            while (true) {
                const size_t comma = g.find(',', start);
                out.push_back(g.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else {
            out.push_back(c == 4 || c == 5 ? replaceDashes(row[c]) : row[c]);
        }
    }
    return out;
}

bool isNumber(const std::string &s) {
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
    namespace fs = std::filesystem;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "导出目标不是普通文件，未导出";
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // app::temporarySibling's names: the target's name, "." and mkstemp's six letters or digits.
        const size_t dot = name.size() >= 7 ? name.size() - 7 : std::string::npos;
        if (dot == std::string::npos || name[dot] != '.')
            continue;
        bool sixAlnum = true;
        for (size_t i = dot + 1; i < name.size(); ++i)
            sixAlnum = sixAlnum && std::isalnum(static_cast<unsigned char>(name[i]));
        const std::string target = text::asciiLower(name.substr(0, dot));
        if (!sixAlnum || !(target.ends_with(".csv") || target.ends_with(".txt") || target.ends_with(".xlsx")))
            continue;
        struct stat t {};
        if (::lstat(it->path().c_str(), &t) != 0 || !S_ISREG(t.st_mode) || t.st_uid != ::geteuid())
            continue;
        std::error_code timeError;
        if (fs::last_write_time(it->path(), timeError) < staleBefore && !timeError)
            fs::remove(it->path(), timeError);
    }
    return std::nullopt;
}

std::string csvHeader() {
    return "序号,名字,汉字拼音,汉字五行,汉字笔画,康熙笔画,天格,人格,地格,外格,总格,评分";
}

std::string csvText(const std::vector<NameRow> &rows) {
    std::string out = csvHeader() + "\r\n";
    for (const NameRow &row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            out += (c == 4 || c == 5) ? replaceDashes(row[c]) : row[c];
        }
        out += "\r\n";
    }
    return out;
}

std::string fixedWidthText(const std::vector<std::string> &titles, const std::vector<NameRow> &rows) {
    std::string out;
    for (size_t i = 0; i < titles.size(); ++i) {
        const size_t column = i + 1;
        const int width = (column <= 4 || column == 6) ? 16 : 8;
        out += titles[i];
        pad(out, width - textWidth(text::withoutSpaces(titles[i])));
    }
    out += "\r\n";
    for (const NameRow &row : rows) {
        for (const std::string &cell : row) {
            out += cell;
            pad(out, 16 - textWidth(text::withoutSpaces(cell)));
        }
        out += "\r\n";
    }
    return out;
}

bool writeWorkbook(const std::filesystem::path &file, const std::vector<NameRow> &rows) {
    // Built in a file beside the target and renamed over it, so the previous export survives a failure.
    const XlsxLibrary &xlsx = xlsxLibrary();
    if (!xlsx.ok)
        return false;
    const std::filesystem::path tmp = app::temporarySibling(file);
    if (tmp.empty())
        return false;
    lxw_workbook *book = xlsx.workbook_new(tmp.string().c_str());
    if (!book) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    lxw_worksheet *sheet = xlsx.workbook_add_worksheet(book, nullptr);
    lxw_format *bold = xlsx.workbook_add_format(book);
    xlsx.format_set_bold(bold);
    const std::string header = csvHeader();
    size_t start = 0;
    lxw_col_t col = 0;
    while (start <= header.size()) {
        const size_t comma = header.find(',', start);
        const std::string title = header.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        xlsx.worksheet_write_string(sheet, 0, col++, text::gbkToUtf8(title).c_str(), bold);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    lxw_row_t r = 1;
    for (const NameRow &row : rows) {
        col = 0;
        for (const std::string &field : fields(row)) {
            if (isNumber(field))
                xlsx.worksheet_write_number(sheet, r, col, std::strtod(field.c_str(), nullptr), nullptr);
            else
                xlsx.worksheet_write_string(sheet, r, col, text::gbkToUtf8(field).c_str(), nullptr);
            ++col;
        }
        ++r;
    }
    xlsx.worksheet_set_column(sheet, 1, 2, 14, nullptr);
    xlsx.worksheet_set_column(sheet, 3, 5, 11, nullptr);
    if (xlsx.workbook_close(book) != LXW_NO_ERROR) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return app::replaceWithFile(tmp, file);
}

} // namespace divuza::lists
