// The windows "取英文名" and "取小名", opened from "3、生成名字".
#include "ui/shell/main_window.h"
#include "ui/tools/naming_windows.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace divuza::ui;

class NamingWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

    static QString cell(QTableWidget *t, int row, int column) { return t->item(row, column)->text(); }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    void modesOpenTheirWindowsInPlaceOfTheMainWindow() {
        MainWindow w;
        w.show();
        w.firstActivate();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框起英文名"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        auto *english = w.findChild<EnglishNameWindow *>();
        QVERIFY(english && english->isVisible() && !w.isVisible());
        QCOMPARE(english->findChild<QLineEdit *>(QStringLiteral("编辑框英文名姓"))->text(), QStringLiteral("李"));
        english->close();
        QVERIFY(w.isVisible());

        w.findChild<QRadioButton *>(QStringLiteral("单选框起小名"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        auto *nickname = w.findChild<NicknameWindow *>();
        QVERIFY(nickname && nickname->isVisible() && !w.isVisible());
        QVERIFY(nickname->findChild<QRadioButton *>(QStringLiteral("【AA型】"))->isChecked());
        QVERIFY(!nickname->busy());
        nickname->close();
        QVERIFY(w.isVisible());
    }

    void englishListsTheLettersEntriesAsTheyAreMade() {
        EnglishNameWindow win(QStringLiteral("李"), true);
        win.show();
        win.findChild<QLineEdit *>(QStringLiteral("编辑框英文名名"))->setText(QStringLiteral("明轩"));
        win.findChild<QPushButton *>(QStringLiteral("生成"))->click();
        QVERIFY(win.listing());
        QTRY_VERIFY(!win.listing());
        QCOMPARE(win.list()->count(), 36);
        QVERIFY(win.list()->item(0)->text().startsWith(QLatin1Char('M')));

        // An empty given name is refused with the message, the list stays as it was.
        win.findChild<QLineEdit *>(QStringLiteral("编辑框英文名名"))->clear();
        QString message;
        QTimer::singleShot(0, [&message] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        win.generate();
        QCOMPARE(message, QStringLiteral("请输入名字"));
        QCOMPARE(win.list()->count(), 36);
    }

    void nicknameRunIsBusyThenSortedByRank() {
        NicknameWindow win(toGbk(QStringLiteral("李")).value());
        win.seed(3);
        win.show();
        win.findChild<QRadioButton *>(QStringLiteral("【小A型】"))->setChecked(true);
        QSignalSpy done(&win, &NicknameWindow::generated);
        win.generate();
        QVERIFY(win.busy());
        QVERIFY(!win.findChild<QPushButton *>(QStringLiteral("生成"))->isEnabled());
        QVERIFY(!win.close()); // refused while busy
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QTableWidget *t = win.table();
        QCOMPARE(t->rowCount(), 300);
        const QStringList ranks = {"大吉", "吉", "半吉", "凶", "大凶", ""};
        int last = 0;
        for (int r = 0; r < t->rowCount(); ++r) {
            QVERIFY(cell(t, r, 1).startsWith(QStringLiteral("小")));
            const int rank = static_cast<int>(ranks.indexOf(cell(t, r, 6)));
            QVERIFY(rank >= last);
            last = rank;
        }
        emit t->cellDoubleClicked(0, 0);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringList({cell(t, 0, 1), cell(t, 0, 2), cell(t, 0, 5), cell(t, 0, 6)}).join(QStringLiteral("  ")));
        QVERIFY(win.findChild<QPushButton *>(QStringLiteral("生成"))->isEnabled());
    }

    void customEvaluationRatesTheTypedName() {
        NicknameWindow win(toGbk(QStringLiteral("李")).value());
        auto *input = win.findChild<QLineEdit *>(QStringLiteral("编辑框小名"));
        win.findChild<QPushButton *>(QStringLiteral("自定义测算"))->click();
        QCOMPARE(win.table()->rowCount(), 0);
        input->setText(QStringLiteral("小宇"));
        win.findChild<QPushButton *>(QStringLiteral("自定义测算"))->click();
        QCOMPARE(win.table()->rowCount(), 1);
        QCOMPARE(cell(win.table(), 0, 4), QStringLiteral("3+6=9"));
        QVERIFY(cell(win.table(), 0, 5).startsWith(QStringLiteral("（厚重）")));
    }
};

QTEST_MAIN(NamingWindowsTest)
#include "naming_windows_test.moc"
