// Table "字典": one row per character of assets/chars/zidian.tsv (made by assets/chars/derive_chars.py
// from Unihan and the haifeng86 Wubi table). jijie and xiangjie are filled elsewhere.
#include "fillers.h"
#include "text/gbk.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> splitTabs(const std::string &line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t'))
        out.push_back(field);
    return out;
}

bool fillZidian(divuza::db::Database &db, const std::filesystem::path &assets) {
    std::ifstream in(assets / "chars" / "zidian.tsv");
    if (!in) {
        std::cerr << "zidian: cannot read chars/zidian.tsv\n";
        return false;
    }
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0)
            continue;
        const auto f = splitTabs(line);
        if (f.size() != 7) {
            std::cerr << "zidian: bad line: " << line << "\n";
            return false;
        }
        std::vector<divuza::db::Param> params{std::stoi(f[0])};
        for (size_t i : {1, 2, 3, 4}) {
            const auto gbk = divuza::text::utf8ToGbk(f[i]);
            if (!gbk) {
                std::cerr << "zidian: no GBK form: " << line << "\n";
                return false;
            }
            params.emplace_back(*gbk);
        }
        params.emplace_back(std::stoi(f[5]));
        const auto pinyin = divuza::text::utf8ToGbk(f[6]);
        if (!pinyin) {
            std::cerr << "zidian: no GBK form: " << line << "\n";
            return false;
        }
        params.emplace_back(*pinyin);
        if (!db.exec("INSERT INTO \"字典\" (\"id\", \"zi\", \"py\", \"wubi\", \"bushou\", \"bihua\", \"pinyin\") "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     params))
            return false;
        ++rows;
    }
    return rows > 0;
}

const bool registered = divuza::mkdb::registerFiller("zidian", fillZidian);

} // namespace
