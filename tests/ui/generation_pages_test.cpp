#include "app/baby_profile.h"
#include "app/ini_file.h"
#include "quality/name_quality.h"
#include "ui/generation/generation_pages.h"
#include "ui/lists/name_list.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QCheckBox>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

using namespace divuza::ui;
using divuza::generation::Mode;

namespace {
// The database layer takes GBK statements and values.
std::string gbk(const QString &s) {
    return divuza::ui::toGbk(s).value();
}

// The baby page's "只列出搭配通顺的名字" (saved when it changes, so each test sets what it needs).
QCheckBox *pairingBox(MainWindow &w) {
    return w.findChild<QCheckBox *>(QStringLiteral("只列出搭配通顺的名字"));
}

// Runs the combination page on `chars` after `surname` and waits until it has finished; its list,
// or null when it did not finish in time.
const NameListModel *runCombination(MainWindow &w, const QString &surname, const QString &chars) {
    auto *pages = w.findChild<GenerationPages *>();
    w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(surname);
    w.showPage(6);
    w.findChild<QLineEdit *>(QStringLiteral("编辑框组合模式字"))->setText(chars);
    QSignalSpy finished(pages, &GenerationPages::combinationFinished);
    w.findChild<QPushButton *>(QStringLiteral("按钮组合模式生成"))->click();
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, 10000))
        return nullptr;
    return pages->list(Mode::Combination)->names();
}
} // namespace

class GenerationPagesTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() {
        // A data folder of its own, so the stored names are only this test's.
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
    }

    void stopKeepsExactlyTheNamesShown() {
        MainWindow w;
        w.show();
        w.firstActivate();
        auto *pages = w.findChild<GenerationPages *>();
        QVERIFY(pages);
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
        QSignalSpy finished(pages, &GenerationPages::runFinished);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        QCOMPARE(w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"))->currentIndex(), 7);
        QVERIFY(pages->running());
        QTRY_VERIFY(pages->list(Mode::Classic)->names()->rowCount() > 0); // some slices have run
        w.findChild<QPushButton *>(QStringLiteral("点击停止"))->click();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("分组框19"))->isVisible());

        const auto *model = pages->list(Mode::Classic)->names();
        QVERIFY(model->rowCount() < 5000);
        std::set<std::string> shown;
        for (int i = 0; i < model->rowCount(); ++i)
            shown.insert(model->row(i).fullName);
        std::set<std::string> stored;
        for (const auto &row : w.database()->query(gbk(QStringLiteral("SELECT 名字 FROM 生成名字"))))
            stored.insert(row.text(0));
        QVERIFY(shown == stored);
    }

    void runAgainRunsItsPagesMode() {
        MainWindow w;
        w.show();
        w.firstActivate();
        auto *pages = w.findChild<GenerationPages *>();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("王"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
        QSignalSpy finished(pages, &GenerationPages::runFinished);
        w.showPage(5);
        w.page(5)->findChild<QPushButton *>(QStringLiteral("按钮高分模式生成"))->click();
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("单选框高分模式"))->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QVERIFY(pages->list(Mode::HighScore)->names()->rowCount() > 0);
        QCOMPARE(pages->list(Mode::Classic)->names()->rowCount(), 0);
        for (int i = 0; i < pages->list(Mode::HighScore)->names()->rowCount(); ++i)
            QVERIFY(pages->list(Mode::HighScore)->names()->row(i).score >= 80);
    }

    void aRunNeverGrowsTheWindow() {
        // The progress box floats over the pages: a 1366x768 screen keeps the whole window.
        MainWindow w;
        w.resize(1100, 700);
        w.show();
        w.firstActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.minimumSizeHint().height() <= 768 - 40);
        const int before = w.height();
        auto *pages = w.findChild<GenerationPages *>();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        auto *box = w.findChild<QWidget *>(QStringLiteral("分组框19"));
        QTRY_VERIFY(box->isVisible());
        QTest::qWait(50);
        QCOMPARE(w.height(), before);
        // Clear of the button row under the list.
        const QWidget *again = w.page(7)->findChild<QPushButton *>(QStringLiteral("按钮经典生成"));
        const QRect boxRect(box->mapTo(&w, QPoint(0, 0)), box->size());
        const QRect againRect(again->mapTo(&w, QPoint(0, 0)), again->size());
        QVERIFY(!boxRect.intersects(againRect));
        pages->stop();
        QTRY_VERIFY(!pages->running());
        QTest::qWait(50);
        QCOMPARE(w.height(), before);
        QVERIFY(w.height() <= 768);
    }

    void qualityOptionsCutTheRun() {
        MainWindow w;
        w.show();
        w.firstActivate();
        auto *pages = w.findChild<GenerationPages *>();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("王"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
        auto *tones = w.findChild<QLineEdit *>(QStringLiteral("编辑框平仄"));
        QVERIFY(tones);
        tones->setText(QStringLiteral("平仄平，平平平"));
        w.findChild<QCheckBox *>(QStringLiteral("排除谐音不雅的名字"))->setChecked(true);
        w.findChild<QCheckBox *>(QStringLiteral("只用一二级常用字"))->setChecked(true);
        QSignalSpy finished(pages, &GenerationPages::runFinished);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        QTRY_VERIFY(pages->list(Mode::Classic)->names()->rowCount() > 5);
        w.findChild<QPushButton *>(QStringLiteral("点击停止"))->click();
        QTRY_COMPARE(finished.count(), 1);
        const auto *model = pages->list(Mode::Classic)->names();
        for (int i = 0; i < model->rowCount(); ++i) {
            const auto q = divuza::quality::checkName(model->row(i).fullName, gbk(QStringLiteral("王")));
            const QString pattern = fromGbk(q.pattern);
            QVERIFY2(pattern == QStringLiteral("平仄平") || pattern == QStringLiteral("平平平"), qPrintable(pattern));
            QVERIFY(q.homophones.empty());
        }
    }

    void combinationListsEveryPair() {
        MainWindow w;
        w.firstActivate();
        pairingBox(w)->setChecked(false); // 伟伟 and 杰杰 are doubled names
        const auto *model = runCombination(w, QStringLiteral("张"), QStringLiteral("伟 a 杰1"));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 4);
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << model->data(model->index(i, 1), Qt::DisplayRole).toString();
        QCOMPARE(names, QStringList({"张伟伟", "张伟杰", "张杰伟", "张杰杰"}));
        QCOMPARE(
            w.database()
                ->query(gbk(QStringLiteral("SELECT 名字 FROM 生成名字 WHERE 模式 = ?")), {gbk(QStringLiteral("组合"))})
                .size(),
            size_t(4));
    }

    // Names whose characters do not pair are left out while the baby page's box is ticked (as it
    // is for a settings file without the key), the status says how many, and the box is remembered.
    void pairingBoxIsOnByDefaultAndRemembered() {
        QVERIFY(divuza::app::readNamingOptions(divuza::app::IniFile(), {}).smoothPairsOnly);
        for (const bool on : {true, false}) {
            MainWindow w;
            w.firstActivate();
            QVERIFY(pairingBox(w));
            pairingBox(w)->setChecked(on);
            const auto *model = runCombination(w, QStringLiteral("李"), QStringLiteral("梨丝浩宇"));
            QVERIFY(model);
            std::set<QString> names;
            QTRY_VERIFY(model->rowCount() > 0);
            for (int i = 0; i < model->rowCount(); ++i)
                names.insert(model->data(model->index(i, 1), Qt::DisplayRole).toString());
            QVERIFY(names.count(QStringLiteral("李浩宇")));
            QCOMPARE(names.count(QStringLiteral("李梨丝")), size_t(on ? 0 : 1));
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("状态条1_1"))->text().startsWith(QStringLiteral("组合完成，因搭配生硬略过")), on);
            MainWindow again;
            again.firstActivate();
            QCOMPARE(pairingBox(again)->isChecked(), on);
        }
    }

    // A name that cannot be stored stops the run with a message; nothing unsaved is listed.
    void qualityFilterIsOnByDefaultAndRemembered() {
        // Combination of 吟 and 惠 after 张: 张吟惠 (淫秽) and 张惠吟 (诲淫) are left out unless the box is off.
        struct Run {
            bool filter;
            int rows;
        };
        for (const Run run : {Run{true, 2}, Run{false, 4}}) {
            MainWindow w;
            w.firstActivate();
            pairingBox(w)->setChecked(false);
            auto *filter = w.findChild<QCheckBox *>(QStringLiteral("排除谐音不雅和不宜用字的名字"));
            QVERIFY(filter);
            QCOMPARE(filter->isChecked(), true); // on by default, and back on after the last run
            if (filter->isChecked() != run.filter)
                filter->click(); // the user's click is saved
            const auto *model = runCombination(w, QStringLiteral("张"), QStringLiteral("吟惠"));
            QVERIFY(model);
            QTRY_COMPARE(model->rowCount(), run.rows);
            QCOMPARE(model->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("提示"));
            if (!run.filter) {
                MainWindow again;
                again.firstActivate();
                QVERIFY(!again.findChild<QCheckBox *>(QStringLiteral("排除谐音不雅和不宜用字的名字"))->isChecked());
                again.findChild<QCheckBox *>(QStringLiteral("排除谐音不雅和不宜用字的名字"))->click();
            }
        }
    }

    void aFailedStoreStopsTheRunAndSaysSo() {
        MainWindow w;
        w.show();
        w.firstActivate();
        auto *pages = w.findChild<GenerationPages *>();
        auto *db = w.database();
        QVERIFY(db->exec(gbk(QStringLiteral("CREATE TRIGGER 拒存 BEFORE INSERT ON 生成名字 "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"))));
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("赵"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
        QString message;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        closer.start(20);
        QSignalSpy finished(pages, &GenerationPages::runFinished);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        QTRY_COMPARE(finished.count(), 1);
        QTRY_VERIFY(!message.isEmpty());
        QVERIFY2(message.contains(QStringLiteral("未能存入数据库")), qPrintable(message));
        QCOMPARE(pages->list(Mode::Classic)->names()->rowCount(), 0);
        QVERIFY(!pages->running());
        QVERIFY(db->exec(gbk(QStringLiteral("DROP TRIGGER 拒存"))));
    }
};

QTEST_MAIN(GenerationPagesTest)
#include "generation_pages_test.moc"
