#include "ui/lists/favourites_window.h"
#include "ui/lists/filter_windows.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include "app/program_state.h"
#include "generation/engine.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "db/database.h"

using namespace divuza;
using namespace divuza::ui;

namespace {

std::string gbk(const QString &s) {
    return toGbk(s).value();
}

/// The check states of the four filters and their twenty boxes, as "filter:boxes" with 1/0 and
/// "-" for a disabled box.
QString states(const ElementFilterGroup *g) {
    QStringList parts;
    for (int f = 0; f < 4; ++f) {
        QString s = g->filter(f)->isChecked() ? QStringLiteral("1:") : QStringLiteral("0:");
        for (int e = 0; e < 5; ++e)
            s += !g->box(f, e)->isEnabled()  ? QLatin1Char('-')
                 : g->box(f, e)->isChecked() ? QLatin1Char('1')
                                             : QLatin1Char('0');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class FilterWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    void elementBoxesCoupleInBothWindows() {
        MainWindow w;
        w.show();
        w.firstActivate();
        SuperFilterWindow *super = openSuperFilter(w);
        AuspiciousFilterWindow *auspicious = openAuspiciousFilter(w);
        QVERIFY(super && auspicious);
        QCOMPARE(openSuperFilter(w), super); // one window each

        const struct Step {
            int filter;
            bool on;
            int box; // -1: none
            const char *super, *auspicious;
        } steps[] = {
            {-1, false, -1, "0:----- 0:----- 0:----- 0:-----", "0:----- 0:----- 0:----- 0:-----"},
            {0, true, 1, "1:01000 0:----- 0:----- 0:-----", "1:01000 0:----- 0:----- 0:-----"},
            {1, true, 4, "1:01000 1:00001 0:----- 0:-----", "1:01000 1:00001 0:----- 0:-----"},
            // An all-character filter clears every other filter; in "超吉筛选" it ticks its five boxes.
            {2, true, -1, "0:----- 0:----- 1:00000 0:-----", "0:----- 0:----- 1:11111 0:-----"},
            {3, true, 0, "0:----- 0:----- 0:----- 1:10000", "0:----- 0:----- 0:----- 1:10000"},
            {0, true, -1, "1:00000 0:----- 0:----- 0:-----", "1:00000 0:----- 0:----- 0:-----"},
            {0, false, -1, "0:----- 0:----- 0:----- 0:-----", "0:----- 0:----- 0:----- 0:-----"},
        };
        for (const Step &s : steps) {
            for (ElementFilterGroup *g : {super->elements(), auspicious->elements()}) {
                if (s.filter >= 0) {
                    g->filter(s.filter)->setChecked(s.on);
                    if (s.box >= 0)
                        QTest::mouseClick(g->box(s.filter, s.box), Qt::LeftButton);
                }
            }
            QCOMPARE(states(super->elements()), QString::fromLatin1(s.super));
            QCOMPARE(states(auspicious->elements()), QString::fromLatin1(s.auspicious));
        }
        super->close();
        auspicious->close();
        QVERIFY(app::cancelFlag());
    }

    // "停止" leaves the list as it was at the stop: rows the worker had already found are dropped.
    void stopLeavesTheListAsItWas() {
        MainWindow w;
        w.show();
        w.firstActivate();
        db::Database &db = *w.database();
        db.exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
        std::string row; // GB2312 rows B0 and B1: 188 characters, 35,344 names
        for (int lead : {0xB0, 0xB1})
            for (int trail = 0xA1; trail <= 0xFE; ++trail)
                row += {static_cast<char>(lead), static_cast<char>(trail)};
        const auto characters = generation::combinationCharacters(row);
        db.begin();
        for (const std::string &name : generation::combinationNames(gbk(QStringLiteral("李")), characters))
            generation::scoreAndStore(
                db, generation::scoreName(name, gbk(QStringLiteral("李")), generation::Mode::Combination));
        db.commit();
        const int total = static_cast<int>(characters.size() * characters.size());
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));

        // The super filter lists every row, so it is still listing when stopped (the auspicious filter
        // runs the same pass).
        SuperFilterWindow *super = openSuperFilter(w);
        NameListView *list = super->list();
        QSignalSpy done(super, &SuperFilterWindow::passFinished);
        super->findChild<QPushButton *>(QStringLiteral("确定"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(list->names()->rowCount() > 0, 10000);
        super->findChild<QPushButton *>(QStringLiteral("停止"))->click();
        const int atStop = list->names()->rowCount();
        QVERIFY(done.wait(10000));
        QCOMPARE(list->names()->rowCount(), atStop);
        QVERIFY2(atStop < total, qPrintable(QString::number(atStop)));
        const QString status = super->findChild<QLabel *>(QStringLiteral("筛选状态"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("已停止：检查了 ")) &&
                     status.endsWith(QStringLiteral("列出 %1 个").arg(atStop)),
                 qPrintable(status));
        super->close();
        db.exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
    }

    void windowsListWhatTheCorePassLists() {
        MainWindow w;
        w.show();
        w.firstActivate();
        w.database()->exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
        const char *names[] = {"李明轩", "李子涵", "李华", "李思雨", "李浩然", "李嘉懿", "李欣怡", "李俊杰"};
        for (const char *n : names)
            generation::scoreAndStore(
                *w.database(),
                generation::scoreName(gbk(QString::fromUtf8(n)), gbk(QStringLiteral("李")), generation::Mode::Classic));
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));

        AuspiciousFilterWindow *auspicious = openAuspiciousFilter(w);
        QVERIFY(auspicious->windowTitle().contains(QStringLiteral("（姓氏<李>属性为<火>）")));
        QSignalSpy done(auspicious, &AuspiciousFilterWindow::passFinished);
        auspicious->findChild<QPushButton *>(QStringLiteral("超[吉]筛选"))->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(auspicious->counter()->text(), QStringLiteral("0008"));
        const auto expected =
            lists::runAuspiciousFilter(*w.database(), gbk(QStringLiteral("李")), *auspicious->settings()).rows;
        QCOMPARE(auspicious->findChild<QLabel *>(QStringLiteral("筛选状态"))->text(),
                 QStringLiteral("检查了 8 个，列出 %1 个").arg(expected.size()));
        QCOMPARE(auspicious->list()->names()->rowCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(auspicious->list()->names()->row(static_cast<int>(i)).fullName, expected[i].fullName);

        // The grid picker: 凶 ticks 4, 半吉 then unticks 55 (listed under both), 确定 rewrites the box.
        auto *picker = qobject_cast<LuckPicker *>(auspicious->openPicker(1));
        QVERIFY(picker && picker->windowModality() == Qt::WindowModal);
        QCOMPARE(picker->list()->topLevelItemCount(), 81);
        QCOMPARE(picker->list()->topLevelItem(25)->checkState(0), Qt::Checked); // 26 starts checked
        QTest::mouseClick(picker->classBox(QStringLiteral("凶")), Qt::LeftButton);
        QTest::mouseClick(picker->classBox(QStringLiteral("大吉")), Qt::LeftButton);
        QTest::mouseClick(picker->classBox(QStringLiteral("大吉")), Qt::LeftButton);
        QCOMPARE(picker->list()->topLevelItem(54)->checkState(0), Qt::Unchecked);
        picker->confirm();
        const QString box = auspicious->box(1)->text();
        QVERIFY(box.startsWith(QStringLiteral("4,6,7,8,9,10,12,14,17,19,20,22,26,")));
        QVERIFY(!box.contains(QStringLiteral(",55,")));

        // "三才筛选": the 125 rows, 吉 and 平 ticked; 确定 writes the ticked titles.
        auto *talents = qobject_cast<LuckPicker *>(auspicious->openPicker(5));
        QCOMPARE(talents->list()->topLevelItemCount(), 125);
        QStringList ticked;
        for (int r = 0; r < 125; ++r) {
            const auto *item = talents->list()->topLevelItem(r);
            QCOMPARE(item->checkState(0) == Qt::Checked,
                     item->text(1) == QStringLiteral("吉") || item->text(1) == QStringLiteral("平"));
            if (item->checkState(0) == Qt::Checked)
                ticked << item->text(0);
        }
        talents->confirm();
        QCOMPARE(auspicious->box(5)->text(), ticked.join(QLatin1Char(',')) + QLatin1Char(','));

        SuperFilterWindow *super = openSuperFilter(w);
        QSignalSpy superDone(super, &SuperFilterWindow::passFinished);
        super->findChild<QPushButton *>(QStringLiteral("确定"))->click();
        QVERIFY(superDone.wait(5000));
        const auto all = lists::runSuperFilter(*w.database(), gbk(QStringLiteral("李")), {}).rows;
        QCOMPARE(super->list()->names()->rowCount(), static_cast<int>(all.size()));
        QVERIFY(!all.empty());

        // "批量加入自选" with the favourites window open: the window lists the names at once.
        FavouritesWindow *favourites = NameActions::of(w)->openFavourites();
        const int before = favourites->list()->count();
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                if (QAbstractButton *ok = box->button(QMessageBox::Ok); ok && box->button(QMessageBox::Cancel))
                    ok->click(); // the question before a batch
                else
                    box->accept();
            }
        });
        closer.start(20);
        QSignalSpy added(super, &SuperFilterWindow::batchFinished);
        super->findChild<QPushButton *>(QStringLiteral("批量加入自选"))->click();
        QVERIFY(added.wait(10000));
        QCOMPARE(favourites->list()->count(), before + static_cast<int>(all.size()));
        favourites->close();
        super->close();
        auspicious->close();
    }
};

QTEST_MAIN(FilterWindowsTest)
#include "filter_windows_test.moc"
