/*
 * Tests the 紫微 page, page 8 of MainWindow: its default controls, the chart font's column widths,
 * the text that 确定 puts in the chart box, summer time, refused dates and how the layout stretches.
 * Each test builds its own MainWindow, and the two helpers reach widgets by object name through
 * ensurePage(8), so most tests never show the window. Expected charts come from calling
 * computeZiweiChart and renderZiweiChart directly. Their text goes through fromGbk with carriage
 * returns removed, so it can be compared with the text edit's plain text.
 */
#include "offscreen_screen.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include "ziwei/ziwei.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTime>

using divuza::ui::MainWindow;
namespace zw = divuza::ziwei;

class ZiweiPageTest : public QObject {
    Q_OBJECT

    // The page is built when first shown; the tests open it through ensurePage.
    template <class T> static T *child(MainWindow &w, const char *name) {
        // findChild returns null when no widget of that type and name exists, so a test that
        // depends on a widget existing checks it with QVERIFY before using it.
        return w.ensurePage(8)->findChild<T *>(QString::fromUtf8(name));
    }

    // The boxes are set in year, month, day, hour order. On a non-editable QComboBox, a text that
    // matches no item leaves the current selection unchanged.
    static void choose(MainWindow &w, int year, int month, int day, int hour) {
        child<QComboBox>(w, "组合框紫微年")->setCurrentText(QString::number(year));
        child<QComboBox>(w, "组合框紫微月")->setCurrentText(QString::number(month));
        child<QComboBox>(w, "组合框紫微日")->setCurrentText(QString::number(day));
        child<QComboBox>(w, "组合框紫微时")->setCurrentText(QString::number(hour));
    }

private slots:
    void controlsInTheirOrder() {
        MainWindow w;
        auto *years = child<QComboBox>(w, "组合框紫微年");
        QVERIFY(years);
        // The year list runs from 1900 to 2100, and 2015 is the starting selection.
        QCOMPARE(years->itemText(0), QStringLiteral("1900"));
        QCOMPARE(years->itemText(years->count() - 1), QStringLiteral("2100"));
        QCOMPARE(years->currentText(), QStringLiteral("2015"));
        // The day box always holds 31 entries whatever the month, which is why a date like
        // 2015-02-30 can be chosen in refusedDateGetsAMessageAndNoChart.
        QCOMPARE(child<QComboBox>(w, "组合框紫微日")->count(), 31);
        QCOMPARE(child<QComboBox>(w, "组合框紫微时")->itemText(0), QStringLiteral("0"));
        QVERIFY(child<QRadioButton>(w, "男命")->isChecked());
        QVERIFY(child<QRadioButton>(w, "女命"));
        QVERIFY(child<QPushButton>(w, "确定"));
        QVERIFY(child<QGroupBox>(w, "分组框16"));
        // The expected radio texts are listed in findChildren order. Their trailing spaces are
        // part of the texts, because QStringList comparison is exact.
        const struct {
            const char *group;
            QStringList choices;
        } groups[] = {{"命盘详细度", {"完整盘(90颗星) ", "常见盘(66颗星) ", "简盘(35颗星) ", "极简盘(30颗星) "}},
                      {"星曜详细度", {"辅曜星等  ", "正曜星等 ", "增长生十二运", "忽略 "}}};
        for (const auto &g : groups) {
            auto *box = child<QGroupBox>(w, g.group);
            QVERIFY(box);
            QStringList texts;
            for (auto *radio : box->findChildren<QRadioButton *>())
                texts << radio->text();
            QCOMPARE(texts, g.choices);
        }
    }

    void chartFontDrawsChineseTwoColumnsWide() {
        MainWindow w;
        auto *chart = child<QTextEdit>(w, "编辑框紫微斗数排盘");
        QVERIFY(chart);
        QCOMPARE(QFontInfo(chart->font()).family(), QStringLiteral("Noto Sans Mono CJK SC"));
        const QFontMetricsF metrics(chart->font());
        const qreal column = metrics.horizontalAdvance(QLatin1Char('a'));
        // One column is the advance of 'a', so the four narrow characters must span exactly four
        // columns.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("5- :")), 4 * column);
        // Ideographs, the ideographic space, the box-drawing characters and ◆ must each take two
        // columns, within 0.01 px, so the chart's grid lines stay aligned.
        for (const QChar ch : QStringLiteral("紫　─│┌┬┐├┼┴┤└┘◆"))
            QVERIFY2(qAbs(metrics.horizontalAdvance(ch) - 2 * column) < 0.01, qPrintable(QString(ch)));
    }

    void okDrawsTheChartWithTheClocksMinute() {
        MainWindow w;
        choose(w, 2015, 8, 22, 10);
        child<QRadioButton>(w, "女命")->setChecked(true);
        child<QRadioButton>(w, "常见盘(66颗星) ")->setChecked(true);
        child<QRadioButton>(w, "忽略 ")->setChecked(true);
        // The chart uses the clock's minute, so the minute is read both before and after the
        // click. A minute that rolls over during the click still matches one of the two expected
        // charts.
        const int before = QTime::currentTime().minute();
        child<QPushButton>(w, "确定")->click();
        const int after = QTime::currentTime().minute();
        const QString shown = child<QTextEdit>(w, "编辑框紫微斗数排盘")->toPlainText();
        auto expected = [](int minute) {
            // The last three fields are the values the test expects the 女命, 常见盘(66颗星) and 忽略
            // choices made above to produce.
            const zw::ZiweiRequest r{2015, 8, 22, 10, minute, true, 2, 0};
            return divuza::ui::fromGbk(zw::renderZiweiChart(*zw::computeZiweiChart(r).chart)).remove(QLatin1Char('\r'));
        };
        QVERIFY(shown == expected(before) || shown == expected(after));
    }

    // The summer-time option is the baby page's: ticked, a 1986-1991 summer clock hour is
    // charted an hour earlier and the chart says so; cleared, the clock hour is charted.
    void summerTimeOptionChartsStandardTime() {
        MainWindow w;
        auto *option = child<QCheckBox>(w, "选择框紫微夏令时");
        // The 紫微 page's checkbox and the baby page's 选择框夏令时 must always show the same state.
        auto *babyOption = w.findChild<QCheckBox *>(QStringLiteral("选择框夏令时"));
        QVERIFY(option && babyOption);
        choose(w, 1988, 7, 1, 11);
        auto chartAt = [](int hour, int minute) {
            const zw::ZiweiRequest r{1988, 7, 1, hour, minute, false, 3, 3};
            return divuza::ui::fromGbk(zw::renderZiweiChart(*zw::computeZiweiChart(r).chart)).remove(QLatin1Char('\r'));
        };
        for (const bool on : {true, false}) {
            // click() is used instead of setChecked so the clicked signal fires as it would for a
            // user's press. It runs only when the state differs from the one wanted.
            if (option->isChecked() != on)
                option->click();
            QCOMPARE(babyOption->isChecked(), on);
            const int before = QTime::currentTime().minute();
            child<QPushButton>(w, "确定")->click();
            const int after = QTime::currentTime().minute();
            QString shown = child<QTextEdit>(w, "编辑框紫微斗数排盘")->toPlainText();
            QCOMPARE(shown.startsWith(QStringLiteral("出生时间处于夏令时")), on);
            if (on)
                shown = shown.section(QLatin1Char('\n'), 1); // the note line
            // With the option ticked, the summer clock hour 11 on 1988-07-01 is charted as 10.
            // With it cleared, hour 11 is charted as chosen.
            const int hour = on ? 10 : 11;
            QVERIFY(shown == chartAt(hour, before) || shown == chartAt(hour, after));
        }
    }

    void refusedDateGetsAMessageAndNoChart() {
        MainWindow w;
        // 2015-02-30 passes the combo boxes but does not exist, so it gets the ImpossibleDate
        // message.
        choose(w, 2015, 2, 30, 10);
        child<QPushButton>(w, "确定")->click();
        QCOMPARE(child<QTextEdit>(w, "编辑框紫微斗数排盘")->toPlainText(),
                 divuza::ui::fromGbk(zw::refusalMessage(zw::ZiweiRefusal::ImpossibleDate)));
        // 1900 is in the year list, yet 1900-01-30 is refused as OutOfRange, so the accepted range
        // is narrower than the list.
        choose(w, 1900, 1, 30, 10);
        child<QPushButton>(w, "确定")->click();
        QCOMPARE(child<QTextEdit>(w, "编辑框紫微斗数排盘")->toPlainText(),
                 divuza::ui::fromGbk(zw::refusalMessage(zw::ZiweiRefusal::OutOfRange)));
    }

    void groupKeepsToTheRightAndTheChartStretches() {
        // The page is laid out at 1200 and 1400 px window widths. Both times the group must sit
        // within 20 px of the page's right edge and to the right of the chart. The chart alone
        // must absorb the extra 200 px.
        int chartWidth[2] = {};
        const int widths[2] = {1200, 1400};
        for (int i = 0; i < 2; ++i) {
            MainWindow w;
            w.resize(widths[i], 800);
            w.show();
            w.showPage(8);
            // Waiting for exposure lets the layout assign real geometries before they are read.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *chart = child<QTextEdit>(w, "编辑框紫微斗数排盘");
            auto *group = child<QGroupBox>(w, "分组框16");
            QVERIFY(w.page(8)->width() - group->geometry().right() < 20);
            QVERIFY(chart->geometry().right() < group->geometry().left());
            chartWidth[i] = chart->width();
        }
        QCOMPARE(chartWidth[1] - chartWidth[0], 200);
    }
};

int main(int argc, char **argv) {
    // A screen wide enough for the widest window the tests open.
    return runOnScreen<ZiweiPageTest>(1920, 1080, argc, argv);
}
#include "ziwei_page_test.moc"
