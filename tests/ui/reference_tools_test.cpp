// The tools page's dictionary box and surname-origin page.
#include "tools/surname_origin.h"
#include "ui/shell/main_window.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using divuza::ui::MainWindow;

class ReferenceToolsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() {
        // A data folder of our own, so the database is written afresh from this build.
        QVERIFY(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath("config")));
    }

    void dictionaryBoxOnlyForTheDictionaryEntry() {
        MainWindow w;
        w.ensureToolPage(8);
        auto *box = w.findChild<QGroupBox *>(QStringLiteral("分组框20"));
        auto *menu = w.findChild<QListWidget *>(QStringLiteral("卷帘式菜单1"));
        QVERIFY(box && menu);
        QVERIFY(box->findChild<QLineEdit *>(QStringLiteral("编辑框2")));
        QVERIFY(box->findChild<QPushButton *>(QStringLiteral("查字典")));
        QCOMPARE(menu->item(8)->text(), QStringLiteral("汉字字典"));
        for (int entry : {8, 0, 3, 8, 11, 7, 8, 9}) {
            w.showToolPage(entry);
            QCOMPARE(!box->isHidden(), entry == 8);
        }
    }

    void lookUpShowsTheCharacterPageAndTheOriginPageLoads() {
        MainWindow w;
        w.firstActivate();
        QVERIFY(w.database());
        w.showToolPage(8);
        auto *input = w.findChild<QLineEdit *>(QStringLiteral("编辑框2"));
        auto *view = w.findChild<QTextBrowser *>(QStringLiteral("超文本浏览框2"));
        QVERIFY(input && view);
        input->setText(QStringLiteral(" 轩 "));
        w.findChild<QPushButton *>(QStringLiteral("查字典"))->click();
        const QString page = view->toPlainText();
        QVERIFY2(page.contains(QStringLiteral("拼音：xuān")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("軒")));

        // A character GBK holds only outside GB2312 survives the decoding.
        input->setText(QStringLiteral("堃"));
        w.findChild<QPushButton *>(QStringLiteral("查字典"))->click();
        QVERIFY(view->toPlainText().startsWith(QStringLiteral("堃")));

        w.showToolPage(11);
        auto *origins = w.findChild<QTextBrowser *>(QStringLiteral("超文本浏览框6"));
        QVERIFY(origins);
        QVERIFY(origins->toPlainText().contains(QStringLiteral("姓氏起源")));
        QVERIFY(origins->toPlainText().contains(QStringLiteral("郡望：天水")));
        // Only the "返回目录" links sit at the right; no entry takes their alignment.
        int entries = 0;
        for (QTextBlock b = origins->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(QStringLiteral("返回目录")))
                QCOMPARE(b.text().trimmed(), QStringLiteral("返回目录")); // a block of its own
            if (b.text().trimmed().isEmpty() || b.text().contains(QStringLiteral("返回目录")))
                continue;
            ++entries;
            QVERIFY2(!(b.blockFormat().alignment() & Qt::AlignRight), qPrintable(b.text().left(20)));
        }
        QVERIFY(entries > 100);

        divuza::tools::waitForSurnameOriginPreload(); // the first activation started it
    }
};

QTEST_MAIN(ReferenceToolsTest)
#include "reference_tools_test.moc"
