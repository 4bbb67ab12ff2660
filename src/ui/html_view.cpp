#include "ui/html_view.h"

#include <QFile>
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
    view->setHtml(decodeGbkPage(f.readAll()));
    return true;
}

} // namespace divuza::ui
