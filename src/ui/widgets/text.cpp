#include "ui/widgets/text.h"

#include "text/gbk.h"

#include <QLabel>
#include <QMessageBox>
#include <QWidget>

namespace divuza::ui {

QString fromGbk(std::string_view gbk) {
    return QString::fromStdString(text::gbkToUtf8(gbk));
}

std::optional<std::string> toGbk(const QString &s) {
    return text::utf8ToGbk(s.toStdString());
}

std::optional<std::string> toGbkOrWarn(const QString &s, QWidget *parent, QWidget *focus) {
    if (auto g = toGbk(s))
        return g;
    const QString bad = QString::fromStdString(text::firstNonGbkCharacter(s.toStdString()));
    QMessageBox::warning(parent, QStringLiteral("输入有误"),
                         QStringLiteral("“%1”不是本软件能处理的汉字（不在 GBK 字符集中），请换一个字。").arg(bad));
    if (focus)
        focus->setFocus();
    return std::nullopt;
}

QLabel *hintLabel(const QString &text, QWidget *parent, bool wrap) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #666;"));
    label->setWordWrap(wrap);
    return label;
}

} // namespace divuza::ui
