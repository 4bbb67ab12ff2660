#include "ui/calendar/lunar_clock_window.h"
#include "ui/calendar/lunar_widgets.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

using divuza::ui::LunarClockWindow;
using divuza::ui::MainWindow;

namespace {

const QTimeZone kBeijing("Asia/Shanghai");

struct Command {
    QString program;
    QStringList args;
};

// A window on a clock the test moves, whose system commands are recorded and refused.
struct Harness {
    QDateTime clock{QDate(2015, 8, 22), QTime(9, 0, 0), kBeijing};
    QList<Command> commands;
    QString refusal = QStringLiteral("Failed to set time: Automatic time synchronization is enabled");
    QStringList confirmations;
    bool confirmAnswer = true;
    LunarClockWindow *window = nullptr;

    Harness() {
        window = new LunarClockWindow();
        window->setClock([this] { return clock; });
        window->setCommandRunner([this](const QString &p, const QStringList &a, std::function<void(QString)> done) {
            commands.append({p, a});
            done(refusal);
        });
        window->setConfirm([this](const QString &text) {
            confirmations << text;
            return confirmAnswer;
        });
        window->refreshCard();
        window->tick();
    }
    ~Harness() { delete window; }
    template <typename T> T *find(const char *name) const { return window->findChild<T *>(QString::fromUtf8(name)); }
    void click(const char *name) const { find<QPushButton>(name)->click(); }
    void advance(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock = clock.addSecs(1);
            window->tick();
        }
    }
    QStringList messages() const {
        QStringList out;
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            out << box->windowTitle() + QStringLiteral("|") + box->text();
        return out;
    }
    void closeMessages() const {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            delete box;
    }
};

} // namespace

class LunarClockTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarAndQueryButtonOpenTheWindow() {
        MainWindow w;
        w.show();
        w.findChild<QAction *>(QStringLiteral("万年历"))->trigger();
        auto *clock = w.findChild<LunarClockWindow *>(QStringLiteral("农历时钟工具"));
        QVERIFY(clock);
        QVERIFY(clock->isVisible());
        QCOMPARE(clock->windowTitle(), QStringLiteral("农历时钟工具"));
        auto *tabs = clock->findChild<QTabWidget *>(QStringLiteral("万年历选择夹"));
        QVERIFY(tabs);
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"农历", "公历", "日历牌", "时间", "定时提醒"}));
        for (const char *name :
             {"农历月历1", "月历1", "编辑框农历", "编辑框公历", "日标签", "节气列表", "公历柱编辑框", "立春编辑框3",
              "农历日期框1", "画板1", "公历日期框1", "编辑框2", "编辑框7", "进度条3", "开始执行设定事务"})
            QVERIFY2(clock->findChild<QWidget *>(QString::fromUtf8(name)), name);

        // "查询万年历" raises the same window rather than a second one.
        clock->hide();
        auto *query = w.findChild<QPushButton *>(QStringLiteral("按钮12"));
        QVERIFY(query);
        QCOMPARE(query->text(), QStringLiteral("查询万年历"));
        query->click();
        QVERIFY(clock->isVisible());
        QCOMPARE(divuza::ui::openLunarClock(&w), clock);
        clock->close();
    }

    void cardTermsPillarsAndWorldClocks() {
        Harness h;
        QCOMPARE(h.find<QLabel>("年月标签")->text(), QStringLiteral("2015年8月"));
        QCOMPARE(h.find<QLabel>("日标签")->text(), QStringLiteral("22"));
        QCOMPARE(h.find<QLabel>("星期标签")->text(), QStringLiteral("星期六"));
        QVERIFY(h.find<QLabel>("星期标签")->styleSheet().contains(QStringLiteral("255, 0, 0")));
        QCOMPARE(h.find<QLabel>("农历标签")->text(), QStringLiteral("农历:二零一五年七月初九"));
        QCOMPARE(h.find<QLabel>("四柱标签")->text(), QStringLiteral("四柱:乙未 甲申 庚午 辛巳"));
        QCOMPARE(h.find<QLabel>("时间标签")->text(), QStringLiteral("09:00:00"));

        h.find<QCalendarWidget>("农历月历1")->setSelectedDate(QDate(2015, 8, 22));
        h.click("节气");
        auto *terms = h.find<QListWidget>("节气列表");
        QCOMPARE(qobject_cast<QStackedWidget *>(terms->parentWidget())->currentWidget(), terms);
        QCOMPARE(terms->count(), 24);
        QVERIFY(terms->item(0)->text().startsWith(QStringLiteral("立春:2015年2月4日11时58分")));
        QVERIFY(terms->item(23)->text().startsWith(QStringLiteral("大寒:2015年1月")));

        // The lunar four-pillar form: lunar 2015 first month, first day, 12:00 is 2015-02-19.
        h.click("四柱");
        auto *picker = h.find<divuza::ui::LunarDatePicker>("农历日期框1");
        QVERIFY(picker->setLunarDate(2015, 1, 1, false));
        QCOMPARE(picker->solarDate(), QDate(2015, 2, 19));
        h.find<QSpinBox>("公历时1")->setValue(12);
        h.find<QSpinBox>("公历分1")->setValue(0);
        QVERIFY(h.find<QLineEdit>("立春编辑框3")->text().startsWith(QStringLiteral("乙未 戊寅 ")));
        QVERIFY(picker->setLunarDate(2017, 6, 1, true)); // the leap sixth month
        QCOMPARE(picker->solarDate(), QDate(2017, 7, 23));

        // World clocks follow each city's summer time: London is 7 hours behind Beijing in August.
        QCOMPARE(h.find<QLabel>("世界时钟1")->text().left(23), QStringLiteral("北京: 2015-08-22 09:00:00"));
        QCOMPARE(h.find<QLabel>("世界时钟2")->text().left(23), QStringLiteral("伦敦: 2015-08-22 02:00:00"));
        QVERIFY(h.find<QLabel>("世界时钟3")->text().startsWith(QStringLiteral("西雅图: 2015-08-21 18:00:00")));
        QVERIFY(h.find<QLabel>("世界时钟4")->text().startsWith(QStringLiteral("纽约: 2015-08-21 21:00:00")));
        h.clock = QDateTime(QDate(2015, 12, 22), QTime(9, 0, 0), kBeijing);
        h.window->tick();
        QCOMPARE(h.find<QLabel>("世界时钟2")->text().left(23), QStringLiteral("伦敦: 2015-12-22 01:00:00"));
    }

    void restReminderAndOneTimeReminderFire() {
        Harness h;
        h.find<QLineEdit>("编辑框2")->setText(QStringLiteral("2015-08-22 09:00:00"));
        h.find<QLineEdit>("编辑框3")->setText(QStringLiteral("1"));
        h.find<QLineEdit>("编辑框4")->setText(QStringLiteral("2015-08-22 09:01:30"));
        h.find<QCheckBox>("定时提醒保护视力")->setChecked(true);
        h.find<QCheckBox>("定时提醒事务处理")->setChecked(true);
        h.click("开始执行设定事务");
        h.advance(59);
        QVERIFY(h.messages().isEmpty());
        QCOMPARE(h.find<QProgressBar>("进度条1")->value(), 59);
        h.advance(1);
        QCOMPARE(h.messages(),
                 (QStringList{QStringLiteral(
                     "休息一会吧！|你已经在电脑前面连续工作1分钟了，为了保护眼睛\n和你的身体，请注意休息！")}));
        QCOMPARE(h.find<QProgressBar>("进度条1")->value(), 0);
        h.closeMessages();
        h.advance(30);
        QCOMPARE(h.messages(), (QStringList{QStringLiteral("别忘了！|现在有一件重要的事情要办!")}));
        h.closeMessages();
        // Cancelling stops the rest reminder too.
        h.click("取消所有执行事务");
        h.advance(120);
        QVERIFY(h.messages().isEmpty());
        QVERIFY(h.commands.isEmpty());
    }

    void systemClockShutDownAndFrozenClockAskAndReportRefusals() {
        Harness h;
        // Setting the clock goes through timedatectl; its refusal is shown.
        h.click("修改时间");
        QVERIFY(!h.find<QPushButton>("修改时间")->isEnabled());
        h.find<QSpinBox>("时编辑框")->setValue(10);
        QCOMPARE(h.window->findChild<divuza::ui::AnalogClock *>()->hour(), 10);
        h.click("确认时间修改");
        QCOMPARE(h.commands.size(), 1);
        QCOMPARE(h.commands[0].program, QStringLiteral("timedatectl"));
        // The boxes show Beijing time; the system clock takes the computer's own.
        const QString local = QDateTime(QDate(2015, 8, 22), QTime(10, 0, 0), kBeijing)
                                  .toLocalTime()
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(h.commands[0].args, (QStringList{"set-time", local}));
        QCOMPARE(h.messages().size(), 1);
        QVERIFY(h.messages()[0].contains(QStringLiteral("自动对时")));
        QVERIFY(h.find<QPushButton>("修改时间")->isEnabled());
        h.closeMessages();

        // A shut-down declined at the question never runs.
        h.find<QLineEdit>("编辑框6")->setText(QStringLiteral("2015-08-22 09:00:05"));
        h.find<QCheckBox>("定时关机")->setChecked(true);
        h.confirmAnswer = false;
        h.click("开始执行设定事务");
        QCOMPARE(h.confirmations.size(), 1);
        QVERIFY(!h.find<QCheckBox>("定时关机")->isChecked());
        h.advance(10);
        QCOMPARE(h.commands.size(), 1);

        // Accepted: it runs at its moment and the refusal is reported.
        h.find<QLineEdit>("编辑框6")->setText(QStringLiteral("2015-08-22 09:00:15"));
        h.find<QCheckBox>("定时关机")->setChecked(true);
        h.confirmAnswer = true;
        h.refusal = QStringLiteral("Access denied");
        h.click("开始执行设定事务");
        h.advance(10);
        QCOMPARE(h.commands.size(), 2);
        QCOMPARE(h.commands[1].program, QStringLiteral("systemctl"));
        QCOMPARE(h.messages(), (QStringList{QStringLiteral("未能关机|系统拒绝关机：Access denied")}));
        h.closeMessages();
        h.advance(5);
        QCOMPARE(h.commands.size(), 2); // once only

        // The frozen clock stops at its first refusal instead of retrying every second.
        h.find<QCheckBox>("时间定身法")->setChecked(true);
        h.click("开始执行设定事务");
        h.advance(3);
        QCOMPARE(h.commands.size(), 3);
        QVERIFY(!h.find<QCheckBox>("时间定身法")->isChecked());
        QCOMPARE(h.messages().size(), 1);
    }

    void pastTimesNeverFireAndBadTimesAreNamed() {
        Harness h;
        h.find<QLineEdit>("编辑框4")->setText(QStringLiteral("2015-08-22 08:59:00"));
        h.find<QCheckBox>("定时提醒事务处理")->setChecked(true);
        h.click("开始执行设定事务");
        h.advance(90);
        QVERIFY(h.messages().isEmpty());

        h.find<QLineEdit>("编辑框4")->setText(QStringLiteral("明天"));
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        h.click("开始执行设定事务");
        QCOMPARE(h.find<QTabWidget>("万年历选择夹")->currentIndex(), 4);
    }
};

QTEST_MAIN(LunarClockTest)
#include "lunar_clock_window_test.moc"
