// Page 3 "3名字评分": the name-score form (surname, given name, birth date, "名字评分").
#include "app/program_state.h"
#include "app/startup.h"
#include "ui/lists/name_actions.h"
#include "ui/shell/main_window.h"
#include "ui/shell/pages.h"
#include "ui/widgets/text.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

const QString kNoSurname = QStringLiteral("请先在宝宝信息设置里，设置好宝宝姓氏与生日，再评分！");

QStringList numbered(int from, int to, int width) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return items;
}

void goToSurname(MainWindow &window) {
    window.showPage(1);
    if (auto *box = window.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏")))
        box->setFocus();
}

/// Mouse handlers of the form: the surname box and the hint lead to page 1; a double-click on
/// "完整名字" leaves the reset marker for the next start.
class FormEvents : public QObject {
public:
    FormEvents(MainWindow &window, QObject *parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QString name = watched->objectName();
        if (event->type() == QEvent::MouseButtonDblClick && name == QStringLiteral("完整名字")) {
            app::writeResetMarker(app::programFolder(), app::rootsFromEnvironment());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && name == QStringLiteral("编辑框名字评分姓")) {
            QMessageBox::information(&window_, QStringLiteral("提示"), kNoSurname);
            goToSurname(window_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            (name == QStringLiteral("编辑框名字评分姓") || name == QStringLiteral("标签6"))) {
            goToSurname(window_);
            return true;
        }
        return false;
    }

private:
    MainWindow &window_;
};

} // namespace

void buildScorePage(MainWindow &window, NameActions &actions) {
    QWidget *page = window.page(3);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *group = new QGroupBox(QStringLiteral("名字评分"), page);
    group->setObjectName(QStringLiteral("分组框名字评分"));
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    auto *surname = new QLineEdit(group);
    surname->setObjectName(QStringLiteral("编辑框名字评分姓"));
    surname->setReadOnly(true); // set on page 1
    surname->setMaximumWidth(surname->fontMetrics().horizontalAdvance(QStringLiteral("欧阳欧阳")) + 16);
    surname->setToolTip(QStringLiteral("姓氏在【1宝宝信息设置】里设置"));
    auto *given = new QLineEdit(group);
    given->setObjectName(QStringLiteral("编辑框名字评分名"));
    given->setMaximumWidth(given->fontMetrics().horizontalAdvance(QStringLiteral("名字名字名字")) + 16);
    given->setPlaceholderText(QStringLiteral("名"));
    const auto list = [&](const char *name, const QStringList &items, const QString &current) {
        auto *c = new QComboBox(group);
        c->setObjectName(QString::fromUtf8(name));
        c->addItems(items);
        c->setCurrentText(current);
        return c;
    };
    QComboBox *year = list("组合框名字评分年", numbered(1900, 2100, 4), QStringLiteral("2014"));
    QComboBox *month = list("组合框名字评分月", numbered(1, 12, 2), QStringLiteral("01"));
    QComboBox *day = list("组合框名字评分日", numbered(1, 31, 2), QStringLiteral("01"));
    auto *go = new QPushButton(QStringLiteral("名字评分"), group);
    go->setObjectName(QStringLiteral("名字评分"));
    go->setDefault(true);

    auto *hint = new QLabel(QStringLiteral("姓氏在[设置宝宝信息]里设置,双击进入设置"), group);
    hint->setObjectName(QStringLiteral("标签6"));
    hint->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    auto *full = new QLabel(group);
    full->setObjectName(QStringLiteral("完整名字"));
    QFont f = full->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    full->setFont(f);

    grid->addWidget(new QLabel(QStringLiteral("姓："), group), 0, 0);
    grid->addWidget(surname, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("名："), group), 0, 2);
    grid->addWidget(given, 0, 3);
    grid->addWidget(go, 0, 4);
    grid->addWidget(full, 0, 5, 2, 1);
    auto *date = new QHBoxLayout();
    date->addWidget(new QLabel(QStringLiteral("出生日期："), group));
    date->addWidget(year);
    date->addWidget(new QLabel(QStringLiteral("年"), group));
    date->addWidget(month);
    date->addWidget(new QLabel(QStringLiteral("月"), group));
    date->addWidget(day);
    date->addWidget(new QLabel(QStringLiteral("日"), group));
    date->addStretch();
    grid->addLayout(date, 1, 0, 1, 5);
    grid->addWidget(hint, 2, 0, 1, 5);
    grid->setColumnStretch(6, 1);
    layout->insertWidget(0, group);
    layout->addStretch(1);

    auto *events = new FormEvents(window, group);
    for (QObject *o : {static_cast<QObject *>(surname), static_cast<QObject *>(hint), static_cast<QObject *>(full)})
        o->installEventFilter(events);

    QObject::connect(go, &QPushButton::clicked, &actions, [&window, &actions, surname, given] {
        const QString s = surname->text().remove(QLatin1Char(' '));
        if (s.isEmpty()) {
            QMessageBox::information(&window, QStringLiteral("提示"), kNoSurname);
            goToSurname(window);
            return;
        }
        const QString g = given->text().remove(QLatin1Char(' '));
        if (g.isEmpty()) {
            QMessageBox::information(&window, QStringLiteral("提示"), QStringLiteral("请设置名！"));
            given->setFocus();
            return;
        }
        if (actions.lookupSurnameOrigin)
            if (const auto gbk = toGbk(s))
                actions.lookupSurnameOrigin(*gbk);
        actions.showReport(s + g, s);
    });
    QObject::connect(given, &QLineEdit::returnPressed, go, &QPushButton::click);
}

} // namespace divuza::ui
