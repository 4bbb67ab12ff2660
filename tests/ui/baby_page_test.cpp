/*
 * Tests the baby-information page inside MainWindow. Saving refuses bad input with a message and
 * moves focus to the offending control. A successful save writes divuza.ini under XDG_DATA_HOME in
 * GBK with CRLF lines, and a later window restores it into every page, including pages built
 * afterwards. Message boxes that save() opens are answered by a 5 ms timer, so the modal loops
 * never wait for a person. Each slot that writes the file deletes it first, so what it reads back
 * comes only from its own save.
 */
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"

#include "app/program_state.h"
#include "text/gbk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using divuza::ui::BabyPage;
using divuza::ui::MainWindow;


class BabyPageTest : public QObject {
    Q_OBJECT
    template <class T> T *child(MainWindow &w, const char *name) {
        auto *c = w.findChild<T *>(QString::fromUtf8(name));
        if (!c)
            qFatal("missing control %s", name);
        return c;
    }
    // Runs `act` and answers every message box it shows; gives their texts.
    QStringList withMessages(const std::function<void()> &act) {
        QStringList texts;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(5);
        act();
        return texts;
    }

private slots:
    // Each refusal must show exactly one message and leave focus on the control to correct: the
    // surname box, then the name-length box, then the day box.
    void saveRefusesAndMovesFocus() {
        MainWindow w;
        w.show();
        w.firstActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showPage(1);
        BabyPage *page = w.babyPage();
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("诸葛亮"));
        QStringList shown = withMessages([&] { QVERIFY(!page->save()); });
        QCOMPARE(shown, QStringList{QStringLiteral("姓氏不能超过3个字")});
        QCOMPARE(w.focusWidget(), child<QLineEdit>(w, "编辑框姓氏"));

        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("欧阳"));
        child<QComboBox>(w, "组合框设置名字个数")->setCurrentText(QStringLiteral("二字"));
        shown = withMessages([&] { QVERIFY(!page->save()); });
        QCOMPARE(shown, QStringList{QStringLiteral("复姓不可选择总长为两个字的名字")});
        QCOMPARE(w.focusWidget(), child<QComboBox>(w, "组合框设置名字个数"));

        // a day the calendar does not have: refused before it could give an empty chart
        child<QComboBox>(w, "组合框设置名字个数")->setCurrentText(QStringLiteral("三字"));
        child<QComboBox>(w, "组合框月1")->setCurrentText(QStringLiteral("02"));
        child<QComboBox>(w, "组合框日1")->setCurrentText(QStringLiteral("30"));
        shown = withMessages([&] { QVERIFY(!page->save()); });
        QCOMPARE(shown, QStringList{QStringLiteral("没有这一天，请检查年、月、日。")});
        QCOMPARE(w.focusWidget(), child<QComboBox>(w, "组合框日1"));
    }

    void saveWritesSettingsAndRestoreReadsThem() {
        const auto folder = std::filesystem::path(qgetenv("XDG_DATA_HOME").toStdString()) / "divuza/data";
        // Deletes the settings file first, so the restore below can only read what this save
        // wrote.
        std::filesystem::remove(folder / "divuza.ini");
        {
            MainWindow w;
            w.firstActivate();
            child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
            child<QRadioButton>(w, "单选框女")->setChecked(true);
            child<QComboBox>(w, "组合框年1")->setCurrentText(QStringLiteral("2015"));
            const QStringList shown = withMessages([&] { QVERIFY(w.babyPage()->save()); });
            QVERIFY(shown.isEmpty());
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("状态条1_1"))->text(),
                     QStringLiteral("设置宝宝信息已完成，请选择其他操作，为宝宝生成名字！！"));
        }
        std::ifstream in(folder / "divuza.ini", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // rfind with position 0 tests that the file starts with this byte sequence: a section
        // header, then the surname key, each line ending in CRLF.
        QVERIFY(bytes.rfind("[\xB8\xF6\xC8\xCB\xD0\xC5\xCF\xA2]\r\n\xD0\xD5\xCA\xCF=\xC0\xEE\r\n", 0) == 0); // GBK
        MainWindow again;
        again.firstActivate();
        QCOMPARE(child<QLineEdit>(again, "编辑框姓氏")->text(), QStringLiteral("李"));
        QVERIFY(child<QRadioButton>(again, "单选框女")->isChecked());
        QCOMPARE(child<QComboBox>(again, "组合框年1")->currentText(), QStringLiteral("2015"));
        // The score and chart pages, built after the restore, show what it read.
        QVERIFY(!again.pageBuilt(2) && !again.pageBuilt(3));
        again.showPage(3);
        QCOMPARE(child<QLineEdit>(again, "编辑框名字评分姓")->text(), QStringLiteral("李"));
        QCOMPARE(child<QComboBox>(again, "组合框名字评分年")->currentText(), QStringLiteral("2015"));
        again.showPage(2);
        QCOMPARE(child<QLineEdit>(again, "编辑框生辰八字姓")->text(), QStringLiteral("李"));
        QCOMPARE(child<QComboBox>(again, "组合框生辰八字年")->currentText(), QStringLiteral("2015"));
    }

    void momentOptionsSavedRestoredAndFollowedByTheFavourable() {
        const auto folder = std::filesystem::path(qgetenv("XDG_DATA_HOME").toStdString()) / "divuza/data";
        std::filesystem::remove(folder / "divuza.ini");
        {
            MainWindow w;
            w.firstActivate();
            auto *summer = child<QCheckBox>(w, "选择框夏令时");
            auto *trueSolar = child<QCheckBox>(w, "选择框真太阳时");
            auto *longitude = child<QLineEdit>(w, "编辑框出生经度");
            // The defaults are summer time on, true solar time off, and a disabled longitude box.
            QVERIFY(summer->isChecked() && !trueSolar->isChecked() && !longitude->isEnabled());
            child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
            for (auto [name, value] :
                 {std::pair{"组合框年1", "1988"}, std::pair{"组合框月1", "07"}, std::pair{"组合框日1", "01"},
                  std::pair{"组合框时1", "11"}, std::pair{"组合框分1", "30"}})
                child<QComboBox>(w, name)->setCurrentText(QString::fromUtf8(value));
            // 11:30 on a summer-time clock is 10:30 (乙巳 hour): favourable 水; as standard time 丙午: 水金
            QVERIFY(w.babyPage()->save());
            QCOMPARE(QString::fromStdString(divuza::text::gbkToUtf8(divuza::app::currentFavourable())),
                     QStringLiteral("水"));
            // With summer time off, the same 11:30 is read as standard time, which changes the
            // hour pillar and so the favourable elements.
            summer->click();
            QVERIFY(w.babyPage()->save());
            QCOMPARE(QString::fromStdString(divuza::text::gbkToUtf8(divuza::app::currentFavourable())),
                     QStringLiteral("水金"));

            // True solar time enables the longitude box, and saving without a longitude is refused
            // with one message.
            trueSolar->click();
            QVERIFY(longitude->isEnabled());
            QStringList shown = withMessages([&] { QVERIFY(!w.babyPage()->save()); });
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown[0].startsWith(QStringLiteral("按真太阳时排盘时")));
            auto *province = child<QComboBox>(w, "组合框出生省份");
            auto *city = child<QComboBox>(w, "组合框出生城市");
            province->setCurrentText(QStringLiteral("新疆"));
            // activated is emitted by hand because setCurrentText does not emit it. That signal is
            // what fills the cities and the longitude.
            emit province->activated(province->currentIndex());
            city->setCurrentText(QStringLiteral("乌鲁木齐"));
            emit city->activated(city->currentIndex());
            QCOMPARE(longitude->text(), QStringLiteral("87.60"));
            // An unknown hour disables both the hour box and the longitude box, and a save is
            // accepted again.
            child<QCheckBox>(w, "选择框时辰不详")->click();
            QVERIFY(!child<QComboBox>(w, "组合框时1")->isEnabled() && !longitude->isEnabled());
            shown = withMessages([&] { QVERIFY(w.babyPage()->save()); });
        }
        std::ifstream in(folder / "divuza.ini", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The saved keys must appear together in this order. The expected text is converted to
        // GBK, and value() unwraps the optional result.
        QVERIFY(bytes.find(divuza::text::utf8ToGbk("农历23时处理=否\r\n夏令时=否\r\n真太阳时=是\r\n出生省份=新疆\r\n"
                                                   "出生城市=乌鲁木齐\r\n出生经度=87.60\r\n时辰不详=是\r\n")
                               .value()) != std::string::npos);
        MainWindow again;
        again.firstActivate();
        QVERIFY(!child<QCheckBox>(again, "选择框夏令时")->isChecked());
        QVERIFY(child<QCheckBox>(again, "选择框真太阳时")->isChecked());
        QVERIFY(child<QCheckBox>(again, "选择框时辰不详")->isChecked());
        QCOMPARE(child<QComboBox>(again, "组合框出生城市")->currentText(), QStringLiteral("乌鲁木齐"));
        QCOMPARE(child<QLineEdit>(again, "编辑框出生经度")->text(), QStringLiteral("87.60"));
        // Removes the file so that later runs start from defaults.
        std::filesystem::remove(folder / "divuza.ini");
    }

    // Runs save twice on the same Latin surname. No must refuse and put focus back on the surname
    // box; Yes must let the save through.
    void latinSurnameAsksFirst() {
        MainWindow w;
        w.show();
        w.firstActivate();
        w.showPage(1);
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("Li"));
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            QStringList texts;
            QTimer timer;
            connect(&timer, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    texts << box->text();
                    // Falls back to accept when the box has no button for the wanted answer.
                    if (QAbstractButton *b = box->button(answer))
                        b->click();
                    else
                        box->accept();
                }
            });
            timer.start(5);
            QCOMPARE(w.babyPage()->save(), answer == QMessageBox::Yes);
            QVERIFY(!texts.isEmpty() && texts.first().contains(QStringLiteral("姓氏应为汉字")));
            if (answer == QMessageBox::No)
                QCOMPARE(w.focusWidget(), child<QLineEdit>(w, "编辑框姓氏"));
        }
    }

    void hiddenGroupsAndSurnameElements() {
        MainWindow w;
        w.show();
        w.showPage(1);
        // The lookup returns the same element bytes for any surname, so the result does not depend
        // on a real character table.
        w.babyPage()->setElementLookup([](std::string_view) { return std::string("\xCD\xC1"); }); // 土
        auto *elements = child<QGroupBox>(w, "分组框23");
        auto *late = child<QGroupBox>(w, "分组框24");
        QVERIFY(!elements->isVisible() && !late->isVisible());
        // A click on 标签1 with 编辑框3 empty must leave both groups hidden. The shown group depends on
        // the text in 编辑框3 at the time of the click.
        QTest::mouseClick(child<QLabel>(w, "标签1"), Qt::LeftButton);
        QVERIFY(!elements->isVisible());
        child<QLineEdit>(w, "编辑框3")->setText(QStringLiteral("1、５"));
        QTest::mouseClick(child<QLabel>(w, "标签1"), Qt::LeftButton);
        QVERIFY(elements->isVisible() && !late->isVisible());
        child<QLineEdit>(w, "编辑框3")->setText(QStringLiteral("8"));
        QTest::mouseClick(child<QLabel>(w, "标签1"), Qt::LeftButton);
        QVERIFY(late->isVisible());

        // A surname with an element checks that element's box and locks it. Clearing the surname
        // unchecks and unlocks the box.
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("王"));
        auto *earth = child<QCheckBox>(w, "选择框7");
        QVERIFY(earth->isChecked() && !earth->isEnabled());
        child<QLineEdit>(w, "编辑框姓氏")->setText(QString());
        QVERIFY(!earth->isChecked() && earth->isEnabled());
    }
};

QTEST_MAIN(BabyPageTest)
#include "baby_page_test.moc"
