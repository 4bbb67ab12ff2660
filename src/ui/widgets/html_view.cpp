#include "ui/widgets/html_view.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>

namespace divuza::ui {

QString decodeGbkPage(const QByteArray &bytes) {
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

bool showGbkPage(QTextBrowser *view, const std::filesystem::path &file) {
    view->clear();
    if (file.empty())
        return false;
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString html = decodeGbkPage(f.readAll());
    // Spans of class "sy" are hidden by the page's style sheet; Qt's rich text has no display:none.
    static const QRegularExpression hidden(QStringLiteral("<span class=\"sy\">.*?</span>"));
    html.remove(hidden);
    view->setHtml(html);
    return true;
}

} // namespace divuza::ui
