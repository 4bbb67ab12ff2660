#pragma once
// Splitting a request address into host, port and path, and the request headers the client
// completes before sending. Pure functions on bytes.
#include <string>
#include <string_view>

namespace divuza::net {

struct UrlParts {
    std::string scheme = "http"; ///< "https" only when the address starts with "https://"
    std::string host;            ///< lower case, without the port
    int port = 80;
    std::string path = "/"; ///< from the first "/" after the host, query included
    bool valid = false;     ///< a host and a port of 1–65535
};

/// Host: after a leading "http://" or "https://" (any letter case; else from the start) up to
/// the next "/", the port suffix removed, lower-cased; port: the digits after ":" or 80; path:
/// from the first "/" after the host to the end, or "/". Invalid with another scheme ("file://")
/// or a space or control character anywhere.
UrlParts splitUrl(std::string_view url);

/// True when the address starts with "http://" or "https://", in any letter case.
bool hasHttpScheme(std::string_view url);

/// The caller's header lines completed for a request: Accept, "Referer: " + url and
/// Accept-Language when absent; for a POST with a body, Content-Type when absent and always
/// Content-Length. Each header is looked for as "Name: " anywhere, ignoring letter case.
std::string completeRequestHeaders(std::string_view url, std::string_view method, std::string_view headers,
                                   std::string_view body);

} // namespace divuza::net
