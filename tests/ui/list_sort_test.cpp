#include "ui/lists/list_sort.h"

#include <QDateTime>
#include <QTest>
#include <QTreeWidget>

using namespace divuza::ui;

class ListSortTest : public QObject {
    Q_OBJECT

    static QStringList column(const QTreeWidget &list, int c) {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(c);
        return texts;
    }

private slots:
    void keyFormats() {
        const QString zeros30(30, QLatin1Char('0'));
        const struct Case {
            QVariant value;
            SortKeyKind kind;
            QString key;
        } cases[] = {
            {QStringLiteral("小宝"), SortKeyKind::Text, QStringLiteral("小宝")},
            {QStringLiteral("3.5"), SortKeyKind::Number,
             QString(29, QLatin1Char('0')) + QStringLiteral("3.5") + QString(29, QLatin1Char('0'))},
            {QStringLiteral("0"), SortKeyKind::Number, zeros30 + QStringLiteral(".") + zeros30},
            {QStringLiteral("-2"), SortKeyKind::Number,
             QStringLiteral("-") + QString(29, QLatin1Char('9')) + QStringLiteral("7.") +
                 QString(30, QLatin1Char('9'))},
            {QDateTime(QDate(2015, 8, 2), QTime(7, 5, 9)), SortKeyKind::DateTime, QStringLiteral("20150802070509")},
            {QStringLiteral("2015-8-2 7:05:09"), SortKeyKind::DateTime, QStringLiteral("20150802070509")},
            {42, SortKeyKind::ItemValue, QString(29, QLatin1Char('0')) + QStringLiteral("42")},
            {-42, SortKeyKind::ItemValue, QStringLiteral("-") + QString(29, QLatin1Char('9')) + QStringLiteral("57")},
        };
        for (const Case &c : cases)
            QCOMPARE(sortKey(c.value, c.kind), c.key);
        QCOMPARE(sortKey(QStringLiteral("3.5"), SortKeyKind::Number).size(), 61);
        QCOMPARE(sortKey(7, SortKeyKind::ItemValue).size(), 31);
    }

    void sortsRowsWholeByTheirKeys() {
        QTreeWidget list;
        list.setColumnCount(2);
        const char *rows[][2] = {{"b", "10"}, {"a", "-3.5"}, {"c", "2.25"}, {"d", "-20"}, {"e", "2.25"}};
        for (const auto &r : rows) {
            auto *item = new QTreeWidgetItem(&list, {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
            item->setCheckState(0, r[0][0] == 'c' ? Qt::Checked : Qt::Unchecked);
        }
        QVERIFY(sortReportList(&list, 1, true, SortKeyKind::Number));
        QCOMPARE(column(list, 1), QStringList({"-20", "-3.5", "2.25", "2.25", "10"}));
        QCOMPARE(column(list, 0), QStringList({"d", "a", "c", "e", "b"})); // equal keys keep their order
        QCOMPARE(list.topLevelItem(2)->checkState(0), Qt::Checked);
        QVERIFY(sortReportList(&list, 0, false));
        QCOMPARE(column(list, 0), QStringList({"e", "d", "c", "b", "a"}));

        // Refusals leave the list as it is.
        QVERIFY(!sortReportList(&list, -1, true));
        QVERIFY(!sortReportList(&list, 2, true));
        QTreeWidget empty;
        QVERIFY(!sortReportList(&empty, 0, true));
        new QTreeWidgetItem(list.topLevelItem(0), {QStringLiteral("child")});
        QVERIFY(!sortReportList(&list, 0, true));
        QCOMPARE(column(list, 0), QStringList({"e", "d", "c", "b", "a"}));
    }
};

QTEST_MAIN(ListSortTest)
#include "list_sort_test.moc"
