/*
 * Drives MainWindow's almanac tools through their named child controls, the way a user would: it
 * sets dates, spin boxes and search text, clicks buttons and rows, then compares labels, list rows
 * and calendar selection. Each slot builds its own window, so no state carries between slots.
 * Clicking a row in the good-day search or the festival list must move the day panel of tool page
 * 0 to that date.
 */
#include "ui/shell/main_window.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using divuza::ui::MainWindow;

namespace {

// Looks a control up by its object name. When none is found it logs the name and returns null.
template <typename T> T *find(const MainWindow &w, const char *name) {
    T *control = w.findChild<T *>(QString::fromUtf8(name));
    if (!control)
        qWarning("missing control %s", name);
    return control;
}

QString label(const MainWindow &w, const char *name) {
    return find<QLabel>(w, name)->text();
}

// Clicks a row of a list as a user does.
void clickRow(QTreeWidget *list, QTreeWidgetItem *row) {
    // Scrolls first so the row lies inside the viewport; otherwise visualItemRect would not give a
    // point the click can reach.
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

// Returns the first top-level row whose given column equals the text, or null when no row matches.
QTreeWidgetItem *rowWith(QTreeWidget *list, int column, const QString &text) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i);
    return nullptr;
}

// Counts rows that a filter has left shown. Hidden rows stay in the list, so topLevelItemCount
// alone cannot tell.
int visibleRows(QTreeWidget *list) {
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        n += !list->topLevelItem(i)->isHidden();
    return n;
}

} // namespace

class AlmanacToolsTest : public QObject {
    Q_OBJECT
private slots:
    // Walks tool pages until toolPage returns null. ensureToolPage builds each one, and no label
    // on it may carry the 尚未开通 text.
    void everyToolIsOpen() {
        MainWindow w;
        for (int i = 0; w.toolPage(i); ++i)
            for (QLabel *l : w.ensureToolPage(i)->findChildren<QLabel *>())
                QVERIFY2(!l->text().contains(QStringLiteral("尚未开通")), qPrintable(w.toolPage(i)->objectName()));
    }

    // 2024-02-04, the 立春 day: 戊戌, 寅 month, so 成 repeats from the day before; 青龙 on 子 gives 司命.
    void dayPanelShowsTheAlmanacOfTheChosenDay() {
        MainWindow w;
        w.show();
        w.showToolPage(0);
        auto *calendar = find<QCalendarWidget>(w, "月历黄道吉日");
        calendar->setSelectedDate(QDate(2024, 2, 4));
        QCOMPARE(label(w, "标签黄历公历"), QStringLiteral("2024年2月4日 星期日"));
        QCOMPARE(label(w, "标签黄历农历"), QStringLiteral("二零二三年腊月廿五"));
        QCOMPARE(label(w, "标签黄历干支"), QStringLiteral("甲辰年 丙寅月 戊戌日"));
        QCOMPARE(label(w, "标签黄历值星"), QStringLiteral("成日"));
        QCOMPARE(label(w, "标签黄历天神"), QStringLiteral("司命（黄道）"));
        QCOMPARE(label(w, "标签黄历冲煞"), QStringLiteral("冲龙(壬辰)煞北"));
        QCOMPARE(label(w, "标签黄历结论"), QStringLiteral("黄道吉日"));
        QVERIFY(label(w, "标签黄历说明").contains(QStringLiteral("宜忌")));
        // The day before falls on 勾陈, so the conclusion turns to 黑道.
        calendar->setSelectedDate(QDate(2024, 2, 3));
        QCOMPARE(label(w, "标签黄历结论"), QStringLiteral("黑道日（勾陈），不是黄道吉日"));

        // "只看吉日" veils the other days of the month view
        calendar->setSelectedDate(QDate(2024, 2, 10));
        // Compares the grabbed pixels of the calendar. Toggling the check box must change the
        // month view, and toggling it back must restore exactly the same image.
        const QImage before = calendar->grab().toImage();
        find<QCheckBox>(w, "选择框只看吉日")->click();
        QVERIFY(calendar->grab().toImage() != before);
        find<QCheckBox>(w, "选择框只看吉日")->click();
        QCOMPARE(calendar->grab().toImage(), before);
    }

    void rangeSearchListsTheGoodDaysOfAtMostAYear() {
        MainWindow w;
        w.show();
        w.showToolPage(0);
        auto *from = find<QDateEdit>(w, "日期框吉日从");
        auto *to = find<QDateEdit>(w, "日期框吉日到");
        auto *list = find<QTreeWidget>(w, "列表框吉日");
        auto *run = find<QPushButton>(w, "查找吉日");
        from->setDate(QDate(2024, 1, 1));
        to->setDate(QDate(2024, 2, 29));
        run->click();
        QVERIFY(list->topLevelItemCount() > 5);
        // The first good day in the range is 2024-01-02, so the list starts there and not at the
        // range start.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2024-01-02"));
        QTreeWidgetItem *lichun = rowWith(list, 0, QStringLiteral("2024-02-04"));
        QVERIFY(lichun);
        QVERIFY(!rowWith(list, 0, QStringLiteral("2024-02-03"))); // a 黑道 day
        QVERIFY(label(w, "标签吉日查找结果").contains(QString::number(list->topLevelItemCount())));
        // Clicking the 立春 row must select that date in the calendar and refresh the day panel with
        // its pillars.
        clickRow(list, lichun);
        QCOMPARE(find<QCalendarWidget>(w, "月历黄道吉日")->selectedDate(), QDate(2024, 2, 4));
        QCOMPARE(label(w, "标签黄历干支"), QStringLiteral("甲辰年 丙寅月 戊戌日"));

        // a whole year is allowed, a day more is not; nor a range that ends before it starts
        to->setDate(QDate(2025, 1, 1));
        run->click();
        QVERIFY(list->topLevelItemCount() > 50);
        to->setDate(QDate(2025, 1, 2));
        run->click();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(label(w, "标签吉日查找结果").contains(QStringLiteral("最多查找一年")));
        to->setDate(QDate(2023, 12, 31));
        run->click();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(label(w, "标签吉日查找结果").contains(QStringLiteral("早于")));
        // the ends of the calendar
        from->setDate(QDate(1900, 1, 1));
        QCOMPARE(from->date(), QDate(1900, 1, 31));
        to->setDate(QDate(2101, 1, 1));
        QCOMPARE(to->date(), QDate(2100, 12, 31));
    }

    // 2025: 除夕 is 腊月廿九 (1-28); a click on a row shows the day in "黄道吉日".
    void festivalListOfAYearAndClickToTheDay() {
        MainWindow w;
        w.show();
        w.showToolPage(1);
        auto *year = find<QSpinBox>(w, "数值框节日年份");
        auto *list = find<QTreeWidget>(w, "列表框节日");
        QCOMPARE(year->value(), QDate::currentDate().year());
        QVERIFY(list->topLevelItemCount() > 24);
        QVERIFY(label(w, "标签节日说明").contains(QStringLiteral("单击")));
        year->setValue(2025);
        QTreeWidgetItem *eve = rowWith(list, 2, QStringLiteral("除夕"));
        QVERIFY(eve);
        QCOMPARE(eve->text(0), QStringLiteral("2025-01-28"));
        QCOMPARE(eve->text(1), QStringLiteral("星期二"));
        QCOMPARE(eve->text(3), QStringLiteral("传统"));
        QTreeWidgetItem *lichun = rowWith(list, 2, QStringLiteral("立春"));
        QVERIFY(lichun && lichun->text(3) == QStringLiteral("节气") && lichun->text(4).count(QLatin1Char(':')) == 2);
        // The expected distance is counted from the day the test runs. For 2025-01-28 read ten
        // days later, the cell says 10天前.
        const qint64 away = QDate::currentDate().daysTo(QDate(2025, 1, 28));
        QCOMPARE(eve->text(5), away == 0  ? QStringLiteral("今天")
                               : away > 0 ? QStringLiteral("%1天后").arg(away)
                                          : QStringLiteral("%1天前").arg(-away));
        // The dates are yyyy-MM-dd strings, so comparing them as text also checks that they are in
        // date order.
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            QVERIFY(list->topLevelItem(i - 1)->text(0) <= list->topLevelItem(i)->text(0));
        QTreeWidgetItem *springFestival = rowWith(list, 2, QStringLiteral("春节"));
        QCOMPARE(springFestival->text(3), QStringLiteral("公休"));
        // The click must switch to tab 0 and menu row 0, then select the festival's date in the
        // 黄道吉日 calendar.
        clickRow(list, springFestival);
        QCOMPARE(find<QTabWidget>(w, "高级选择夹2")->currentIndex(), 0);
        QCOMPARE(find<QListWidget>(w, "卷帘式菜单1")->currentRow(), 0);
        QCOMPARE(find<QCalendarWidget>(w, "月历黄道吉日")->selectedDate(), QDate(2025, 1, 29));
        QCOMPARE(label(w, "标签黄历农历"), QStringLiteral("二零二五年正月初一"));
        // The calendar's first year says where it starts; other years do not.
        QVERIFY(!label(w, "标签节日说明").contains(QStringLiteral("1900-01-31")));
        // For 1900 the note names the calendar's start, and the list begins on that date.
        year->setValue(1900);
        QVERIFY(label(w, "标签节日说明").contains(QStringLiteral("历法从 1900-01-31 开始")));
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("1900-01-31"));
    }

    // The table has one row per year from 1900 to 2100, which is 201 rows. A search either selects
    // a row or filters rows, and the age column follows the spin box's year.
    void yearTableSearchesAndAges() {
        MainWindow w;
        w.show();
        w.showToolPage(5);
        auto *list = find<QTreeWidget>(w, "列表框生肖纪年");
        auto *box = find<QLineEdit>(w, "编辑框纪年查找");
        auto *search = find<QPushButton>(w, "纪年查找");
        QCOMPARE(list->topLevelItemCount(), 201);
        QTreeWidgetItem *first = list->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("1900"));
        QCOMPARE(first->text(1), QStringLiteral("庚子"));
        QCOMPARE(first->text(3), QStringLiteral("壁上土"));
        QCOMPARE(first->text(5), QStringLiteral("1900-01-31"));
        QVERIFY(first->text(4).startsWith(QStringLiteral("1900-02-0")));
        QVERIFY(label(w, "标签纪年说明").contains(QStringLiteral("立春")));

        // A year typed with 年 still finds and selects its row.
        box->setText(QStringLiteral("1988年"));
        search->click();
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("1988"));
        QVERIFY(label(w, "标签纪年查找结果").contains(QStringLiteral("戊辰")));

        // Return in the search box runs the search, like the button. A zodiac query hides every
        // row but that animal's years.
        box->setText(QStringLiteral("属龙的年份"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(visibleRows(list), 17); // 1904 … 2096
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->isHidden())
                QCOMPARE(list->topLevelItem(i)->text(2), QStringLiteral("龙"));
        QVERIFY(label(w, "标签纪年查找结果").contains(QStringLiteral("共17个")));

        // 2101 is outside the table and is refused with the range in the message. The earlier
        // filter stays as it was.
        box->setText(QStringLiteral("2101"));
        search->click();
        QVERIFY(label(w, "标签纪年查找结果").contains(QStringLiteral("1900至2100")));
        QCOMPARE(visibleRows(list), 17); // a refused search leaves the list as it was

        // 纪年全部 shows every row again and clears the search box.
        find<QPushButton>(w, "纪年全部")->click();
        QCOMPARE(visibleRows(list), 201);
        QVERIFY(box->text().isEmpty());

        // The age is measured to the end of the chosen year. For birth year 2000 in 2024 that is
        // 24 full years and 25 nominal. A birth year after the chosen year leaves the cell empty.
        auto *atYear = find<QSpinBox>(w, "数值框年龄年份");
        atYear->setValue(2024);
        QCOMPARE(list->headerItem()->text(6), QStringLiteral("到2024年的年龄"));
        QCOMPARE(rowWith(list, 0, QStringLiteral("2000"))->text(6), QStringLiteral("满24周岁，虚岁25"));
        QCOMPARE(rowWith(list, 0, QStringLiteral("2024"))->text(6), QStringLiteral("满0周岁，虚岁1"));
        QVERIFY(rowWith(list, 0, QStringLiteral("2030"))->text(6).isEmpty());
    }
};

QTEST_MAIN(AlmanacToolsTest)
#include "almanac_tools_test.moc"
