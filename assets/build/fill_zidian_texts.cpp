// Table "字典", jijie and xiangjie (after "zidian", which writes the rows). jijie is a short page
// of the facts we hold: readings, radical, strokes, Kangxi strokes, Wubi code, traditional form,
// five-element class and Unihan's English gloss (assets/dictionary/definitions.tsv). xiangjie is
// our explanation of the characters of the name pools (assets/dictionary/name_characters.tsv);
// a pool character we have not written up gets a short page of its facts.
#include "fillers.h"
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "text_source.h"

#include <map>
#include <set>

namespace {

using namespace divuza;

std::string readingsText(const std::string &readings) {
    std::string out;
    for (char c : readings)
        out += c == ',' ? std::string("，") : std::string(1, c);
    return out;
}

bool fillZidianTexts(db::Database &db, const std::filesystem::path &assets) {
    std::vector<std::vector<std::string>> definitions, explained;
    if (!mkdb::readGbkTsv(assets / "dictionary" / "definitions.tsv", definitions) ||
        !mkdb::readGbkTsv(assets / "dictionary" / "name_characters.tsv", explained))
        return false;
    std::map<std::string, std::string> gloss;
    for (const auto &d : definitions)
        if (d.size() == 2)
            gloss[d[0]] = d[1];
    std::map<std::string, std::pair<std::string, std::string>> meaning;
    for (const auto &e : explained)
        if (e.size() == 3)
            meaning[e[0]] = {e[1], e[2]};
    std::set<std::string> pooled;
    for (auto pool :
         {numerology::Pool::Boys, numerology::Pool::Girls, numerology::Pool::StarBoys, numerology::Pool::StarGirls})
        for (const auto &piece : numerology::splitCharacters(numerology::characterPool(pool)))
            pooled.insert(piece);

    const auto rows =
        db.query("SELECT \"id\", \"zi\", \"py\", \"wubi\", \"bushou\", \"bihua\", \"pinyin\" FROM \"字典\"");
    if (rows.empty()) {
        std::cerr << "zidian_texts: the table holds no rows\n";
        return false;
    }
    for (const auto &r : rows) {
        const std::string zi = r.text(1);
        const std::string readings = r.text(6).empty() ? r.text(2) : r.text(6);
        const int kangxi = numerology::kangxiStrokes(zi);
        const std::string traditional = numerology::traditionalForm(zi);
        const std::string element = numerology::elementOf(zi);

        std::string jijie = "<font size=5><b>" + zi + "</b></font><br>";
        jijie += "拼音：" + readingsText(readings) + "<br>";
        jijie += "部首：" + r.text(4) + "　笔画：" + r.text(5);
        if (kangxi > 0)
            jijie += "　康熙笔画：" + std::to_string(kangxi);
        jijie += "<br>";
        if (!r.text(3).empty())
            jijie += "五笔：" + r.text(3) + "<br>";
        if (!traditional.empty() && traditional != zi)
            jijie += "繁体：" + traditional + "<br>";
        if (!element.empty())
            jijie += "五行：" + element + "<br>";
        if (auto g = gloss.find(zi); g != gloss.end())
            jijie += "英文释义（Unihan kDefinition）：" + g->second + "<br>";

        std::string xiangjie;
        if (auto m = meaning.find(zi); m != meaning.end()) {
            xiangjie = "<b>详解：</b><br>　　" + m->second.first + "<br>　　" + m->second.second + "<br>";
        } else if (pooled.count(zi)) {
            xiangjie = "<b>详解：</b><br>　　“" + zi + "”字读" + r.text(2);
            if (!element.empty())
                xiangjie += "，五行属" + element;
            if (kangxi > 0)
                xiangjie += "，康熙笔画" + std::to_string(kangxi) + "画";
            xiangjie += "，是起名的常用字。<br>";
        }
        if (!db.exec("UPDATE \"字典\" SET \"jijie\" = ?, \"xiangjie\" = ? WHERE \"id\" = ?",
                     {jijie, xiangjie, r.text(0)}))
            return false;
    }
    // The dictionary look-up goes by character.
    return db.exec("CREATE INDEX IF NOT EXISTS \"字典_zi\" ON \"字典\" (\"zi\")");
}

const bool registered = mkdb::registerFiller("zidian_texts", fillZidianTexts);

} // namespace
