#include "ui/shell/main_window.h"
#include "ui/shell/skins.h"
#include "ui/shell/translations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLayout>
#include <QSet>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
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

    void startBuildsOnlyThePageInView() {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The mode page in view, and the baby page that holds the settings every run reads.
        for (int i = 0; i < 11; ++i)
            QCOMPARE(w.pageBuilt(i), i <= 1);
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("按钮生成")));
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("超级列表框高分模式")));
        const qsizetype atStart = w.findChildren<QWidget *>().size();

        // A page is built on first show, once; its controls show with it.
        QSignalSpy built(&w, &MainWindow::pageReady);
        w.showPage(5);
        auto *list = w.findChild<QWidget *>(QStringLiteral("超级列表框高分模式"));
        QVERIFY(list && list->isVisible());
        const qsizetype onPage = w.page(5)->findChildren<QWidget *>().size();
        w.showPage(0);
        w.showPage(5);
        QCOMPARE(w.page(5)->findChildren<QWidget *>().size(), onPage);
        QCOMPARE(built.count(), 1);
        QCOMPARE(built.first().first().toInt(), 5);

        // The tools page builds the tool chosen, not the others.
        w.findChild<QAction *>(QStringLiteral("趣味工具"))->trigger();
        QVERIFY(w.toolPageBuilt(0) && !w.toolPageBuilt(7));
        w.showToolPage(7);
        QVERIFY(w.toolPageBuilt(7) && !w.toolPageBuilt(8));
        auto *sign = w.findChild<QComboBox *>(QStringLiteral("组合框星座"));
        QVERIFY(sign && sign->isVisible());

        for (int i = 0; i < 11; ++i)
            w.ensurePage(i);
        for (int i = 0; w.toolPage(i); ++i)
            w.ensureToolPage(i);
        QVERIFY(atStart * 3 < w.findChildren<QWidget *>().size());
    }

    void toolbarAndPageChanges() {
        MainWindow w;
        w.show();
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
        auto *usage = w.findChild<QLabel *>(QStringLiteral("标签使用提示"));
        auto *panel = w.findChild<QWidget *>(QStringLiteral("图片框1"));
        QVERIFY(usage && panel);
        panel->show();
        // The usage tip: under the pages on page 0, over them (at the top) on every other page.
        const auto usageTop = [&] {
            QApplication::processEvents();
            w.centralWidget()->layout()->activate();
            return usage->mapTo(w.centralWidget(), QPoint(0, 0)).y();
        };
        const int onModePage = usageTop();
        QVERIFY(onModePage > tabs->geometry().bottom());
        const QRect tabsOnModePage = tabs->geometry();
        w.findChild<QAction *>(QStringLiteral("紫微斗数"))->trigger();
        QCOMPARE(tabs->currentIndex(), 8);
        QVERIFY(usage->isVisible());
        QVERIFY(usageTop() < tabs->geometry().top());
        QCOMPARE(tabs->geometry(), tabsOnModePage); // the tabs never jump
        QVERIFY(!panel->isVisible());
        for (int page : {1, 3, 5, 10}) {
            w.showPage(page);
            QVERIFY(usageTop() < tabs->geometry().top());
        }
        w.findChild<QAction *>(QStringLiteral("开始取名"))->trigger();
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(usage->isVisible());
        QCOMPARE(usageTop(), onModePage);
    }

    void filterButtonsOpenTheirWindows() {
        MainWindow w;
        w.firstActivate();
        for (int page : {5, 6, 7, 9})
            w.ensurePage(page);
        const std::pair<const char *, const char *> buttons[] = {
            {"按钮超级筛选", "超级筛选"}, {"按钮超吉筛选", "超吉筛选"}, {"超级筛选_高分", "超级筛选"},
            {"超吉筛选_高分", "超吉筛选"}, {"按钮10", "超级筛选"},       {"按钮15", "超级筛选"}};
        for (const auto &[name, title] : buttons) {
            auto *b = w.findChild<QPushButton *>(QString::fromUtf8(name));
            QVERIFY2(b && b->isEnabled(), name);
            b->click();
            QWidget *opened = QApplication::activeWindow();
            bool found = false;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle().startsWith(QString::fromUtf8(title)))
                    found = true, opened = top;
            QVERIFY2(found, name);
            opened->close();
        }
    }

    void skinsApplyToOpenAndLaterWindows() {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("工具条1"));
        const auto barColour = [&] { return bar->grab().toImage().pixelColor(1, 1); };
        w.findChild<QPushButton *>(QStringLiteral("按钮5"))->click();
        auto *skins = w.findChild<divuza::ui::SkinWindow *>(QStringLiteral("更换皮肤"));
        QVERIFY(skins && skins->isVisible());
        QStringList texts;
        for (int i = 1; i <= 12; ++i) {
            auto *b = skins->findChild<QPushButton *>(QString::number(i));
            QVERIFY(b);
            texts << b->text();
        }
        QCOMPARE(texts.size(), 12);
        auto *grid = skins->findChild<QGridLayout *>();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->columnCount(), 3);
        // Every look differs from the others.
        QSet<QString> sheets;
        for (int i = 0; i < divuza::ui::kSkinCount; ++i)
            sheets.insert(divuza::ui::skinStyleSheet(i));
        QCOMPARE(sheets.size(), divuza::ui::kSkinCount);
        for (int i : {3, 7, 12}) {
            skins->findChild<QPushButton *>(QString::number(i))->click();
            QCOMPARE(divuza::ui::currentSkin(), i);
            QCOMPARE(barColour(), divuza::ui::skinAccent(i)); // the open window took the look
            QDialog later;
            later.resize(50, 50);
            later.show();
            QCOMPARE(later.grab().toImage().pixelColor(25, 25), divuza::ui::skinBackground(i));
        }
        divuza::ui::applySkin(0);
        qApp->setStyleSheet(QString());
    }

    void qtDialogsSpeakChinese() {
        QVERIFY(divuza::ui::installQtTranslations(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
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
        // Every look on the high-score page, a row selected and the focus in the list.
        w.showPage(5);
        auto *high = w.findChild<QAbstractItemView *>(QStringLiteral("超级列表框高分模式"));
        high->setFocus();
        high->setCurrentIndex(high->model()->index(2, 1));
        for (int i = 0; i < divuza::ui::kSkinCount; ++i) {
            divuza::ui::applySkin(i);
            QTest::qWait(50);
            w.grab().save(QStringLiteral("%1/skin%2.png").arg(dir).arg(i, 2, 10, QLatin1Char('0')));
        }
        divuza::ui::applySkin(0);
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
