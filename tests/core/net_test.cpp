// The HTTP client and the online queries against a fake site served on 127.0.0.1 inside the test.
#include "app/files.h"
#include "app/ini_file.h"
#include "net/http.h"
#include "net/online_queries.h"
#include "net/page_text.h"
#include "net/url.h"
#include "numerology/grids.h"
#include "tools/dictionary.h"

#include "test_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace divuza::net {
namespace {

using namespace std::chrono_literals;

TEST(PageText, CutsAndReplacements) {
    struct Case {
        const char *text, *start, *end, *want;
    };
    const Case first[] = {
        {"a<b>X</b>c", "<b>", "</b>", "X"},
        {"a<b>X</b>c", "<B>", "</b>", ""}, // exact letter case
        {"no marker", "<b>", "</b>", ""},
        {"a<b>X", "<b>", "</b>", ""},
        {"a<b>X</b>", "", "</b>", "a<b>X"},
        {"a<b>X</b>", "<b>", "", "X</b>"},
        {"a<b>X</b>", "", "", ""},
        // 啊 is B0 A1: a marker "\xA1<" must not match across its trail byte.
        {"\xB0\xA1<i>Y</i>", "\xA1<", "</i>", ""},
    };
    for (const Case &c : first)
        EXPECT_EQ(cutFirst(c.text, c.start, c.end), c.want) << c.text << " | " << c.start;

    EXPECT_EQ(cutAll("<td>a</td><TD>b</TD><td>c", "<td>", "</td>"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_TRUE(cutAll("<td>a</td>", "", "</td>").empty());
    EXPECT_EQ(replacePairs("A<BR>b<br>", {{"<br>", "\r\n"}, {"", "x"}, {"b", "c"}}), "A\r\nc\r\n");
    EXPECT_EQ(urlEncodeBytes("ab"), "%61%62");
    EXPECT_EQ(urlEncodeBytes("张"), "%D5%C5");
}

// A page of repeated start markers used to cost time and memory by the square of its length.
TEST(PageText, CutAllOfRepeatedStartMarkersIsBounded) {
    std::string page;
    for (int i = 0; i < 40000; ++i)
        page += "<td>";
    page += "x</td>";
    const auto pieces = cutAll(page, "<td>", "</td>");
    ASSERT_FALSE(pieces.empty());
    size_t total = 0;
    for (const auto &p : pieces)
        total += p.size();
    EXPECT_LE(total, page.size()); // overlapping pieces stop before they outgrow the page
    EXPECT_EQ(pieces.front().size(), page.size() - 4 - 5);

    // One end serves the starts before it; a start after the last end gets an empty piece.
    EXPECT_EQ(cutAll("<a>1<a>2</a><a>3</a><a>", "<a>", "</a>"), (std::vector<std::string>{"1<a>2", "2", "3", ""}));
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "<b>" + std::to_string(i) + "</b>";
    const auto each = cutAll(many, "<b>", "</b>");
    ASSERT_EQ(each.size(), kMaxCutPieces);
    EXPECT_EQ(each[999], "999");
}

TEST(Url, SplitsHostPortAndPath) {
    struct Case {
        const char *url, *host;
        int port;
        const char *path;
        bool valid;
    };
    const Case cases[] = {
        {"http://Example.COM:8080/a/b.asp?x=1", "example.com", 8080, "/a/b.asp?x=1", true},
        {"http://example.com", "example.com", 80, "/", true},
        {"example.com/x", "example.com", 80, "/x", true},
        {"https://s.example/s?q=1", "s.example", 443, "/s?q=1", true},
        {"http://h:99999/", "", 80, "/", false},
        {"http://h:abc/", "", 80, "/", false},
        {"http://h:80809a?b/", "", 80, "/", false},      // more than five characters after ":"
        {"http://h:8080999999999/", "", 80, "/", false}, // found by the fuzzer: the digits overflowed
        {"http:///x", "", 80, "/x", false},
        {"HTTP://Example.com/x", "example.com", 80, "/x", true},
        {"HTTPS://s.example/", "s.example", 443, "/", true},
        {"file:///etc/passwd?http://evil.example/", "", 80, "/", false}, // never read as http
        {"ftp://h/x", "", 80, "/", false},
        {"http://h/a\r\nX-Injected: 1", "", 80, "/", false},
        {"http://h/a b", "", 80, "/", false},
    };
    for (const Case &c : cases) {
        const UrlParts u = splitUrl(c.url);
        EXPECT_EQ(u.valid, c.valid) << c.url;
        if (!c.valid)
            continue;
        EXPECT_EQ(u.host, c.host) << c.url;
        EXPECT_EQ(u.port, c.port) << c.url;
        EXPECT_EQ(u.path, c.path) << c.url;
    }
}

TEST(Url, CompletesHeaders) {
    const std::string withReferer = completeRequestHeaders("http://h/p", "GET", "referer: http://x/\r\n", "");
    EXPECT_EQ(withReferer.find("Referer: "), std::string::npos);
    EXPECT_NE(withReferer.find("Accept-Language: zh-cn\r\n"), std::string::npos);
    const std::string emptyPost = completeRequestHeaders("http://h/p", "POST", "", "");
    EXPECT_EQ(emptyPost.find("Content-"), std::string::npos);
    const std::string post = completeRequestHeaders("http://h/p", "POST", "", "a=1");
    EXPECT_NE(post.find("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"), std::string::npos);
    EXPECT_NE(post.find("Referer: http://h/p\r\n"), std::string::npos);
}

// What the fake site received.
struct Received {
    std::string method, target, version, body;
    httplib::Headers headers;
    std::string header(const char *name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string("(none)") : it->second;
    }
};

class FakeSite : public ::testing::Test {
protected:
    void SetUp() override {
        auto answer = [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard lock(mutex_);
                received_.push_back({req.method, req.target, req.version, req.body, req.headers});
            }
            if (req.path == "/slow")
                std::this_thread::sleep_for(1500ms);
            if (req.path == "/cookie")
                res.set_header("Set-Cookie", "sid=42; path=/");
            if (req.path == "/away") {
                res.set_redirect("http://127.0.0.2:" + std::to_string(port_) + "/landing");
                return;
            }
            if (req.path == "/form") {
                res.set_header("Set-Cookie", "hop=7");
                res.set_redirect("/landing");
                return;
            }
            if (req.path == "/loop") {
                res.set_redirect("/loop");
                return;
            }
            if (req.path == "/picture") {
                res.set_content(std::string(64, 'x'), "image/png");
                return;
            }
            if (req.path == "/missing") {
                res.status = 404;
                return;
            }
            res.set_content(page_, "text/html; charset=gb2312");
        };
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
        context_.dataFolder = dir_.path();
        context_.http.totalTimeoutMs = 5000;
        for (Site s : kAllSites)
            context_.sites[s] = base();
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    divuza::testing::TestDir dir_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::string page_;
    OnlineContext context_;
};

TEST_F(FakeSite, SendsTheRequestLinesAndHeaders) {
    page_ = "hello";
    std::string headers;
    const HttpResponse post = httpRequestText(base() + "/a/b.asp?x=1", "post", headers, "k=v");
    EXPECT_TRUE(post.ok()) << post.error;
    EXPECT_EQ(post.body, "hello");
    EXPECT_NE(post.headers.find("HTTP/1.1 200"), std::string::npos);
    const HttpResponse get = httpGet(base() + "/g");
    EXPECT_EQ(get.body, "hello");

    const auto r = received();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].target, "/a/b.asp?x=1");
    EXPECT_EQ(r[0].version, "HTTP/1.1");
    EXPECT_EQ(r[0].body, "k=v");
    EXPECT_EQ(r[0].header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
    EXPECT_EQ(r[0].header("Referer"), base() + "/a/b.asp?x=1");
    EXPECT_EQ(r[0].header("Accept-Language"), "zh-cn");
    EXPECT_EQ(r[0].header("Accept").substr(0, 19), "image/gif, image/x-");
    EXPECT_EQ(r[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r[0].header("Content-Length"), "3");
    EXPECT_EQ(r[0].header("Expect"), "(none)");
    // The caller's text comes back with what the client added.
    EXPECT_NE(headers.find("Content-Length: 3\r\n"), std::string::npos);

    EXPECT_EQ(r[1].method, "GET");
    EXPECT_EQ(r[1].version, "HTTP/1.0");
    EXPECT_EQ(r[1].header("Accept"), "*/*");
    EXPECT_EQ(r[1].header("Referer"), "(none)");
    EXPECT_EQ(r[1].header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
}

// The request head exactly as it reaches a socket (the fake site above would wait for the body of
// a POST without a length, as some servers do).
std::string requestHeadOf(const std::function<void(int port)> &send) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    std::string head;
    std::thread server([&] {
        const int s = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, static_cast<size_t>(n));
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/html\r\n\r\nok";
        ::send(s, answer, sizeof answer - 1, 0);
        ::close(s);
    });
    send(ntohs(address.sin_port));
    server.join();
    ::close(listener);
    return head;
}

TEST(RequestHead, EmptyPostHasNoContentHeaders) {
    std::string headers;
    HttpResponse response;
    const std::string head = requestHeadOf([&](int port) {
        response = httpRequest("http://127.0.0.1:" + std::to_string(port) + "/p?x=1", "POST", headers, "");
    });
    EXPECT_EQ(response.body, "ok");
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /p?x=1 HTTP/1.1");
    EXPECT_EQ(head.find("Content-"), std::string::npos) << head;
    EXPECT_EQ(head.find("Transfer-Encoding"), std::string::npos) << head;
}

TEST_F(FakeSite, CookiesGoBackToTheSameHostOnly) {
    clearCookies();
    std::string h1, h2, h3;
    httpRequest(base() + "/cookie", "GET", h1, "");
    EXPECT_EQ(cookiesFor("127.0.0.1").at(0), (std::pair<std::string, std::string>{"sid", "42"}));
    httpRequest(base() + "/next", "GET", h2, "");
    httpRequest("http://localhost:" + std::to_string(port_) + "/other", "GET", h3, "");
    const auto r = received();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].header("Cookie"), "sid=42");
    EXPECT_EQ(r[2].header("Cookie"), "(none)");
    clearCookies();
}

// A server's cookie never adds header lines of its choosing to a later request.
TEST(Cookies, OnlyPrintableNameValuePairsAreKeptAndSent) {
    clearCookies();
    storeCookies("127.0.0.1", "HTTP/1.1 200 OK\r\n"
                              "Set-Cookie: a=1\nX-Injected: yes\r\n"    // bare LF ends the line
                              "set-cookie:b = 2 ; path=/; HttpOnly\r\n" // any letter case, spaces
                              "X-Note: Set-Cookie: c=3\r\n"             // the name is the header's own
                              "Set-Cookie: d=\x01\x02; path=/\r\n"      // control bytes
                              "Set-Cookie: e\r\n"                       // no value
                              "Set-Cookie: f=\xD5\xC5\r\n"              // not ASCII
                              "Set-Cookie: a=9\r\n");                   // replaces a
    EXPECT_EQ(cookiesFor("127.0.0.1"), (std::vector<std::pair<std::string, std::string>>{{"a", "9"}, {"b", "2"}}));
    std::string headers = "X-Caller: 1\nX-Second: 2\r\n";
    const std::string head = requestHeadOf(
        [&](int port) { httpRequest("http://127.0.0.1:" + std::to_string(port) + "/", "GET", headers, ""); });
    EXPECT_NE(head.find("\r\nCookie: a=9; b=2\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nX-Second: 2\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Injected"), std::string::npos) << head;
    // Every line of the head ends in CR LF: no bare CR or LF reached the request.
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' || head[i] == '\r') {
            ASSERT_TRUE(head.compare(i - (head[i] == '\n'), 2, "\r\n") == 0) << i;
        }
    }
    clearCookies();
}

TEST_F(FakeSite, RedirectsStayOnTheSiteAndComeBackAsGet) {
    clearCookies();
    page_ = "landed";
    // A form answered with 302: the landing page is fetched by GET without the form's body headers.
    std::string headers;
    HttpResponse r = httpRequestText(base() + "/form", "post", headers, "a=1&b=2");
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "landed");
    auto got = received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].method, "GET");
    EXPECT_EQ(got[1].target, "/landing");
    EXPECT_EQ(got[1].body, "");
    EXPECT_EQ(got[1].header("Content-Length"), "(none)");
    EXPECT_EQ(got[1].header("Content-Type"), "(none)");
    // The redirect's own cookie is the site's, and goes to the landing page.
    EXPECT_EQ(got[1].header("Cookie"), "hop=7");
    EXPECT_EQ(cookiesFor("127.0.0.1").at(0), (std::pair<std::string, std::string>{"hop", "7"}));

    struct Case {
        const char *path, *error;
        size_t requests;
    } cases[] = {
        {"/away", "网站转向了别的地址，未跟随", 1}, // another host: not followed, no cookie leaves
        {"/loop", "网站转向次数过多", 4},           // three redirects followed, then refused
    };
    for (const Case &c : cases) {
        received_.clear();
        headers.clear();
        EXPECT_EQ(httpRequest(base() + c.path, "GET", headers, "").error, c.error) << c.path;
        EXPECT_EQ(httpGet(base() + c.path).error, c.error) << c.path;
        EXPECT_EQ(received().size(), 2 * c.requests) << c.path;
    }
    EXPECT_TRUE(cookiesFor("127.0.0.2").empty());
    clearCookies();
}

TEST_F(FakeSite, FailuresSayWhatFailed) {
    HttpOptions quick;
    quick.totalTimeoutMs = 300;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(httpGet(base() + "/slow", quick).error, "连接超时");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1200ms);

    EXPECT_EQ(httpGet(base() + "/missing").error, "HTTP 404");
    const HttpResponse picture = httpGet(base() + "/picture");
    EXPECT_TRUE(picture.body.empty());
    EXPECT_NE(picture.error.find("不是文本"), std::string::npos);

    // A binary body labelled as a page is refused, never saved as one.
    page_ = std::string("GIF89a\0\0<html>", 14);
    const HttpResponse binary = httpGet(base() + "/binary");
    EXPECT_TRUE(binary.body.empty());
    EXPECT_NE(binary.error.find("二进制"), std::string::npos);

    page_ = std::string(300, 'a');
    HttpOptions capped;
    capped.maxBodyBytes = 100;
    const HttpResponse big = httpGet(base() + "/big", capped);
    EXPECT_TRUE(big.body.empty());
    EXPECT_NE(big.error.find("过大"), std::string::npos);

    server_.stop(); // nothing listens on the port any more
    thread_.join();
    thread_ = std::thread([] {});
    EXPECT_EQ(httpGet(base() + "/gone").error, "无法连接 127.0.0.1:" + std::to_string(port_));
}

TEST_F(FakeSite, FormQueriesSendTheirBodiesAndCutTheirAnswers) {
    struct Case {
        const char *query;
        QueryParams params;
        const char *target, *body, *page;
        std::vector<std::pair<std::string, std::string>> display;
    };
    const Case cases[] = {
        {"constellation",
         {{"my", "白羊座"}, {"other", "金牛座"}},
         "/qinglv/pd_astro.asp",
         "act=ok&p1=%B0%D7%D1%F2%D7%F9&p2=%BD%F0%C5%A3%D7%F9&Submit1=%BF%AA%CA%BC%C5%E4%B6%D4",
         "<td>双方星座：<font color=blue>白羊座<br>金牛座</font><br><br><font color=red>配对指数：80</font>"
         "<br><br>相处融洽<br>互相欣赏</td></tr>",
         {{"标签星座配对结果", "星座配对结果：白羊座\r\n金牛座"},
          {"标签星座配对结果1", "配对指数：80"},
          {"编辑框星座配对结果", "\r\n\r\n相处融洽\r\n互相欣赏"}}},
        {"fingerprint",
         {{"code", "xxoox"}},
         "/yuce/zwsm.asp",
         "act=ok&zwdm=xxoox&Submit1=%C1%A2%BF%CC%B2%E2%CB%E3",
         "性格解析：<font color=ff1100>性格开朗</font>",
         {{"标签指纹代码", "xxoox"}, {"标签性格解析", "性格开朗"}}},
        {"baby-sex",
         {{"name", "张"}, {"age", "25"}, {"month", "3"}},
         "/yuce/snsn.asp",
         "act=ok&cs=1&mqname=%D5%C5&nn=25&yue=3&sub=%BF%AA%CA%BC%CD%C6%CB%E3",
         "<font color=\"#0000FF\">男孩&nbsp;<font color=\"#FF0000\">可能性大</font><br>仅供参考</font><br><br>",
         {{"编辑框生男生女查询结果", "男孩可能性大 \r\n仅供参考"}}},
        {"blood-type",
         {{"my", "A"}, {"other", "B"}},
         "/qinglv/pd_sxxx.asp",
         "act=xxok&p3=%41&p4=%42&Submit1=%BF%AA%CA%BC%C5%E4%B6%D4",
         "配对生肖：<font color=blue>A型与B型</font><br><br><font "
         "color=red>85分</font><br><br>性格互补<br>多沟通<br></td></tr>",
         {{"编辑框血型配对", "配对血型：A型与B型\r\n\r\n85分\r\n\r\n性格互补\r\n多沟通"}}},
        {"number",
         {{"number", "138 0013 8000"}, {"kind", "手机号"}},
         "/yuce/hmjx.asp",
         "act=ok&word=13800138000&k=%CA%D6%BB%FA%BA%C5%C2%EB&Submit1=%C1%A2%BF%CC%B7%D6%CE%F6",
         "<td>您分析的号码：<span class=\"red\">13800138000</span></td><td class=x>号码吉凶分析：<font color=blue>"
         "<strong>吉</strong></font>大展鸿图</span><td>>主人个性分析：<span class=\"red\">稳重</span></td>",
         {{"编辑框分析号码结果", "您分析的号码：13800138000"},
          {"编辑框分析号码结果1", "号码吉凶分析：吉大展鸿图"},
          {"编辑框分析号码结果2", "主人个性分析：稳重"}}},
        {"number",
         {{"number", "12345"}, {"kind", "其它号码"}},
         "/yuce/hmjx.asp",
         "act=ok&word=12345&k=&Submit1&Submit1=%C1%A2%BF%CC%B7%D6%CE%F6",
         "",
         {{"编辑框分析号码结果", "您分析的号码："},
          {"编辑框分析号码结果1", "号码吉凶分析："},
          {"编辑框分析号码结果2", "主人个性分析："}}},
        {"zodiac",
         {{"my", "鼠"}, {"other", "牛"}},
         "/shengxiaopeidui.asp",
         "chk=shengxiaopeidui&p5=%CA%F3&p6=%C5%A3&Submit=%BF%EC%CB%D9%C5%E4%B6%D4",
         "<td><font color=#FF0000>鼠&nbsp;牛</font></td><td valign=\"middle\">天作之合<br>白头偕老</td>"
         "<TD VALIGN=\"middle\">第二段</td>",
         {{"编辑框生肖查看", "鼠  牛\r\n天作之合\r\n白头偕老第二段"}}},
        // A page without the markers leaves only the fixed prefixes.
        {"blood-type",
         {{"my", "O"}, {"other", "AB"}},
         "/qinglv/pd_sxxx.asp",
         "act=xxok&p3=%4F&p4=%41%42&Submit1=%BF%AA%CA%BC%C5%E4%B6%D4",
         "<html>nothing here</html>",
         {{"编辑框血型配对", "配对血型：\r\n\r\n\r\n\r\n"}}},
    };
    for (const Case &c : cases) {
        received_.clear();
        page_ = c.page;
        const QueryOutcome o = runOnlineQuery(c.query, c.params, context_);
        EXPECT_EQ(o.message, "") << c.query;
        EXPECT_EQ(o.display, c.display) << c.query;
        const auto r = received();
        ASSERT_EQ(r.size(), 1u) << c.query;
        EXPECT_EQ(r[0].method, "POST");
        EXPECT_EQ(r[0].target, c.target);
        EXPECT_EQ(r[0].body, c.body) << c.query;
    }
}

TEST_F(FakeSite, RefusedInputAndUnsetSitesSendNothing) {
    struct Case {
        const char *query;
        QueryParams params;
        const char *refusal;
    };
    const Case cases[] = {
        {"fingerprint", {{"code", "xxox"}}, "指纹代码出错，请输入5个x或o的字母"},
        {"number", {{"number", "138 0013 800"}, {"kind", "手机号"}}, "请输入正确的手机号码!"},
        {"birth-chart", {{"surname", "a"}, {"given", "明"}}, "姓氏没有输入"},
        {"birth-chart", {{"surname", "欧阳李"}, {"given", "明"}}, "姓氏不能超过两个汉字"},
        {"birth-chart", {{"surname", "李"}, {"given", "明明明明"}}, "名不能超过三个汉字"},
        {"birth-chart", {{"surname", "李"}, {"given", "x"}}, "名未输入"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runOnlineQuery(c.query, c.params, context_).refusal, c.refusal) << c.query;
    const QueryOutcome finger = runOnlineQuery("fingerprint", {{"code", "xxox"}}, context_);
    EXPECT_EQ(finger.display.at(1), (std::pair<std::string, std::string>{"标签指纹代码为", ""}));

    // Only a sign's own name goes into the horoscope path.
    for (const char *sign : {"aries/../../admin?x=1#frag", "Aries/", "../Leo", "Ophiuchus"})
        EXPECT_EQ(runOnlineQuery("horoscope", {{"button", "今日运程"}, {"sign", sign}}, context_).refusal,
                  std::string("星座名无效：") + sign);
    // A base address that is not http(s) is never read, whatever follows in it.
    context_.sites[Site::Fortune] = "file:///etc/passwd?" + base();
    EXPECT_EQ(runOnlineQuery("constellation", {}, context_).message, "算命网站的地址必须以 http:// 或 https:// 开头");

    context_.sites.clear();
    EXPECT_EQ(runOnlineQuery("constellation", {}, context_).message, "未设置算命网站");
    EXPECT_EQ(runOnlineQuery("horoscope", {{"button", "今日运程"}, {"sign", "Leo"}}, context_).message,
              "未设置星座网站");
    EXPECT_EQ(runOnlineQuery("same-name", {{"name", "李明"}}, context_).message, "未设置搜索地址");
    EXPECT_TRUE(received().empty());
}

TEST_F(FakeSite, PagesAreWrittenIntoTheDataFolder) {
    // Horoscope: the sign's path, plain GET, images and style sheet from the site.
    page_ = "x<dt><span>运势</span><img src=\"/static/images/a.png\"></div></div>y";
    QueryOutcome o = runOnlineQuery("horoscope", {{"button", "本月运程"}, {"sign", "gemini"}}, context_);
    ASSERT_EQ(o.files.size(), 1u);
    EXPECT_EQ(o.files[0].second, context_.dataFolder / "jryc.htm");
    std::string page = app::readFileBytes(o.files[0].second).value();
    EXPECT_NE(page.find("<TITLE>星座的运程</TITLE>\r\n<link href=\"" + base() + "/Static/css/fortune.css\""),
              std::string::npos);
    EXPECT_NE(page.find("<dt>\t\t运势</span><img src=\"" + base() + "/static/images/a.png\"</div></td>"),
              std::string::npos);
    EXPECT_EQ(received().back().target, "/fortune/Gemini/3.html");
    EXPECT_EQ(received().back().version, "HTTP/1.0");

    // Birth chart, second variant: two requests, the notice replaced by the score.
    received_.clear();
    page_ =
        "<input type=\"button\" value=\"观音灵签\" onClick=\"(location='chouqian/guanyin.asp')\" "
        "style=\"cursor:hand;COLOR: #FF0000;\" class=\"button\" /></td>\r\n    </tr>\r\n  </tbody>\r\n</table>"
        "<tr>重要说明：本结果为系统自动分析，仅供参考，八字缺什么与补什么无关，具体应由专业老师分析！</tr>"
        "<td align=\"left\" class=new style=\"PADDING-BOTTOM:5px\"><script src=\"../images/urlcopy.js\"></script></td>";
    o = runOnlineQuery("birth-chart",
                       {{"surname", "李"},
                        {"given", "明"},
                        {"sex", "男"},
                        {"year", "2015"},
                        {"month", "08"},
                        {"day", "22"},
                        {"hour", "12"},
                        {"minute", "30"},
                        {"variant", "3"}},
                       context_);
    EXPECT_EQ(o.doneStatus, "已完成");
    const auto r = received();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].target, "/sm/sm.asp?sm=1");
    EXPECT_EQ(r[1].body, "xing=%C0%EE&ming=%C3%F7&xingbie=%C4%D0&xuexing=A&nian=2015&yue=08&ri=22&hh=12&mm=30");
    page = app::readFileBytes(context_.dataFolder / "scbz.htm").value();
    EXPECT_EQ(page.find("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" "
                        "/>\r\n<title>生辰八字</title>"),
              0u);
    EXPECT_NE(page.find("<tbody><tr>分数：" + numerology::nameScore("李明", "李") + "</tr>"), std::string::npos);

    // The online dictionary: UTF-8 query, head and body cut, no pictures.
    page_ = "<html><head><title>t</title><meta name=\"robots\" content=\"all\"></head><DIV id=tagContent>"
            "<img src=a.png>汉</div><DIV class=footer>f</DIV><DIV class=footer>g</DIV>";
    o = runOnlineQuery("dictionary", {{"char", " 汉 "}}, context_);
    EXPECT_EQ(received().back().target, "/search/?q=%E6%B1%89&c=2");
    EXPECT_EQ(app::readFileBytes(o.files.at(0).second).value(),
              "<html><head><title>t</title>\r\n</HEAD>\r\n<BODY><DIV id=tagContent><hr  src=a.png>汉</div>"
              "<DIV class=footer>f</DIV>\r\n</BODY>\r\n</HTML>");

    // The surname-origin pages and the same-name address.
    page_ = "<html>起源</html>";
    o = runOnlineQuery("surname-origin", {}, context_);
    EXPECT_EQ(received().back().target, "/qm/xsqy/xsqy/");
    EXPECT_EQ(app::readFileBytes(o.files.at(0).second).value(), page_);
    EXPECT_EQ(runOnlineQuery("same-name", {{"name", "李明 星&"}}, context_).address,
              base() + "/s?q=%E6%9D%8E%E6%98%8E%20%E6%98%9F%26");
}

TEST(SiteAddresses, ReadAndWrittenInTheNetworkSection) {
    app::IniFile ini = app::IniFile::parse("[网络]\r\n算命网站=http://127.0.0.1:8123/\r\n搜索地址=\r\n");
    SiteAddresses sites = readSiteAddresses(ini);
    EXPECT_EQ(sites.at(Site::Fortune), "http://127.0.0.1:8123");
    EXPECT_EQ(sites.count(Site::Search), 0u);
    sites[Site::Dictionary] = "http://d.example";
    writeSiteAddresses(ini, sites);
    EXPECT_EQ(ini.value("网络", "字典网站"), "http://d.example");
    EXPECT_TRUE(ini.contains("网络", "姓氏起源网站"));
}

} // namespace
} // namespace divuza::net
