#include "profile/comparison.h"

#include "numerology/characters.h"
#include "numerology/luck.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <functional>

namespace divuza::profile {
namespace {

const char *const kTitles[] = {"评分", "五格", "三才",     "五行", "平仄", "谐音", "字级",
                               "寓意", "搭配", "性别倾向", "热门", "避讳", "出处"};

int talentRank(const std::string &cls) {
    if (cls.empty())
        return -1;
    return cls == "大吉" ? 3 : cls == "吉" ? 2 : (cls == "中吉" || cls == "半吉" || cls == "平") ? 1 : 0;
}

int toneChanges(const std::vector<int> &tones) {
    int n = 0;
    for (size_t i = 1; i < tones.size(); ++i)
        n += tones[i] != tones[i - 1];
    return n;
}

int highestLevel(const quality::NameQuality &q) {
    int worst = 0;
    for (auto lv : q.levels)
        worst = std::max(worst, lv == quality::CharLevel::None ? 4 : static_cast<int>(lv));
    return worst;
}

// The value a row is ranked by (higher is better); nothing for rows without a best.
std::optional<int> rankOf(const ComparedName &n, Aspect a, bool withFavourable, bool withElders) {
    switch (a) {
    case Aspect::Score:
        return n.score.value_or(-1);
    case Aspect::Grids:
        return n.luckyGrids;
    case Aspect::ThreeTalents:
        return talentRank(n.talentClass);
    case Aspect::Elements:
        return withFavourable ? std::optional<int>(n.favourableCount) : std::nullopt;
    case Aspect::Tones:
        return toneChanges(n.quality.tones);
    case Aspect::Homophones:
        return -static_cast<int>(n.quality.homophones.size() + n.quality.notes.size());
    case Aspect::Levels:
        return -highestLevel(n.quality);
    case Aspect::Pairing:
        return n.profile.pairing.smooth ? 1 : 0;
    case Aspect::Popularity:
        return n.profile.popular ? 0 : 1;
    case Aspect::Avoidance:
        return withElders ? std::optional<int>(-static_cast<int>(n.profile.avoidance.size())) : std::nullopt;
    case Aspect::Source:
        return n.profile.source ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::string joined(const std::vector<std::string> &parts, const char *sep) {
    std::string s;
    for (const auto &p : parts)
        s += (s.empty() ? "" : sep) + p;
    return s;
}

} // namespace

std::string aspectTitle(Aspect a) {
    const auto i = static_cast<size_t>(a);
    return i < std::size(kTitles) ? kTitles[i] : "";
}

std::string cellText(const Comparison &c, size_t i, Aspect a) {
    const ComparedName &n = c.names.at(i);
    switch (a) {
    case Aspect::Score:
        return n.score ? std::to_string(*n.score) + "分" : "无";
    case Aspect::Grids:
        return n.gridText + "（" + std::to_string(n.luckyGrids) + "格吉）";
    case Aspect::ThreeTalents:
        return n.threeTalent.empty() ? "无"
                                     : n.threeTalent + (n.talentClass.empty() ? "" : "（" + n.talentClass + "）");
    case Aspect::Elements:
        return n.elements + (c.favourable.empty() ? "" : "（喜用" + std::to_string(n.favourableCount) + "字）");
    case Aspect::Tones: {
        std::string tones;
        for (int t : n.quality.tones)
            tones += (tones.empty() ? "" : " ") + std::to_string(t);
        return n.quality.pattern + "（" + tones + "）";
    }
    case Aspect::Homophones: {
        std::vector<std::string> parts;
        for (const auto &h : n.quality.homophones)
            parts.push_back(h.word + (h.strong ? "" : "（近音）"));
        for (const auto &note : n.quality.notes)
            parts.push_back(note);
        return parts.empty() ? "无" : joined(parts, "；");
    }
    case Aspect::Levels: {
        std::vector<std::string> parts;
        for (size_t k = 0; k < n.quality.characters.size(); ++k) {
            const auto lv = quality::levelName(n.quality.levels[k]);
            parts.push_back(n.quality.characters[k] + (lv.empty() ? std::string("未收录") : std::string(lv)));
        }
        return joined(parts, " ");
    }
    case Aspect::Meaning:
        return n.profile.meaningLine.empty() ? "无" : n.profile.meaningLine;
    case Aspect::Pairing:
        return quality::pairingText(n.profile.pairing);
    case Aspect::SexLean:
        return sexLeanName(n.profile.lean);
    case Aspect::Popularity:
        return n.profile.popular ? popularityText(*n.profile.popular) : "不在热门名单";
    case Aspect::Avoidance: {
        std::vector<std::string> parts;
        for (const auto &h : n.profile.avoidance)
            parts.push_back(avoidanceText(h));
        return parts.empty() ? "无" : joined(parts, "；");
    }
    case Aspect::Source:
        return n.profile.source ? verseSourceText(*n.profile.source) : "无";
    default:
        return {};
    }
}

Comparison compareNames(db::Database *db, const std::vector<std::string> &fullNames,
                        const std::vector<std::string> &surnames, const std::string &favourable,
                        const std::vector<Elder> &elders, std::string_view sex) {
    Comparison c;
    c.favourable = favourable;
    for (size_t i = 0; i < fullNames.size(); ++i) {
        ComparedName n;
        n.fullName = text::withoutSpaces(fullNames[i]);
        n.surname = i < surnames.size() ? text::withoutSpaces(surnames[i]) : std::string();
        n.score = numerology::nameScoreValue(n.fullName, n.surname);
        n.grids = numerology::computeFiveGrids(n.fullName, n.surname);
        n.gridText = numerology::fiveGridText(n.grids);
        for (const auto &g : {n.grids.tian, n.grids.ren, n.grids.di, n.grids.wai, n.grids.zong})
            n.luckyGrids += g && numerology::gridLuckCode(*g) >= 0 && numerology::gridLuckCode(*g) <= 1;
        if (!n.grids.empty()) {
            n.threeTalent = numerology::threeTalentOf(n.grids);
            if (db && !n.threeTalent.empty())
                n.talentClass = numerology::lookupThreeTalent(*db, n.threeTalent).jx;
        }
        n.elements = numerology::elementString(n.fullName);
        n.quality = quality::checkName(n.fullName, n.surname);
        n.profile = profileOf(n.fullName, n.surname, elders, db, sex);
        for (const auto &piece : numerology::splitCharacters(n.profile.givenName)) {
            const std::string e = numerology::elementOf(piece);
            n.favourableCount += !e.empty() && favourable.find(e) != std::string::npos;
        }
        c.names.push_back(std::move(n));
    }
    const int rows = static_cast<int>(Aspect::Count);
    c.best.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<std::optional<int>> ranks;
        for (const auto &n : c.names)
            ranks.push_back(rankOf(n, static_cast<Aspect>(r), !favourable.empty(), !elders.empty()));
        if (ranks.empty() || !ranks[0])
            continue;
        const int top = **std::max_element(ranks.begin(), ranks.end());
        std::vector<size_t> best;
        for (size_t i = 0; i < ranks.size(); ++i)
            if (*ranks[i] == top)
                best.push_back(i);
        // A row where every name does equally well marks nobody.
        if (best.size() < c.names.size())
            c.best[static_cast<size_t>(r)] = std::move(best);
    }
    return c;
}

} // namespace divuza::profile
