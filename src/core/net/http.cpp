#include "net/http.h"
#include "text/gbk_text.h"

#include "net/page_text.h"
#include "net/url.h"
#include "app/shared_library.h"

#include <curl/curl.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace divuza::net {
namespace {

constexpr const char *kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The cookie store: the only state a request leaves behind, shared by all requests.
struct CookieStore {
    std::mutex mutex;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byHost;
};

CookieStore &cookieStore() {
    static CookieStore store;
    return store;
}

// libcurl, opened and set up on the first request (see app/shared_library.h).
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    std::string error; ///< why it cannot be used; empty when it can
};

const CurlLibrary &lib() {
    static const CurlLibrary loaded = [] {
        static app::SharedLibrary so("libcurl.so.4"); // the run-time name since libcurl 7.16
        CurlLibrary c;
        so.bind(c.global_init, "curl_global_init");
        so.bind(c.easy_init, "curl_easy_init");
        so.bind(c.easy_setopt, "curl_easy_setopt");
        so.bind(c.easy_perform, "curl_easy_perform");
        so.bind(c.easy_getinfo, "curl_easy_getinfo");
        so.bind(c.easy_cleanup, "curl_easy_cleanup");
        so.bind(c.easy_strerror, "curl_easy_strerror");
        so.bind(c.slist_append, "curl_slist_append");
        so.bind(c.slist_free_all, "curl_slist_free_all");
        if (!so.ok())
            c.error = "无法载入网络库 libcurl：" + so.error();
        else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            c.error = "网络库 libcurl 初始化失败";
        return c;
    }();
    return loaded;
}

// What the callbacks fill while a transfer runs.
struct Transfer {
    CURL *curl = nullptr;
    const HttpOptions *options = nullptr;
    HttpResponse response;
    std::string refusal; // why the body was refused (too large, not text)
};

bool isTextType(std::string_view contentType) {
    const std::string t = text::asciiLower(contentType);
    return t.starts_with("text/") || t.find("html") != std::string::npos || t.find("xml") != std::string::npos ||
           t.find("json") != std::string::npos || t.find("javascript") != std::string::npos;
}

size_t onBody(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    if (t->response.body.empty()) {
        char *type = nullptr;
        if (lib().easy_getinfo(t->curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type && !isTextType(type)) {
            t->refusal = "回应不是文本（" + std::string(type) + "），已拒收";
            return 0;
        }
    }
    if (std::memchr(data, 0, n)) {
        t->refusal = "回应含有二进制数据，不是网页，已拒收";
        return 0;
    }
    if (t->response.body.size() + n > t->options->maxBodyBytes) {
        t->refusal = "回应过大（超过 " + std::to_string(t->options->maxBodyBytes >> 20) + " MB），已拒收";
        return 0;
    }
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Transfer *>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/"))
        t->response.headers.clear(); // a redirect or an interim answer: keep the last block
    t->response.headers.append(line);
    return size * count;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto *t = static_cast<Transfer *>(user);
    return t->options->cancel && t->options->cancel->load() ? 1 : 0;
}

std::string errorText(CURLcode code, const UrlParts &url, const Transfer &t) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "连接超时";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return "无法连接 " + url.host + ":" + std::to_string(url.port);
    case CURLE_ABORTED_BY_CALLBACK:
        return "已取消";
    case CURLE_WRITE_ERROR:
        if (!t.refusal.empty())
            return t.refusal;
        break;
    default:
        break;
    }
    return std::string("网络错误：") + lib().easy_strerror(code);
}

struct Slist {
    curl_slist *list = nullptr;
    void add(const std::string &line) { list = lib().slist_append(list, line.c_str()); }
    ~Slist() { lib().slist_free_all(list); }
};

// Runs one transfer on a prepared handle with the common options, and fills status and error.
HttpResponse perform(CURL *curl, const UrlParts &url, const HttpOptions &options) {
    Transfer t;
    t.curl = curl;
    t.options = &options;
    const std::string address = url.scheme + "://" + url.host + ":" + std::to_string(url.port) + url.path;
    lib().easy_setopt(curl, CURLOPT_URL, address.c_str());
    lib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by performFollowing(), which keeps them on the site's own address.
    lib().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib().easy_setopt(curl, CURLOPT_NOPROXY, "*");
    lib().easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    lib().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    lib().easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    lib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib().easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    lib().easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    lib().easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    lib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib().easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    lib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = lib().easy_perform(curl);
    lib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.response.status);
    if (code != CURLE_OK)
        t.response.error = errorText(code, url, t);
    else if (t.response.status >= 400)
        t.response.error = "HTTP " + std::to_string(t.response.status);
    if (!t.response.ok())
        t.response.body.clear(); // a failed answer is never used as a page
    return std::move(t.response);
}

constexpr int kMaxRedirects = 3;

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Runs the transfer and follows redirects that stay on the same scheme, host and port, at most
// kMaxRedirects; `toGet` turns the prepared request into a GET without body headers and
// `received` sees every answer's header block (the cookies of each hop). A redirect elsewhere is
// refused: the sites are configured per address and nothing else is ever asked.
HttpResponse performFollowing(CURL *curl, const UrlParts &url, const HttpOptions &options,
                              const std::function<void()> &toGet,
                              const std::function<void(const std::string &headers)> &received) {
    UrlParts at = url;
    for (int hop = 0;; ++hop) {
        HttpResponse response = perform(curl, at, options);
        if (received)
            received(response.headers);
        char *location = nullptr;
        if (!response.ok() || !isRedirect(response.status) ||
            lib().easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            return response;
        const UrlParts next = splitUrl(location);
        response.body.clear();
        if (!next.valid || next.scheme != url.scheme || next.host != url.host || next.port != url.port) {
            response.error = "网站转向了别的地址，未跟随";
            return response;
        }
        if (hop == kMaxRedirects) {
            response.error = "网站转向次数过多";
            return response;
        }
        at = next;
        if (toGet)
            toGet();
    }
}

/// A libcurl handle for a valid address, cleaned up when it goes out of scope.
struct EasyHandle {
    CURL *curl = nullptr;
    UrlParts parts;
    std::string error; ///< why there is no handle
    explicit EasyHandle(std::string_view url) : parts(splitUrl(url)) {
        if (!parts.valid)
            error = "网址无效";
        else if (!lib().error.empty())
            error = lib().error;
        else if (!(curl = lib().easy_init()))
            error = "无法建立网络连接";
    }
    ~EasyHandle() {
        if (curl)
            lib().easy_cleanup(curl);
    }
    EasyHandle(const EasyHandle &) = delete;
    EasyHandle &operator=(const EasyHandle &) = delete;
};

} // namespace

HttpResponse httpRequest(std::string_view url, std::string_view method, std::string &extraHeaders,
                         std::string_view body, const HttpOptions &options) {
    HttpResponse failed;
    const bool post = method == "POST";
    if (!post && !method.empty() && method != "GET") {
        failed.error = "不支持的请求方法";
        return failed;
    }
    EasyHandle easy(url);
    if (!easy.curl) {
        failed.error = easy.error;
        return failed;
    }
    CURL *curl = easy.curl;
    const UrlParts &parts = easy.parts;
    extraHeaders = completeRequestHeaders(url, post ? "POST" : "GET", extraHeaders, body);
    // One header a line: a CR or LF inside the caller's text never reaches the request.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < extraHeaders.size();) {
        std::size_t end = extraHeaders.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = extraHeaders.size();
        if (end > at)
            lines.push_back(extraHeaders.substr(at, end - at));
        at = end + 1;
    }
    const auto headerList = [&](bool withBody) {
        auto list = std::make_unique<Slist>();
        for (const std::string &line : lines) {
            const std::string name = text::asciiLower(line.substr(0, line.find(':')));
            if (withBody || (name != "content-type" && name != "content-length"))
                list->add(line);
        }
        // Only the headers above: none of libcurl's own beyond Host and User-Agent.
        list->add("Expect:");
        if (!withBody) {
            list->add("Content-Type:");
            list->add("Content-Length:");
        }
        return list;
    };
    std::unique_ptr<Slist> headers = headerList(post && !body.empty());
    lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers->list);
    lib().easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (post) {
        lib().easy_setopt(curl, CURLOPT_POST, 1L);
        lib().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        lib().easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, std::string(body).c_str());
    }
    std::string cookie;
    const auto sendCookies = [&] {
        cookie.clear();
        for (const auto &[name, value] : cookiesFor(parts.host))
            cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
        lib().easy_setopt(curl, CURLOPT_COOKIE, cookie.empty() ? nullptr : cookie.c_str());
    };
    sendCookies();
    const auto toGet = [&] {
        // A redirected form is fetched as a GET: no body, so no body headers either.
        lib().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        headers = headerList(false);
        lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers->list);
        sendCookies();
    };
    return performFollowing(curl, parts, options, toGet,
                            [&](const std::string &block) { storeCookies(parts.host, block); });
}

HttpResponse httpRequestText(std::string_view url, std::string_view method, std::string &extraHeaders,
                             std::string_view body, const HttpOptions &options) {
    std::string upper(method);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    HttpResponse response = httpRequest(url, upper, extraHeaders, body, options);
    if (const std::size_t zero = response.body.find('\0'); zero != std::string::npos)
        response.body.resize(zero);
    return response;
}

HttpResponse httpGet(std::string_view url, const HttpOptions &options) {
    EasyHandle easy(url);
    if (!easy.curl) {
        HttpResponse failed;
        failed.error = easy.error;
        return failed;
    }
    Slist headers;
    headers.add("Accept: */*");
    lib().easy_setopt(easy.curl, CURLOPT_HTTPHEADER, headers.list);
    lib().easy_setopt(easy.curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    return performFollowing(easy.curl, easy.parts, options, {}, {});
}

bool hostReachable(std::string_view url, long timeoutMs, const std::atomic<bool> *cancel) {
    EasyHandle easy(url);
    if (!easy.curl)
        return false;
    HttpOptions options;
    options.connectTimeoutMs = timeoutMs;
    options.totalTimeoutMs = timeoutMs;
    options.cancel = cancel;
    lib().easy_setopt(easy.curl, CURLOPT_CONNECT_ONLY, 1L);
    return perform(easy.curl, easy.parts, options).ok();
}

std::vector<std::pair<std::string, std::string>> cookiesFor(std::string_view host) {
    CookieStore &store = cookieStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.byHost.find(std::string(host));
    return it == store.byHost.end() ? std::vector<std::pair<std::string, std::string>>() : it->second;
}

void clearCookies() {
    CookieStore &store = cookieStore();
    std::lock_guard lock(store.mutex);
    store.byHost.clear();
}

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Printable ASCII that cannot end a cookie or add one: a cookie never carries a line break or a
// header of the server's choosing into a request.
bool cookieText(std::string_view s, bool value) {
    for (char c : s)
        if (c < 0x21 || c > 0x7E || c == ';' || c == ',' || (!value && c == '='))
            return false;
    return value || !s.empty();
}

constexpr std::size_t kMaxCookiesPerHost = 50;

} // namespace

void storeCookies(std::string_view host, std::string_view headerBlock) {
    CookieStore &store = cookieStore();
    std::lock_guard lock(store.mutex);
    for (std::size_t at = 0; at < headerBlock.size();) {
        std::size_t end = headerBlock.find('\n', at);
        if (end == std::string_view::npos)
            end = headerBlock.size();
        std::string_view line = headerBlock.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || text::asciiLower(trimmed(line.substr(0, colon))) != "set-cookie")
            continue;
        std::string_view pair = trimmed(line.substr(colon + 1));
        pair = pair.substr(0, pair.find(';')); // the attributes (path, expiry) are not kept
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(pair.substr(0, eq)), value = trimmed(pair.substr(eq + 1));
        if (!cookieText(name, false) || !cookieText(value, true))
            continue;
        auto &cookies = store.byHost[std::string(host)];
        bool replaced = false;
        for (auto &c : cookies)
            if (c.first == name) {
                c.second = value;
                replaced = true;
            }
        if (!replaced && cookies.size() < kMaxCookiesPerHost)
            cookies.emplace_back(name, value);
    }
}

} // namespace divuza::net
