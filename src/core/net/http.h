#pragma once
// The program's one HTTP client (libcurl). Bytes go out and come back unchanged (the sites
// speak GBK). Every request has a connect and a total time-out, a cap on the body, refuses
// answers that are not text, and can be stopped through a flag; it blocks, so windows run it
// off their thread.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divuza::net {

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    std::size_t maxBodyBytes = 8u << 20;
    const std::atomic<bool> *cancel = nullptr; ///< set to stop the request
};

struct HttpResponse {
    std::string body;    ///< the bytes read (what arrived before a failure, or nothing)
    std::string headers; ///< the raw header block of the last answer, CR LF separated
    long status = 0;     ///< HTTP status, 0 when no answer came
    std::string error;   ///< empty on success; else a short GBK text ("连接超时", "HTTP 404" …)
    bool ok() const { return error.empty(); }
};

/// Sends a request ("GET" or empty, or "POST"; anything else fails) with the header lines of
/// `extraHeaders` completed as completeRequestHeaders() does; the completed text is written
/// back. HTTP/1.1, the cookies stored for the host, no cache. Cookies in "Set-Cookie" lines
/// of the answer are stored for the host. Redirects are followed only on the same scheme, host
/// and port (at most 3), as a GET without a body; a redirect elsewhere is an error.
HttpResponse httpRequest(std::string_view url, std::string_view method, std::string &extraHeaders,
                         std::string_view body, const HttpOptions &options = {});

/// httpRequest with the method upper-cased; the body as text up to its first zero byte.
HttpResponse httpRequestText(std::string_view url, std::string_view method, std::string &extraHeaders,
                             std::string_view body, const HttpOptions &options = {});

/// A plain GET: HTTP/1.0, the single header "Accept: */*", no cookies, no Referer.
HttpResponse httpGet(std::string_view url, const HttpOptions &options = {});

/// Whether a TCP connection to the address's host and port opens within the time-out.
bool hostReachable(std::string_view url, long timeoutMs, const std::atomic<bool> *cancel = nullptr);

/// The cookies stored for a host (name, value; printable ASCII only, attributes dropped).
std::vector<std::pair<std::string, std::string>> cookiesFor(std::string_view host);
/// Forgets every stored cookie.
void clearCookies();

/// Stores the cookies of the "Set-Cookie" header lines of a header block for a host (found by
/// the header name, any letter case; lines end in LF or CR LF); at most 50 a host.
void storeCookies(std::string_view host, std::string_view headerBlock);

} // namespace divuza::net
