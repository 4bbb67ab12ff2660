#include "net/url.h"
#include "text/gbk_text.h"

#include "net/page_text.h"

namespace divuza::net {
namespace {

bool hasHeader(std::string_view headers, std::string_view name) {
    return findInGbk(headers, std::string(name) + ": ", 0, true) != std::string_view::npos;
}

} // namespace

bool hasHttpScheme(std::string_view url) {
    const std::string head = text::asciiLower(url.substr(0, 8));
    return head.starts_with("http://") || head.starts_with("https://");
}

UrlParts splitUrl(std::string_view url) {
    UrlParts parts;
    // No control character or space may reach the request line or the Referer header.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return parts;
    std::size_t hostAt = 0;
    const std::string head = text::asciiLower(url.substr(0, 8));
    if (head.starts_with("https://")) {
        parts.scheme = "https";
        parts.port = 443;
        hostAt = 8;
    } else if (head.starts_with("http://")) {
        hostAt = 7;
    } else if (url.find("://") != std::string_view::npos) {
        return parts; // another scheme (file:, ftp:): never read as http
    }
    const std::size_t slash = url.find('/', hostAt);
    std::string_view hostAndPort = url.substr(hostAt, slash == std::string_view::npos ? url.npos : slash - hostAt);
    if (const std::size_t colon = hostAndPort.find(':'); colon != std::string_view::npos) {
        const std::string_view digits = hostAndPort.substr(colon + 1);
        int port = 0;
        bool ok = !digits.empty() && digits.size() <= 5;
        for (std::size_t i = 0; ok && i < digits.size(); ++i) {
            ok = digits[i] >= '0' && digits[i] <= '9';
            port = port * 10 + (digits[i] - '0');
        }
        if (!ok || port < 1 || port > 65535)
            return parts; // not a port: the address is refused
        parts.port = port;
        hostAndPort = hostAndPort.substr(0, colon);
    }
    parts.host = text::asciiLower(hostAndPort);
    if (slash != std::string_view::npos)
        parts.path = std::string(url.substr(slash));
    parts.valid = !parts.host.empty();
    return parts;
}

std::string completeRequestHeaders(std::string_view url, std::string_view method, std::string_view headers,
                                   std::string_view body) {
    std::string out(headers);
    if (!out.empty() && !out.ends_with("\r\n"))
        out += "\r\n";
    if (!hasHeader(out, "Accept"))
        out += "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
               "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
    if (!hasHeader(out, "Referer"))
        out += "Referer: " + std::string(url) + "\r\n";
    if (!hasHeader(out, "Accept-Language"))
        out += "Accept-Language: zh-cn\r\n";
    if (method == "POST" && !body.empty()) {
        if (!hasHeader(out, "Content-Type"))
            out += "Content-Type: application/x-www-form-urlencoded\r\n";
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return out;
}

} // namespace divuza::net
