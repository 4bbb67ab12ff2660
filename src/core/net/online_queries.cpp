#include "net/online_queries.h"

#include "app/files.h"
#include "app/ini_file.h"
#include "calendar/signs.h"
#include "db/database.h"
#include "net/page_text.h"
#include "net/url.h"
#include "numerology/grids.h"
#include "text/gbk.h"
#include "text/gbk_text.h"
#include "tools/dictionary.h"

#include <functional>

namespace divuza::net {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const char *const kCrLf = "\r\n";

std::string param(const QueryParams &params, const char *key) {
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

std::string breaks(std::string_view s) {
    return replaceAll(s, "<br>", kCrLf);
}

std::size_t characterCount(std::string_view gbk) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < gbk.size(); ++n)
        i += static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size() ? 2 : 1;
    return n;
}

// A typed value that goes into a form body as it is: letters and digits stay, any other byte is
// percent-encoded so that "&" or "=" cannot add fields of their own.
std::string typedValue(std::string_view s) {
    std::string out;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += c;
        else
            out += urlEncodeBytes(std::string_view(&c, 1));
    }
    return out;
}

// The base address of a site, or nothing with the outcome's message saying it is not set.
std::optional<std::string> siteAddress(const OnlineContext &context, Site site, QueryOutcome &outcome) {
    const auto it = context.sites.find(site);
    if (it == context.sites.end() || it->second.empty()) {
        outcome.message = "未设置" + siteKey(site);
        return std::nullopt;
    }
    if (!hasHttpScheme(it->second)) {
        // A file: or other address is never read, whatever follows in it.
        outcome.message = siteKey(site) + "的地址必须以 http:// 或 https:// 开头";
        return std::nullopt;
    }
    return it->second;
}

// The page a form answers, or empty text with the outcome's message when the request failed.
std::string post(const OnlineContext &context, Site site, std::string_view path, std::string_view body,
                 QueryOutcome &outcome, int times = 1) {
    const auto base = siteAddress(context, site, outcome);
    if (!base)
        return {};
    HttpResponse response;
    for (int i = 0; i < times; ++i) {
        std::string headers;
        response = httpRequestText(*base + std::string(path), "post", headers, body, context.http);
        if (!response.ok())
            break;
    }
    outcome.message = response.error;
    return response.body;
}

std::string get(const OnlineContext &context, Site site, std::string_view path, QueryOutcome &outcome) {
    const auto base = siteAddress(context, site, outcome);
    if (!base)
        return {};
    HttpResponse response = httpGet(*base + std::string(path), context.http);
    outcome.message = response.error;
    return response.body;
}

fs::path writePage(const OnlineContext &context, const char *name, std::string_view page, QueryOutcome &outcome) {
    const fs::path file = context.dataFolder / fs::path(text::gbkToUtf8(name));
    if (context.dataFolder.empty() || !app::writeFileBytes(file, page)) {
        if (outcome.message.empty())
            outcome.message = "无法写入文件 " + std::string(name);
        return {};
    }
    outcome.files.emplace_back(name, file);
    return file;
}

void show(QueryOutcome &outcome, const char *control, std::string text) {
    outcome.display.emplace_back(control, std::move(text));
}

QueryOutcome constellation(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string body = "act=ok&p1=" + urlEncodeBytes(param(p, "my")) +
                             "&p2=" + urlEncodeBytes(param(p, "other")) + "&Submit1=%BF%AA%CA%BC%C5%E4%B6%D4";
    const std::string page = post(c, Site::Fortune, "/qinglv/pd_astro.asp", body, o);
    show(o, "标签星座配对结果", breaks("星座配对结果：" + cutFirst(page, "双方星座：<font color=blue>", "</font>")));
    show(o, "标签星座配对结果1", breaks(cutFirst(page, "</font><br><br><font color=red>", "</font>")));
    const std::string x = cutFirst(page, "</font><br><br>", "</tr>");
    show(o, "编辑框星座配对结果", breaks(cutFirst(x, "</font>", "</td>")));
    return o;
}

QueryOutcome fingerprint(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string code = param(p, "code");
    if (characterCount(code) <= 4) {
        o.refusal = "指纹代码出错，请输入5个x或o的字母";
        o.refusalInLabel = true;
        o.focus = "编辑框指纹代码";
        show(o, "标签指纹代码", o.refusal);
        show(o, "标签指纹代码为", "");
        return o;
    }
    show(o, "标签指纹代码", code);
    const std::string page = post(c, Site::Fortune, "/yuce/zwsm.asp",
                                  "act=ok&zwdm=" + typedValue(code) + "&Submit1=%C1%A2%BF%CC%B2%E2%CB%E3", o);
    show(o, "标签性格解析", cutFirst(page, "性格解析：<font color=ff1100>", "</font>"));
    return o;
}

QueryOutcome babySex(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string body = "act=ok&cs=1&mqname=" + urlEncodeBytes(param(p, "name")) +
                             "&nn=" + typedValue(param(p, "age")) + "&yue=" + typedValue(param(p, "month")) +
                             "&sub=%BF%AA%CA%BC%CD%C6%CB%E3";
    const std::string page = post(c, Site::Fortune, "/yuce/snsn.asp", body, o);
    const std::string cut = cutFirst(page, "#0000FF\">", "</font><br><br>");
    show(o, "编辑框生男生女查询结果",
         replacePairs(cut, {{"</font>", " "}, {"<br>", kCrLf}, {"&nbsp;<font color=\"#FF0000\">", ""}}));
    return o;
}

QueryOutcome bloodType(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string body = "act=xxok&p3=" + urlEncodeBytes(param(p, "my")) +
                             "&p4=" + urlEncodeBytes(param(p, "other")) + "&Submit1=" + urlEncodeBytes("开始配对");
    const std::string page = post(c, Site::Fortune, "/qinglv/pd_sxxx.asp", body, o);
    const std::string a = cutFirst(page, "配对生肖：<font color=blue>", "</font>");
    const std::string b = cutFirst(page, "</font><br><br>", "</tr>");
    const std::string cc = breaks(cutFirst(b, "</font><br><br>", "<br></td>"));
    const std::string d = cutFirst(b, "<font color=red>", "</font>");
    show(o, "编辑框血型配对", "配对血型：" + a + kCrLf + kCrLf + d + kCrLf + kCrLf + cc);
    return o;
}

QueryOutcome numberLuck(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string number = text::withoutSpaces(param(p, "number"));
    const std::string kindName = param(p, "kind");
    std::string kind;
    if (kindName == "QQ号") {
        kind = "QQ%BA%C5%C2%EB";
    } else if (kindName == "手机号") {
        if (number.size() < 11) {
            o.refusal = "请输入正确的手机号码!";
            o.focus = "编辑框分析号码";
            return o;
        }
        kind = "%CA%D6%BB%FA%BA%C5%C2%EB";
    } else if (kindName == "其它号码") {
        kind = "&Submit1"; // the site's own form sends this for the third kind
    }
    const std::string body = "act=ok&word=" + typedValue(number) + "&k=" + kind + "&Submit1=%C1%A2%BF%CC%B7%D6%CE%F6";
    const std::string page = post(c, Site::Fortune, "/yuce/hmjx.asp", body, o);
    const Pairs three = {{"<span class=\"red\">", ""}, {"</span></td>", ""}, {"</span>", ""}};
    Pairs five = three;
    five.insert(five.end(), {{"<font color=blue><strong>", ""}, {"</strong></font>", ""}});
    show(o, "编辑框分析号码结果", "您分析的号码：" + replacePairs(cutFirst(page, "您分析的号码：", "</td>"), three));
    show(o, "编辑框分析号码结果1", "号码吉凶分析：" + replacePairs(cutFirst(page, ">号码吉凶分析：", "</span>"), five));
    show(o, "编辑框分析号码结果2", "主人个性分析：" + replacePairs(cutFirst(page, ">主人个性分析：", "</td>"), five));
    return o;
}

QueryOutcome zodiac(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string body = "chk=shengxiaopeidui&p5=" + urlEncodeBytes(param(p, "my")) +
                             "&p6=" + urlEncodeBytes(param(p, "other")) + "&Submit=%BF%EC%CB%D9%C5%E4%B6%D4";
    const std::string page = post(c, Site::Zodiac, "/shengxiaopeidui.asp", body, o);
    const std::string x = replaceAll(cutFirst(page, "><font color=#FF0000>", "</font></td>"), "&nbsp;", "  ");
    std::string appended;
    for (const std::string &piece : cutAll(page, "td valign=\"middle\">", "</td>"))
        appended += breaks(piece);
    show(o, "编辑框生肖查看", x + kCrLf + appended);
    return o;
}

const char kChartTable[] = "<table width=\"100%\" border=\"0\" cellpadding=\"2\" cellspacing=\"1\" "
                           "bgcolor=\"#5391EE\"  style=\"MARGIN-BOTTOM: 10px; "
                           "table-layout:fixed;word-wrap:break-word;\">";

QueryOutcome birthChart(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string surname = param(p, "surname"), given = param(p, "given");
    const struct {
        bool refused;
        const char *message, *focus;
    } checks[] = {{surname.size() <= 1, "姓氏没有输入", "编辑框生辰八字姓"},
                  {surname.size() > 4, "姓氏不能超过两个汉字", "编辑框生辰八字姓"},
                  {given.size() > 6, "名不能超过三个汉字", "编辑框生辰八字名字"},
                  {given.size() <= 1, "名未输入", "编辑框生辰八字名字"}};
    for (const auto &check : checks)
        if (check.refused) {
            o.refusal = check.message;
            o.focus = check.focus;
            return o;
        }
    const bool second = param(p, "variant") == "3";
    const std::string body = "xing=" + urlEncodeBytes(surname) + "&ming=" + urlEncodeBytes(given) +
                             "&xingbie=" + urlEncodeBytes(param(p, "sex")) +
                             "&xuexing=A&nian=" + typedValue(param(p, "year")) +
                             "&yue=" + typedValue(param(p, "month")) + "&ri=" + typedValue(param(p, "day")) +
                             "&hh=" + typedValue(param(p, "hour")) + "&mm=" + typedValue(param(p, "minute"));
    const std::string page = post(c, Site::BirthChart, "/sm/sm.asp?sm=1", body, o, second ? 2 : 1);
    std::string scoreSurname = text::withoutSpaces(param(p, "score-surname"));
    if (scoreSurname.empty())
        scoreSurname = text::withoutSpaces(surname);
    const std::string score = numerology::nameScore(surname + given, scoreSurname);
    writePage(c, "scbz.htm", birthChartPage(page, second, score), o);
    o.doneStatus = "已完成";
    return o;
}

QueryOutcome horoscope(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string button = param(p, "button"), sign = param(p, "sign");
    const auto &buttons = horoscopeButtons();
    std::size_t index = 0;
    while (index < buttons.size() && buttons[index] != button)
        ++index;
    if (index == buttons.size()) {
        o.refusal = "没有这个运程按钮：" + button;
        return o;
    }
    if (sign.empty()) {
        o.refusal = "请先选择出生的月和日（星座由此而定）";
        o.focus = "组合框名字评分月";
        return o;
    }
    // Only a sign's own name goes into the path: anything else could name another page of the site.
    const auto english = calendar::englishSignName(sign);
    if (!english) {
        o.refusal = "星座名无效：" + sign;
        return o;
    }
    static const char *const suffixes[] = {"", "1.html", "2.html", "3.html", "4.html", "5.html"};
    const std::string answer = get(c, Site::Horoscope, "/fortune/" + *english + "/" + suffixes[index], o);
    const auto base = c.sites.find(Site::Horoscope);
    writePage(c, "jryc.htm", horoscopePage(answer, base == c.sites.end() ? "" : base->second, index == 5), o);
    return o;
}

QueryOutcome dictionary(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string t = text::withoutSpaces(param(p, "char"));
    if (t.empty()) {
        o.refusal = "请输入要查的汉字";
        o.focus = "编辑框2";
        return o;
    }
    if (c.db)
        if (auto page = tools::dictionaryTablePage(*c.db, t)) {
            writePage(c, "temp单字.htm", *page, o);
            return o;
        }
    const std::string answer = get(c, Site::Dictionary, tools::onlineDictionaryPath(t), o);
    writePage(c, "temp单字.htm",
              o.message.empty() ? tools::onlineDictionaryPage(answer) : tools::notInDictionaryPage(t), o);
    return o;
}

QueryOutcome surnameOrigin(const QueryParams &, const OnlineContext &c) {
    QueryOutcome o;
    const std::string answer = get(c, Site::SurnameOrigin, "/qm/xsqy/xsqy/", o);
    if (o.message.empty())
        writePage(c, "xsqyweb.htm", answer, o);
    return o;
}

QueryOutcome sameName(const QueryParams &p, const OnlineContext &c) {
    QueryOutcome o;
    const std::string name = param(p, "name");
    if (text::withoutSpaces(name).empty()) {
        o.refusal = "请先选择一个名字";
        return o;
    }
    if (const auto base = siteAddress(c, Site::Search, o))
        o.address = *base + "/s?q=" + tools::percentEncodeUtf8(name);
    return o;
}

using Runner = QueryOutcome (*)(const QueryParams &, const OnlineContext &);
const std::vector<std::pair<std::string, Runner>> &runners() {
    static const std::vector<std::pair<std::string, Runner>> all = {
        {"constellation", constellation},  {"fingerprint", fingerprint}, {"baby-sex", babySex},
        {"blood-type", bloodType},         {"number", numberLuck},       {"zodiac", zodiac},
        {"birth-chart", birthChart},       {"horoscope", horoscope},     {"dictionary", dictionary},
        {"surname-origin", surnameOrigin}, {"same-name", sameName}};
    return all;
}

std::string trimmedAddress(std::string s) {
    while (!s.empty() && (s.back() == '/' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.erase(s.begin());
    return s;
}

} // namespace

std::string siteKey(Site site) {
    switch (site) {
    case Site::Fortune:
        return "算命网站";
    case Site::Horoscope:
        return "星座网站";
    case Site::BirthChart:
        return "八字网站";
    case Site::Zodiac:
        return "生肖配对网站";
    case Site::Search:
        return "搜索地址";
    case Site::Dictionary:
        return "字典网站";
    case Site::SurnameOrigin:
        break;
    }
    return "姓氏起源网站";
}

std::string networkSection() {
    return "网络";
}

SiteAddresses readSiteAddresses(const app::IniFile &ini) {
    SiteAddresses out;
    for (Site s : kAllSites) {
        std::string v = trimmedAddress(ini.value(networkSection(), siteKey(s)));
        if (!v.empty())
            out[s] = std::move(v);
    }
    return out;
}

void writeSiteAddresses(app::IniFile &ini, const SiteAddresses &addresses) {
    for (Site s : kAllSites) {
        const auto it = addresses.find(s);
        ini.set(networkSection(), siteKey(s), it == addresses.end() ? std::string() : trimmedAddress(it->second));
    }
}

const std::vector<std::string> &onlineQueryNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto &r : runners())
            n.push_back(r.first);
        return n;
    }();
    return names;
}

QueryOutcome runOnlineQuery(std::string_view query, const QueryParams &params, const OnlineContext &context) {
    for (const auto &[name, run] : runners())
        if (name == query)
            return run(params, context);
    QueryOutcome o;
    o.refusal = "没有这个查询：" + std::string(query);
    return o;
}

const std::vector<std::string> &horoscopeButtons() {
    static const std::vector<std::string> buttons = {"今日运程", "明日运程", "本周运程",
                                                     "本月运程", "今年运程", "今年爱情运势"};
    return buttons;
}

std::string horoscopePage(std::string_view answer, std::string_view site, bool lovePage) {
    const std::string x =
        lovePage ? cutFirst(answer, "<dt><img src=", "★") : cutFirst(answer, "<dt><span>", "></div></div>");
    std::string page = "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
                       "\r\n<TITLE>星座的运程</TITLE>\r\n<link href=\"" +
                       std::string(site) +
                       "/Static/css/fortune.css\" rel=\"stylesheet\" type=\"text/css\" />\r\n"
                       "</head>\r\n<body>\r\n<dt><img src=\t\t" +
                       x;
    if (!lovePage)
        page += "</div></td>\r\n    </tr>\r\n</tbody>\r\n</table>\r\n</body></html>";
    page = replaceAll(page, "/static/images/", std::string(site) + "/static/images/");
    if (!lovePage)
        page = replaceAll(page, "<dt><img src=", "<dt>");
    return page;
}

std::string birthChartPage(std::string_view answer, bool secondVariant, std::string_view score) {
    const std::string piece =
        secondVariant
            ? cutFirst(answer,
                       "<input type=\"button\" value=\"观音灵签\" onClick=\"(location='chouqian/guanyin.asp')\" "
                       "style=\"cursor:hand;COLOR: #FF0000;\" class=\"button\" /></td>\r\n    </tr>\r\n  "
                       "</tbody>\r\n</table>",
                       "<td align=\"left\" class=new style=\"PADDING-BOTTOM:5px\"><script "
                       "src=\"../images/urlcopy.js\"></script></td>")
            : cutFirst(answer, kChartTable, "</tr>\r\n  </TBODY>\r\n</TABLE>");
    const std::string head = std::string("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                         "charset=gb2312\" />\r\n<title>生辰八字</title>\r\n</head>\r\n<body>\r\n"
                                         "<div id=\"left\">\r\n") +
                             kChartTable +
                             "\r\n<tr>\r\n<td width=\"6%\" rowspan=\"6\" bgcolor=\"#FFFFFF\" class=\"new\">\r\n" +
                             kChartTable + "\r\n<tbody>";
    return head + replaceAll(piece,
                             "重要说明：本结果为系统自动分析，仅供参考，八字缺什么与补什么无关，具体应由专业老师分析！",
                             "分数：" + std::string(score));
}

} // namespace divuza::net
