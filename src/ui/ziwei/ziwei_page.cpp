// Page "8紫微排盘": the Ziwei chart of a birth date and hour, drawn as text in a CJK monospace font.
#include "ui/calendar/calendar_pages.h"
#include "ui/shell/main_window.h"
#include "ui/shell/pages.h"
#include "ui/widgets/text.h"

#include "ziwei/ziwei.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

QComboBox *numberList(const QString &name, int from, int to, QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int n = from; n <= to; ++n)
        box->addItem(QString::number(n));
    return box;
}

// A group of four exclusive choices, top to bottom; the first is chosen.
QGroupBox *choiceGroup(const QString &title, const char *const (&choices)[4], QWidget *parent) {
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(title);
    auto *layout = new QVBoxLayout(group);
    for (const char *text : choices) {
        auto *radio = new QRadioButton(QString::fromUtf8(text), group);
        radio->setObjectName(QString::fromUtf8(text));
        layout->addWidget(radio);
    }
    group->findChildren<QRadioButton *>().first()->setChecked(true);
    return group;
}

// 3, 2 or 1 for the first three choices of a group, 0 for the last or none.
int chosenLevel(const QGroupBox *group) {
    const auto radios = group->findChildren<QRadioButton *>();
    for (int i = 0; i < 3 && i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return 3 - i;
    return 0;
}

// A face in which a Chinese character, the ideographic space and the box-drawing characters
// are exactly two ASCII columns wide, so the chart's lines meet.
constexpr int kChartLine = 16; // pixels: the font's em and the height of a line

QFont chartFont() {
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(kChartLine);
    return font;
}

// Lines one em apart, so that the vertical box lines of one line meet those of the next (the
// face's own line spacing leaves gaps between them).
void showChartText(QTextEdit *box, const QString &text) {
    box->setPlainText(text);
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(kChartLine, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
}

} // namespace

void buildZiweiPage(MainWindow &window) {
    QWidget *page = window.page(8);
    auto *row = new QHBoxLayout;
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row, 1);

    auto *chart = new QTextEdit(page);
    chart->setObjectName(QStringLiteral("编辑框紫微斗数排盘"));
    chart->setReadOnly(true);
    chart->setAcceptRichText(false);
    chart->setLineWrapMode(QTextEdit::NoWrap);
    chart->setFont(chartFont());
    row->addWidget(chart, 1);

    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("分组框16"));
    group->setFixedWidth(200);
    auto *form = new QVBoxLayout(group);
    auto *grid = new QGridLayout;
    const QString labels[4] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("时")};
    QComboBox *lists[4] = {numberList(QStringLiteral("组合框紫微年"), 1900, 2100, group),
                           numberList(QStringLiteral("组合框紫微月"), 1, 12, group),
                           numberList(QStringLiteral("组合框紫微日"), 1, 31, group),
                           numberList(QStringLiteral("组合框紫微时"), 0, 23, group)};
    lists[0]->setCurrentText(QStringLiteral("2015"));
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(labels[i], group);
        label->setObjectName(QStringLiteral("标签紫微") + labels[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(lists[i], i, 1);
    }
    form->addLayout(grid);

    auto *sexRow = new QHBoxLayout;
    auto *male = new QRadioButton(QStringLiteral("男命"), group);
    male->setObjectName(QStringLiteral("男命"));
    male->setChecked(true);
    auto *female = new QRadioButton(QStringLiteral("女命"), group);
    female->setObjectName(QStringLiteral("女命"));
    sexRow->addWidget(male);
    sexRow->addWidget(female);
    form->addLayout(sexRow);
    // The baby page's summer-time option, shared: a clock hour of 1986-1991 summer time is
    // charted as Beijing standard time.
    QCheckBox *summerTime = mirrorMomentOption(window, "选择框夏令时", QStringLiteral("夏令时减1小时"), group);
    if (summerTime) {
        summerTime->setObjectName(QStringLiteral("选择框紫微夏令时"));
        summerTime->setToolTip(QStringLiteral("1986–1991年夏令时期间出生的，按北京时间减去1小时排盘"
                                              "（与宝宝信息页的夏令时选项相同）"));
        form->addWidget(summerTime);
    }
    // The button right under the birth moment: the detail choices below may need scrolling on
    // a small screen, the button never does.
    auto *ok = new QPushButton(QStringLiteral("确定"), group);
    ok->setObjectName(QStringLiteral("确定"));
    form->addWidget(ok);

    static const char *const levels[4] = {"完整盘(90颗星) ", "常见盘(66颗星) ", "简盘(35颗星) ", "极简盘(30颗星) "};
    static const char *const details[4] = {"辅曜星等  ", "正曜星等 ", "增长生十二运", "忽略 "};
    QGroupBox *levelGroup = choiceGroup(QStringLiteral("命盘详细度"), levels, group);
    QGroupBox *detailGroup = choiceGroup(QStringLiteral("星曜详细度"), details, group);
    form->addWidget(levelGroup);
    form->addWidget(detailGroup);

    form->addStretch(1);
    row->addWidget(group, 0);

    QObject::connect(ok, &QPushButton::clicked, chart, [=] {
        ziwei::ZiweiRequest r;
        r.year = lists[0]->currentText().toInt();
        r.month = lists[1]->currentText().toInt();
        r.day = lists[2]->currentText().toInt();
        r.hour = lists[3]->currentText().toInt();
        r.minute = QTime::currentTime().minute();
        r.female = female->isChecked();
        r.chartLevel = chosenLevel(levelGroup);
        r.starDetail = chosenLevel(detailGroup);
        std::string note;
        if (summerTime && summerTime->isChecked())
            r = ziwei::withoutSummerTime(r, &note);
        const ziwei::ZiweiResult result = ziwei::computeZiweiChart(r);
        // A refused date gets its reason in the box instead of a chart.
        QString text = result.chart ? fromGbk(ziwei::renderZiweiChart(*result.chart))
                                    : fromGbk(ziwei::refusalMessage(result.refusal));
        if (result.chart && !note.empty())
            text.prepend(fromGbk(note) + QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        showChartText(chart, text);
    });
}

} // namespace divuza::ui
