#pragma once
// Showing the GBK pages the program writes in an HTML view. The pages declare charset gb2312,
// which Qt would decode strictly (GBK-only letters lost), so the bytes are read here and
// decoded as GB18030.
#include <QString>

#include <filesystem>

class QTextBrowser;

namespace divuza::ui {

/// Decodes GBK/GB18030 bytes.
QString decodeGbkPage(const QByteArray &bytes);

/// The HTML of a page's bytes as the views show it (GBK, or UTF-8 when the page says so).
QString pageHtml(const QByteArray &bytes);

/// Shows the page in `view`; a missing file or an empty path shows nothing. False when nothing was shown.
bool showGbkPage(QTextBrowser *view, const std::filesystem::path &file);

} // namespace divuza::ui
