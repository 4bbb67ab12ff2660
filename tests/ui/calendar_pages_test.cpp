#include "app/program_state.h"
#include "ui/calendar/calendar_pages.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"

#include "calendar/birth_chart.h"
#include "text/gbk.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

using divuza::ui::MainWindow;

namespace {

// The character format at the first occurrence of `text` in the document.
QTextCharFormat formatAt(QTextEdit *view, const QString &text) {
    QTextCursor c = view->document()->find(text);
    if (c.isNull())
        return {};
    QTextCursor at(view->document());
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

} // namespace

class CalendarPagesTest : public QObject {
    Q_OBJECT
private slots:
    void startUpSetsFavourableAndToolbarShowsChart() {
        divuza::app::setCurrentFavourable("x");
        MainWindow w;
        // built-in birth time 2014-01-01 01:00: 癸巳 甲子 壬申 辛丑, water day master, strong
        QVERIFY(divuza::app::currentFavourable() != "x");
        QVERIFY(!divuza::app::currentFavourable().empty());
        w.show();
        w.findChild<QAction *>(QStringLiteral("生辰八字"))->trigger();
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
        QCOMPARE(tabs->currentIndex(), 10);
        auto *view = w.findChild<QTextEdit *>(QStringLiteral("生辰八字2"));
        QVERIFY(view);
        const QString text = view->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("公历日期:2014年01月01日 01时\n农历日期:癸巳年12月1日 丑时\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("八字四柱:癸巳 甲子 壬申 辛丑")));
        QVERIFY(text.contains(QStringLiteral("\n\n注:取名软件，属相按立春划分。")));

        const QTextCharFormat head = formatAt(view, QStringLiteral("公历日期"));
        QCOMPARE(head.foreground().color(), QColor(0, 0, 255));
        QCOMPARE(head.fontPointSize(), 12.0);
        QVERIFY(head.fontFamilies().toStringList().contains(QStringLiteral("宋体")));
        QCOMPARE(formatAt(view, QStringLiteral("八字四柱")).fontPointSize(), 11.0);
        const QTextCharFormat dayMaster = formatAt(view, QStringLiteral("日主天干为:"));
        QCOMPARE(dayMaster.foreground().color(), QColor(0, 0, 255));
        const QTextCharFormat favourable = formatAt(view, QStringLiteral("就是此命的"));
        QCOMPARE(favourable.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(favourable.fontPointSize(), 14.0);
        // the day master's element right after "日主天干为:" is orange, 13 pt
        QTextCursor c = view->document()->find(QStringLiteral("日主天干为:"));
        QTextCursor next(view->document());
        next.setPosition(c.selectionEnd() + 1);
        QCOMPARE(next.charFormat().foreground().color(), QColor(255, 128, 0));
        QCOMPARE(next.charFormat().fontPointSize(), 13.0);

        auto *browser = w.findChild<QTextBrowser *>(QStringLiteral("超文本浏览框生辰八字"));
        QVERIFY(browser && browser->toPlainText() == text);
    }

    void birthBoxesAndThe23HourOption() {
        MainWindow w;
        // stand-ins for the page-1 boxes
        QWidget *page1 = w.page(1);
        for (auto [name, value] : {std::pair{"组合框年1", "2015"}, std::pair{"组合框月1", "08"},
                                   std::pair{"组合框日1", "22"}, std::pair{"组合框时1", "12"}}) {
            auto *box = new QComboBox(page1);
            box->setObjectName(QString::fromUtf8(name));
            box->addItem(QString::fromUtf8(value));
        }
        divuza::ui::refreshCurrentFavourable(w);
        QCOMPARE(QByteArray::fromStdString(divuza::app::currentFavourable()), QByteArray("\xcd\xc1")); // 土 in GBK
        w.showPage(2);
        auto *view = w.findChild<QTextEdit *>(QStringLiteral("生辰八字2"));
        QVERIFY(view->toPlainText().contains(QStringLiteral("取名字建议选择五行含有「土」的名字。")));
    }

    void correctedChartAndTheCommandLineReport() {
        MainWindow w;
        w.show();
        for (auto [name, value] :
             {std::pair{"组合框年1", "1988"}, std::pair{"组合框月1", "07"}, std::pair{"组合框日1", "01"},
              std::pair{"组合框时1", "10"}, std::pair{"组合框分1", "30"}})
            w.findChild<QComboBox *>(QString::fromUtf8(name))->setCurrentText(QString::fromUtf8(value));
        w.showPage(2);
        auto *view = w.findChild<QTextEdit *>(QStringLiteral("生辰八字2"));
        const QString text = view->toPlainText();
        QVERIFY2(text.contains(
                     QStringLiteral("\n出生时间处于夏令时，已按北京时间减去1小时\n排盘时刻:钟表时间 1988-07-01 10:30，"
                                    "北京时间 1988-07-01 09:30\n")),
                 qPrintable(text));
        const auto request = divuza::ui::chartRequestOf(divuza::ui::readBirthBoxes(w));
        QCOMPARE(text, QString::fromStdString(divuza::text::gbkToUtf8(
                           divuza::calendar::chartPlainText(divuza::calendar::buildChartPieces(request)))));

        const QString cli = QStringLiteral(DIVUZA_BINARY_DIR "/src/cli/divuza-cli");
        if (QFileInfo::exists(cli)) {
            QProcess run;
            run.start(cli, {QStringLiteral("chart"), QStringLiteral("--report"), QStringLiteral("1988-07-01 10:30")});
            QVERIFY(run.waitForFinished(20000));
            QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()), text + QLatin1Char('\n'));
        }

        // the chart page's own box turns summer time off on the baby page too, and the chart follows
        auto *mirror = w.findChild<QCheckBox *>(QStringLiteral("选择框八字夏令时"));
        QVERIFY(mirror && mirror->isChecked());
        mirror->click();
        QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("选择框夏令时"))->isChecked());
        QVERIFY(!view->toPlainText().contains(QStringLiteral("夏令时，已按")));
        QVERIFY(view->toPlainText().contains(QStringLiteral("排盘时刻:北京时间 1988-07-01 10:30")));
        // true solar time without a birthplace says so and stays with Beijing time
        w.findChild<QCheckBox *>(QStringLiteral("选择框八字真太阳时"))->click();
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("\n真太阳时：尚未选择出生城市或填写经度，暂按北京时间排盘")));
        w.findChild<QLineEdit *>(QStringLiteral("编辑框出生经度"))->setText(QStringLiteral("87.6"));
        emit w.babyPage()->momentOptionsChanged();
        QVERIFY(view->toPlainText().contains(QStringLiteral("真太阳时 1988-07-01 08:16")));
    }

    void conceptionTool() {
        MainWindow w;
        w.show();
        w.showToolPage(2);
        auto *age = w.findChild<QComboBox *>(QStringLiteral("组合框生男生女岁数1"));
        QCOMPARE(age->count(), 28);
        QCOMPARE(age->currentText(), QStringLiteral("22"));
        w.showToolPage(0);
        w.showToolPage(2);
        QCOMPARE(age->count(), 28); // showing the page again does not repeat the items
        age->setCurrentText(QStringLiteral("21"));
        w.findChild<QPushButton *>(QStringLiteral("开始推算"))->click();
        auto *result = w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框生男生女查询结果"));
        QCOMPARE(result->toPlainText(),
                 QStringLiteral("亲爱的网友,你好\n您如果想生个小王子，那么建议您在农历 今年 ：一月   明年：二月 三月 五月 八月  怀孕的话机会比较大！"));
    }

    void fortuneAndSigns() {
        MainWindow w;
        w.show();
        w.ensureToolPage(4);
        auto *choose = w.findChild<QComboBox *>(QStringLiteral("组合框生肖人士运程"));
        QCOMPARE(choose->count(), 12);
        choose->setCurrentText(QStringLiteral("生肖猪的2015年的运程 "));
        auto *text = w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框龙年总体运势"));
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("属猪人出生年月份\n1923年")));

        // stand-ins for the score page's month and day lists
        QWidget *page3 = w.ensurePage(3);
        auto *month = new QComboBox(page3);
        month->setObjectName(QStringLiteral("组合框名字评分月"));
        month->addItems({QStringLiteral("06"), QStringLiteral("12")});
        auto *day = new QComboBox(page3);
        day->setObjectName(QStringLiteral("组合框名字评分日"));
        day->addItems({QStringLiteral("22"), QStringLiteral("21")});
        w.showPage(3); // a page change refreshes the labels
        auto *sign = w.findChild<QLabel *>(QStringLiteral("标签今日运程1"));
        auto *english = w.findChild<QLabel *>(QStringLiteral("标签星座英文"));
        QCOMPARE(sign->text(), QStringLiteral("巨蟹座"));
        QCOMPARE(sign->property("tag").toString(), QStringLiteral("4"));
        QCOMPARE(english->text(), QStringLiteral("Cancer"));
        month->setCurrentIndex(1);
        day->setCurrentIndex(1);
        QCOMPARE(sign->text(), QStringLiteral("射手座"));
        QCOMPARE(sign->property("tag").toString(), QStringLiteral("9"));
    }
};

QTEST_MAIN(CalendarPagesTest)
#include "calendar_pages_test.moc"
