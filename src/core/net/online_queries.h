#pragma once
// The online queries: each fills a public site's form with the user's input, sends it with the
// HTTP client and cuts the answer into the texts of the controls it fills (or a page written
// into the data folder). The windows and the command line run the same function, so both show
// the same texts. Inputs, outputs and messages are GBK; control names are the windows' own.
#include "net/http.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divuza::db {
class Database;
}
namespace divuza::app {
class IniFile;
}

namespace divuza::net {

/// The kinds of site, each a base address ("http://host:port") under "[网络]" in divuza.ini.
enum class Site { Fortune, Horoscope, BirthChart, Zodiac, Search, Dictionary, SurnameOrigin };
inline constexpr Site kAllSites[] = {Site::Fortune, Site::Horoscope,  Site::BirthChart,   Site::Zodiac,
                                     Site::Search,  Site::Dictionary, Site::SurnameOrigin};

/// The INI key of a site (GBK): "算命网站", "星座网站", "八字网站", "生肖配对网站", "搜索地址",
/// "字典网站", "姓氏起源网站".
std::string siteKey(Site site);
/// The INI section of the addresses (GBK "网络").
std::string networkSection();

using SiteAddresses = std::map<Site, std::string>;
/// The addresses set in an INI file (missing keys are absent; trailing "/" removed).
SiteAddresses readSiteAddresses(const app::IniFile &ini);
/// Writes the addresses into the INI (every site's key, empty when unset).
void writeSiteAddresses(app::IniFile &ini, const SiteAddresses &addresses);

struct OnlineContext {
    SiteAddresses sites;
    HttpOptions http;
    std::filesystem::path dataFolder; ///< where pages are written
    db::Database *db = nullptr;       ///< the dictionary table; null: straight to the online dictionary
};

using QueryParams = std::map<std::string, std::string>;

struct QueryOutcome {
    std::string refusal;         ///< the input was refused: this text is shown, nothing was sent
    bool refusalInLabel = false; ///< the refusal is shown by a label of `display` (no message box)
    std::string focus;           ///< the control that takes the focus after a refusal
    std::string message;         ///< a network failure or an unset site ("未设置" + key); empty on success
    std::vector<std::pair<std::string, std::string>> display;         ///< control name → its text (CR LF breaks)
    std::vector<std::pair<std::string, std::filesystem::path>> files; ///< page name → file written
    std::string address;                                              ///< same-name search: the address to open
    std::string doneStatus; ///< status-bar text once done (birth chart: "已完成")
    bool failed() const { return !refusal.empty() || !message.empty(); }
};

/// The queries by their command-line names: "constellation", "fingerprint", "baby-sex",
/// "blood-type", "number", "zodiac", "birth-chart", "horoscope", "dictionary", "surname-origin",
/// "same-name".
const std::vector<std::string> &onlineQueryNames();

/// Runs one query (blocking: at most the time-outs of `context.http`). An unknown query name
/// gives a refusal. Params by query: constellation my, other; fingerprint code; baby-sex name,
/// age, month; blood-type my, other; number number, kind (QQ号|手机号|其它号码|empty); zodiac
/// my, other; birth-chart surname, given, sex, year, month, day, hour, minute, variant (1|3),
/// score-surname (default surname); horoscope button, sign; dictionary char; same-name name.
QueryOutcome runOnlineQuery(std::string_view query, const QueryParams &params, const OnlineContext &context);

/// The six horoscope buttons (GBK captions), in order: 今日运程 … 今年爱情运势.
const std::vector<std::string> &horoscopeButtons();

/// The page of a horoscope answer: head (style sheet and images on `site`) + cut + tail.
std::string horoscopePage(std::string_view answer, std::string_view site, bool lovePage);
/// The birth-chart page: fixed head + the chart table cut out of the answer, the site's notice
/// replaced by "分数：" + score.
std::string birthChartPage(std::string_view answer, bool secondVariant, std::string_view score);

} // namespace divuza::net
