// The query form under the birth-chart text of page 2: the baby's name, sex and birth time as
// the online birth-chart query reads them. The baby page copies its values here on save.
#include "ui/shell/main_window.h"
#include "ui/shell/pages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

QComboBox *numberList(QWidget *parent, const char *name, int from, int to, int width, const QString &current) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    for (int i = from; i <= to; ++i)
        c->addItem(QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')));
    c->setCurrentText(current);
    return c;
}

} // namespace

void buildChartQueryForm(MainWindow &window) {
    QWidget *page = window.page(2);
    auto *group = new QGroupBox(QStringLiteral("测试八字"), page);
    group->setObjectName(QStringLiteral("分组框测试八字"));
    auto *row = new QHBoxLayout(group);
    auto *surname = new QLineEdit(group);
    surname->setObjectName(QStringLiteral("编辑框生辰八字姓"));
    surname->setPlaceholderText(QStringLiteral("姓"));
    auto *given = new QLineEdit(group);
    given->setObjectName(QStringLiteral("编辑框生辰八字名字"));
    given->setPlaceholderText(QStringLiteral("名"));
    auto *sex = new QComboBox(group);
    sex->setObjectName(QStringLiteral("组合框生辰八字性别"));
    sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    const int unit = surname->fontMetrics().horizontalAdvance(QStringLiteral("汉"));
    surname->setMaximumWidth(unit * 4);
    given->setMaximumWidth(unit * 5);
    row->addWidget(surname);
    row->addWidget(given);
    row->addWidget(sex);
    const struct {
        const char *name, *unit;
        int from, to, width;
        const char *current;
    } lists[] = {{"组合框生辰八字年", "年", 1900, 2100, 4, "2014"},
                 {"组合框生辰八字月", "月", 1, 12, 2, "01"},
                 {"组合框生辰八字日", "日", 1, 31, 2, "01"},
                 {"组合框生辰八字时", "时", 0, 23, 2, "01"},
                 {"组合框生辰八字分", "分", 0, 59, 2, "01"}};
    for (const auto &l : lists) {
        row->addWidget(numberList(group, l.name, l.from, l.to, l.width, QString::fromUtf8(l.current)));
        row->addWidget(new QLabel(QString::fromUtf8(l.unit), group));
    }
    auto *query = new QPushButton(QStringLiteral("测试八字"), group);
    query->setObjectName(QStringLiteral("按钮测试八字"));
    // The online query answers from an outside site; until it is configured the button rests.
    query->setEnabled(false);
    query->setToolTip(QStringLiteral("在线测八字尚未开通"));
    row->addWidget(query);
    row->addStretch();
    static_cast<QVBoxLayout *>(page->layout())->addWidget(group);
}

} // namespace divuza::ui
