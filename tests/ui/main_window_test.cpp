#include "ui/shell/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>

using divuza::ui::MainWindow;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithElevenPagesInOrder() {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.objectName(), QStringLiteral("窗口"));
        QCOMPARE(w.windowTitle(), QStringLiteral("朗禾取名软件 v36  2015.8.22升级"));
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
        QVERIFY(tabs);
        const QStringList expected = {"0模式选择", "1宝宝信息设置", "2生辰八字", "3名字评分",
                                      "4趣味工具", "5高分模式",     "6组合模式", "7经典模式",
                                      "8紫微排盘", "9明星模式",     "10生辰八字"};
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        QCOMPARE(texts, expected);
        QCOMPARE(tabs->currentIndex(), 0);

        auto *bar = w.findChild<QToolBar *>(QStringLiteral("工具条1"));
        QVERIFY(bar);
        QStringList buttons;
        for (QAction *a : bar->actions())
            buttons << a->text();
        QCOMPARE(buttons, QStringList({"开始取名", "生辰八字", "名字评分", "自选列表", "新华字典", "趣味工具",
                                       "紫微斗数", "万年历"}));
        QCOMPARE(bar->actions().first()->toolTip(), QStringLiteral("点击此处进入取名功能"));

        auto *tip = w.findChild<QLabel *>(QStringLiteral("状态条1_2"));
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("提示：双击名字可以看到详细解释  右键点击可以使用更多的功能"));
    }

    void toolbarAndPageChanges() {
        MainWindow w;
        w.show();
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
        auto *usage = w.findChild<QLabel *>(QStringLiteral("标签使用提示"));
        auto *panel = w.findChild<QWidget *>(QStringLiteral("图片框1"));
        QVERIFY(usage && panel);
        panel->show();
        w.findChild<QAction *>(QStringLiteral("紫微斗数"))->trigger();
        QCOMPARE(tabs->currentIndex(), 8);
        QVERIFY(!usage->isVisible());
        QVERIFY(!panel->isVisible());
        w.findChild<QAction *>(QStringLiteral("开始取名"))->trigger();
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(usage->isVisible());
    }

    // Not a check: with DIVUZA_SCREENSHOTS set to a folder, saves a picture of every page for review.
    void screenshots() {
        const QString dir = qEnvironmentVariable("DIVUZA_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("DIVUZA_SCREENSHOTS not set");
        MainWindow w;
        w.show();
        w.firstActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A high-score run for 李 fills page 5.
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框高分模式"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        QTest::qWait(100);
        w.grab().save(QStringLiteral("%1/running.png").arg(dir));
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QWidget *>(QStringLiteral("分组框19"))->isVisible(), 20000);
        for (int i = 0; i < 11; ++i) {
            w.showPage(i);
            QTest::qWait(50);
            w.grab().save(QStringLiteral("%1/page%2.png").arg(dir).arg(i));
        }
        w.showPage(4);
        for (int i = 0; w.toolPage(i); ++i) {
            w.showToolPage(i);
            QTest::qWait(50);
            w.grab().save(QStringLiteral("%1/tool%2.png").arg(dir).arg(i));
        }
    }

    void firstActivationOpensTheDatabase() {
        MainWindow w;
        w.firstActivate();
        QVERIFY(w.database());
        QVERIFY(std::filesystem::exists(w.startResult().databaseFile));
        auto rows = w.database()->query("SELECT count(*) FROM N81");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].integer(0), 81);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
