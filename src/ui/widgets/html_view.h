#pragma once
// Showing the GBK pages the program writes in an HTML view. The pages declare charset gb2312,
// which Qt would decode strictly (GBK-only letters lost), so the bytes are read here and
// decoded as GB18030.
#include <QString>
#include <QTextBrowser>

#include <filesystem>

namespace divuza::ui {

/// The view of pages that came from the network (horoscopes, birth chart, dictionary, surname
/// origins): it loads no resource a page names, so an <img> or style sheet can never make the
/// program open a local file, device or pipe. The page's text shows as it is.
class NetworkPageView : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

/// Decodes GBK/GB18030 bytes.
QString decodeGbkPage(const QByteArray &bytes);

/// The HTML of a page's bytes as the views show it (GBK, or UTF-8 when the page says so).
QString pageHtml(const QByteArray &bytes);

/// Shows the page in `view`; a missing file or an empty path shows nothing. False when nothing was shown.
bool showGbkPage(QTextBrowser *view, const std::filesystem::path &file);

} // namespace divuza::ui
