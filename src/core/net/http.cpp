#include "net/http.h"
#include "text/gbk_text.h"

#include "net/page_text.h"
#include "net/url.h"
#include "app/shared_library.h"

#include <curl/curl.h>

#include <map>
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
    lib().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib().easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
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
    Slist headers;
    for (std::size_t at = 0; at < extraHeaders.size();) {
        std::size_t end = extraHeaders.find("\r\n", at);
        if (end == std::string::npos)
            end = extraHeaders.size();
        if (end > at)
            headers.add(extraHeaders.substr(at, end - at));
        at = end + 2;
    }
    // Only the headers above: none of libcurl's own beyond Host and User-Agent.
    headers.add("Expect:");
    if (post && body.empty()) {
        headers.add("Content-Type:");
        headers.add("Content-Length:");
    }
    lib().easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    lib().easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (post) {
        lib().easy_setopt(curl, CURLOPT_POST, 1L);
        lib().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        lib().easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, std::string(body).c_str());
    }
    std::string cookie;
    for (const auto &[name, data] : cookiesFor(parts.host))
        cookie += (cookie.empty() ? "" : "; ") + name + "=" + data.substr(0, data.find(';'));
    if (!cookie.empty())
        lib().easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
    HttpResponse response = perform(curl, parts, options);
    storeCookies(parts.host, response.headers);
    return response;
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
    return perform(easy.curl, easy.parts, options);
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

void storeCookies(std::string_view host, std::string_view headerBlock) {
    constexpr std::string_view marker = "Set-Cookie: ";
    if (findInGbk(headerBlock, marker, 0, true) == std::string_view::npos)
        return;
    CookieStore &store = cookieStore();
    std::lock_guard lock(store.mutex);
    auto &cookies = store.byHost[std::string(host)];
    for (std::size_t at = 0; at < headerBlock.size();) {
        std::size_t end = headerBlock.find("\r\n", at);
        if (end == std::string_view::npos)
            end = headerBlock.size();
        const std::string_view line = headerBlock.substr(at, end - at);
        at = end + 2;
        if (findInGbk(line, marker, 0, true) == std::string_view::npos || line.size() <= marker.size())
            continue;
        const std::string_view rest = line.substr(marker.size());
        const std::size_t eq = rest.find('=');
        const std::string name(rest.substr(0, eq));
        const std::string data(eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1));
        if (name.empty())
            continue;
        bool replaced = false;
        for (auto &c : cookies)
            if (c.first == name) {
                c.second = data;
                replaced = true;
            }
        if (!replaced)
            cookies.emplace_back(name, data);
    }
}

} // namespace divuza::net
