#include "ui/widgets/html_view.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>

namespace divuza::ui {

QVariant NetworkPageView::loadResource(int, const QUrl &) {
    return {};
}

QString decodeGbkPage(const QByteArray &bytes) {
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

QString pageHtml(const QByteArray &bytes) {
    // A page fetched from a site may be UTF-8 and say so; the program's own pages are GBK.
    QString html =
        bytes.left(2048).toLower().contains("charset=utf-8") ? QString::fromUtf8(bytes) : decodeGbkPage(bytes);
    // Spans of class "sy" are hidden by the page's style sheet; Qt's rich text has no display:none.
    static const QRegularExpression hidden(QStringLiteral("<span class=\"sy\">.*?</span>"));
    html.remove(hidden);
    return html;
}

bool showGbkPage(QTextBrowser *view, const std::filesystem::path &file) {
    view->clear();
    if (file.empty())
        return false;
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    view->setHtml(pageHtml(f.readAll()));
    return true;
}

} // namespace divuza::ui
