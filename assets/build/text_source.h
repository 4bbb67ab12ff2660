#pragma once
// Reading the UTF-8 text sources under assets/ for the table fillers: tab-separated rows with
// "#" comment lines, each field converted to GBK, and the escapes \n (CR LF) and \t.
#include "text/gbk.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace divuza::mkdb {

inline std::string unescapeField(const std::string &s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            if (c == 'n')
                out += "\r\n";
            else if (c == 't')
                out += '\t';
            else
                out += c;
        } else {
            out += s[i];
        }
    }
    return out;
}

/// The rows of a TSV file as GBK fields. False (with a message) when the file is missing or a
/// field has no GBK form.
inline bool readGbkTsv(const std::filesystem::path &file, std::vector<std::vector<std::string>> &rows) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << "\n";
        return false;
    }
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            const std::string raw = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            auto gbk = text::utf8ToGbk(unescapeField(raw));
            if (!gbk) {
                std::cerr << file << ":" << number << ": text without a GBK form\n";
                return false;
            }
            fields.push_back(std::move(*gbk));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(std::move(fields));
    }
    return true;
}

} // namespace divuza::mkdb
