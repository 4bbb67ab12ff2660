#include "ui/calendar/lunar_clock_window.h"

#include "calendar/lunar_clock.h"
#include "ui/calendar/lunar_widgets.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace divuza::ui {
namespace {

namespace cal = divuza::calendar;

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

cal::DateTime coreTime(const QDateTime &t) {
    const QDate d = t.date();
    const QTime h = t.time();
    return cal::DateTime{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

long long secondsOf(const QDateTime &t) {
    return cal::secondsOf(coreTime(t));
}

QString pillarNames(const cal::FourPillars &p) {
    return fromGbk(p.yearName + " " + p.monthName + " " + p.dayName + " " + p.hourName);
}

QPushButton *button(QWidget *parent, const char *name) {
    auto *b = new QPushButton(QString::fromUtf8(name), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QSpinBox *spin(QWidget *parent, const char *name, int max) {
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(0, max);
    s->setWrapping(true);
    return s;
}

QTextEdit *explanation(QWidget *parent, const char *name, const QString &text) {
    auto *box = new QTextEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setPlainText(text);
    return box;
}

QString lunarExplanation() {
    const cal::GregorianDate a = cal::firstLunarConvertibleDate(), b = cal::lastLunarConvertibleDate();
    return QStringLiteral("农历是我国的传统历法，属于阴阳合历。它以月相变化的周期定月：合朔之日为每月初一，"
                          "大月三十天，小月二十九天；一年通常十二个月，约三百五十四天。为使年份与季节大体相合，"
                          "约每十九年安排七个闰月，闰月沿用前一个月的名称，称为“闰某月”，现行农历按“无中气置闰”"
                          "的规则确定闰月。\n\n"
                          "二十四节气依据太阳在黄道上的位置划分，每隔十五度为一个节气，反映一年中寒暑、雨水和物候"
                          "的变化。节气在公历中的日期大体固定，每年前后相差一两天。\n\n"
                          "干支纪法以十天干与十二地支依次相配，六十为一周；生肖与地支一一对应。本工具的四柱以立春"
                          "为年的分界，以各月的“节”为月的分界，二十三时起算作次日。\n\n"
                          "月历中每个日期下方写着农历日；每月初一写月名，交节气之日写节气名。本日历按北京时间计算，"
                          "可查询的公历日期为%1年%2月%3日至%4年%5月%6日。")
        .arg(a.year)
        .arg(a.month)
        .arg(a.day)
        .arg(b.year)
        .arg(b.month)
        .arg(b.day);
}

QString gregorianExplanation() {
    return QStringLiteral("公历即格里高利历，是当今世界通用的历法，属于太阳历，以地球绕太阳公转一周为一年。\n\n"
                          "平年365天，闰年366天。年份能被4整除而不能被100整除，或者能被400整除的，是闰年。"
                          "一年分十二个月：一、三、五、七、八、十、十二月各31天，四、六、九、十一月各30天，"
                          "二月平年28天、闰年29天。\n\n"
                          "公历由教皇格里高利十三世于1582年颁行，修正了儒略历积累的误差。我国自1912年起采用公历，"
                          "1949年起采用公元纪年。");
}

QPointer<LunarClockWindow> &openWindow() {
    static QPointer<LunarClockWindow> window;
    return window;
}

void runProcess(const QString &program, const QStringList &args, std::function<void(QString)> done) {
    auto *process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, [process, done](int code, QProcess::ExitStatus status) {
        QString error;
        if (status != QProcess::NormalExit || code != 0) {
            error = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
            if (error.isEmpty())
                error = QStringLiteral("命令退出码 %1").arg(code);
        }
        process->deleteLater();
        done(error);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, program, done](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(QStringLiteral("无法运行 %1").arg(program));
    });
    process->start(program, args);
}

} // namespace

LunarClockWindow::LunarClockWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("农历时钟工具"));
    setWindowTitle(QStringLiteral("农历时钟工具"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Month and weekday names of the calendars and date boxes in Chinese, whatever the system locale.
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    run_ = runProcess;
    confirm_ = [this](const QString &text) {
        return QMessageBox::question(this, QStringLiteral("特别提示"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };

    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("万年历选择夹"));
    tabs_->addTab(buildLunarPage(), QStringLiteral("农历"));
    tabs_->addTab(buildGregorianPage(), QStringLiteral("公历"));
    tabs_->addTab(buildCardPage(), QStringLiteral("日历牌"));
    tabs_->addTab(buildTimePage(), QStringLiteral("时间"));
    tabs_->addTab(buildReminderPage(), QStringLiteral("定时提醒"));
    layout->addWidget(tabs_);

    // Opening: the time boxes to now (Beijing), the reminder times around now (the computer's), the card once.
    const QDateTime t = now(), b = beijingNow();
    for (QSpinBox *const *boxes : {formTime_, lunarFormTime_, clockTime_}) {
        boxes[0]->setValue(b.time().hour());
        boxes[1]->setValue(b.time().minute());
        boxes[2]->setValue(b.time().second());
    }
    formDate_->setDate(b.date());
    clockDate_->setDate(b.date());
    restStart_->setText(t.toString(kTimeFormat));
    frozenAt_->setText(t.toString(kTimeFormat));
    onceAt_->setText(t.addSecs(3600).toString(kTimeFormat));
    shutdownAt_->setText(t.addSecs(600).toString(kTimeFormat));
    lastTick_ = secondsOf(t);
    refreshCard();
    tick();

    secondTimer_ = new QTimer(this);
    secondTimer_->setInterval(1000);
    connect(secondTimer_, &QTimer::timeout, this, &LunarClockWindow::tick);
    secondTimer_->start();
    cardTimer_ = new QTimer(this);
    cardTimer_->setInterval(30 * 1000);
    connect(cardTimer_, &QTimer::timeout, this, &LunarClockWindow::refreshCard);
    cardTimer_->start();
}

LunarClockWindow::~LunarClockWindow() = default;

QDateTime LunarClockWindow::now() const {
    return now_ ? now_() : QDateTime::currentDateTime();
}

QDateTime LunarClockWindow::beijingNow() const {
    // The calendar's hours and days are Beijing's, whatever zone the computer is set to.
    static const QTimeZone beijing("Asia/Shanghai");
    const QDateTime t = now();
    return beijing.isValid() ? t.toTimeZone(beijing) : t;
}

QWidget *LunarClockWindow::buildLunarPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("农历"));
    auto *layout = new QVBoxLayout(page);
    lunarSelection_ = new QLabel(page);
    lunarSelection_->setObjectName(QStringLiteral("农历选择标签"));
    QFont f = lunarSelection_->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    lunarSelection_->setFont(f);
    layout->addWidget(lunarSelection_);

    lunarStack_ = new QStackedWidget(page);
    lunarCalendar_ = new LunarCalendarWidget(lunarStack_);
    lunarCalendar_->setObjectName(QStringLiteral("农历月历1"));
    lunarStack_->addWidget(lunarCalendar_);
    lunarStack_->addWidget(explanation(lunarStack_, "编辑框农历", lunarExplanation()));
    layout->addWidget(lunarStack_, 1);

    auto *row = new QHBoxLayout();
    auto *solarView = new QRadioButton(QStringLiteral("公历视图"), page);
    solarView->setObjectName(QStringLiteral("公历视图"));
    auto *lunarView = new QRadioButton(QStringLiteral("农历视图"), page);
    lunarView->setObjectName(QStringLiteral("农历视图"));
    solarView->setChecked(true);
    auto *views = new QButtonGroup(page);
    views->addButton(solarView);
    views->addButton(lunarView);
    auto *today = button(page, "今天");
    auto *explain = button(page, "农历说明");
    explain->setCheckable(true);
    row->addWidget(solarView);
    row->addWidget(lunarView);
    row->addStretch();
    row->addWidget(today);
    row->addWidget(explain);
    layout->addLayout(row);

    connect(lunarView, &QRadioButton::toggled, lunarCalendar_, &LunarCalendarWidget::setLunarView);
    connect(today, &QPushButton::clicked, this, [this] {
        lunarStack_->setCurrentIndex(0);
        lunarCalendar_->setSelectedDate(QDate::currentDate());
        lunarCalendar_->showSelectedDate();
    });
    connect(explain, &QPushButton::toggled, this, [this](bool on) { lunarStack_->setCurrentIndex(on ? 1 : 0); });
    connect(lunarCalendar_, &QCalendarWidget::selectionChanged, this, &LunarClockWindow::updateLunarSelection);
    lunarCalendar_->setSelectedDate(now().date());
    updateLunarSelection();
    return page;
}

void LunarClockWindow::updateLunarSelection() {
    const QDate d = lunarCalendar_->selectedDate();
    cal::LunarDate l;
    if (!cal::solarToLunar(d.year(), d.month(), d.day(), l)) {
        lunarSelection_->setText(QStringLiteral("公历%1").arg(d.toString(QStringLiteral("yyyy年M月d日"))));
        return;
    }
    const cal::LunarDateText t = cal::lunarDateText(l.year, l.month, l.day);
    const cal::FourPillars p = cal::fourPillarsOf(cal::DateTime{d.year(), d.month(), d.day(), 12, 0, 0});
    QString text = QStringLiteral("公历%1  农历%2年%3%4月%5")
                       .arg(d.toString(QStringLiteral("yyyy年M月d日")), fromGbk(t.year),
                            l.leap ? QStringLiteral("闰") : QString(), fromGbk(t.month), fromGbk(t.day));
    text += QStringLiteral("  %1年 %2月 %3日").arg(fromGbk(p.yearName), fromGbk(p.monthName), fromGbk(p.dayName));
    if (cal::termOnDate(d.year(), d.month(), d.day()))
        text += QStringLiteral("  ") + fromGbk(cal::calendarCellText(d.year(), d.month(), d.day()));
    lunarSelection_->setText(text);
}

QWidget *LunarClockWindow::buildGregorianPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("公历"));
    auto *layout = new QVBoxLayout(page);
    gregorianStack_ = new QStackedWidget(page);
    auto *calendar = new QCalendarWidget(gregorianStack_);
    calendar->setObjectName(QStringLiteral("月历1"));
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    gregorianStack_->addWidget(calendar);
    gregorianStack_->addWidget(explanation(gregorianStack_, "编辑框公历", gregorianExplanation()));
    layout->addWidget(gregorianStack_, 1);
    auto *row = new QHBoxLayout();
    auto *today = button(page, "今天");
    auto *explain = button(page, "公历说明");
    explain->setCheckable(true);
    row->addStretch();
    row->addWidget(today);
    row->addWidget(explain);
    layout->addLayout(row);
    connect(today, &QPushButton::clicked, this, [this, calendar] {
        gregorianStack_->setCurrentIndex(0);
        calendar->setSelectedDate(QDate::currentDate());
        calendar->showSelectedDate();
    });
    connect(explain, &QPushButton::toggled, this, [this](bool on) {
        gregorianStack_->setCurrentIndex(on ? 1 : 0);
        const QDate d = now().date();
        cardYearMonth_->setText(QStringLiteral("公元%1年%2月").arg(d.year()).arg(d.month()));
    });
    return page;
}

QWidget *LunarClockWindow::buildCardPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("日历牌"));
    auto *layout = new QVBoxLayout(page);
    cardStack_ = new QStackedWidget(page);
    layout->addWidget(cardStack_, 1);

    // The card itself: a large day number framed by the month, weekday, lunar date and pillars.
    auto *card = new QWidget(cardStack_);
    card->setObjectName(QStringLiteral("日历牌卡片"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(10);
    auto label = [card, cardLayout](const char *name, double scale, bool bold) {
        auto *l = new QLabel(card);
        l->setObjectName(QString::fromUtf8(name));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        f.setBold(bold);
        l->setFont(f);
        cardLayout->addWidget(l);
        return l;
    };
    cardLayout->addStretch();
    cardYearMonth_ = label("年月标签", 1.4, false);
    cardDay_ = label("日标签", 5.0, true);
    cardWeekday_ = label("星期标签", 1.5, true);
    cardLunar_ = label("农历标签", 1.3, false);
    cardPillars_ = label("四柱标签", 1.2, false);
    cardTime_ = label("时间标签", 1.6, false);
    label("时区标签", 1.0, false)->setText(QStringLiteral("北京时间"));
    cardLayout->addStretch();
    cardStack_->addWidget(card);

    termList_ = new QListWidget(cardStack_);
    termList_->setObjectName(QStringLiteral("节气列表"));
    cardStack_->addWidget(termList_);

    // The two four-pillar forms: a Gregorian moment and a lunar one.
    auto *forms = new QWidget(cardStack_);
    forms->setObjectName(QStringLiteral("四柱查询"));
    auto *formsLayout = new QVBoxLayout(forms);
    auto *solarGroup = new QGroupBox(QStringLiteral("公历时间查四柱"), forms);
    auto *solarForm = new QFormLayout(solarGroup);
    formDate_ = new QDateEdit(solarGroup);
    formDate_->setObjectName(QStringLiteral("公历日期框"));
    formDate_->setCalendarPopup(true);
    formDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    formDate_->setDateRange(QDate(cal::firstLunarConvertibleDate().year, cal::firstLunarConvertibleDate().month,
                                  cal::firstLunarConvertibleDate().day),
                            QDate(cal::lastLunarConvertibleDate().year, cal::lastLunarConvertibleDate().month,
                                  cal::lastLunarConvertibleDate().day));
    solarForm->addRow(QStringLiteral("公历日期:"), formDate_);
    auto timeRow = [](QWidget *parent, QSpinBox *boxes[3], const char *h, const char *m, const char *s) {
        auto *row = new QHBoxLayout();
        boxes[0] = spin(parent, h, 23);
        boxes[1] = spin(parent, m, 59);
        boxes[2] = spin(parent, s, 59);
        const char *units[] = {"时", "分", "秒"};
        for (int i = 0; i < 3; ++i) {
            row->addWidget(boxes[i]);
            row->addWidget(new QLabel(QString::fromUtf8(units[i]), parent));
        }
        row->addStretch();
        return row;
    };
    solarForm->addRow(QStringLiteral("时间:"),
                      timeRow(solarGroup, formTime_, "公历时编辑框", "公历分编辑框", "公历秒编辑框"));
    formResult_ = new QLineEdit(solarGroup);
    formResult_->setObjectName(QStringLiteral("公历柱编辑框"));
    formResult_->setReadOnly(true);
    solarForm->addRow(QStringLiteral("四柱:"), formResult_);
    formsLayout->addWidget(solarGroup);

    auto *lunarGroup = new QGroupBox(QStringLiteral("农历时间查四柱"), forms);
    auto *lunarForm = new QFormLayout(lunarGroup);
    lunarPickerLabel_ = new QLabel(lunarGroup);
    lunarPickerLabel_->setObjectName(QStringLiteral("农历日期标签"));
    lunarForm->addRow(lunarPickerLabel_);
    lunarPicker_ = new LunarDatePicker(lunarGroup);
    lunarPicker_->setObjectName(QStringLiteral("农历日期框1"));
    lunarForm->addRow(QStringLiteral("农历日期:"), lunarPicker_);
    lunarForm->addRow(QStringLiteral("时间:"), timeRow(lunarGroup, lunarFormTime_, "公历时1", "公历分1", "公历秒1"));
    lunarFormResult_ = new QLineEdit(lunarGroup);
    lunarFormResult_->setObjectName(QStringLiteral("立春编辑框3"));
    lunarFormResult_->setReadOnly(true);
    lunarForm->addRow(QStringLiteral("四柱:"), lunarFormResult_);
    formsLayout->addWidget(lunarGroup);
    formsLayout->addStretch();
    cardStack_->addWidget(forms);

    connect(formDate_, &QDateEdit::dateChanged, this, &LunarClockWindow::updateGregorianPillars);
    connect(lunarPicker_, &LunarDatePicker::dateChanged, this, &LunarClockWindow::updateLunarPillars);
    for (int i = 0; i < 3; ++i) {
        connect(formTime_[i], &QSpinBox::valueChanged, this, &LunarClockWindow::updateGregorianPillars);
        connect(lunarFormTime_[i], &QSpinBox::valueChanged, this, &LunarClockWindow::updateLunarPillars);
    }

    auto *row = new QHBoxLayout();
    auto *refresh = button(page, "刷新");
    auto *terms = button(page, "节气");
    auto *pillars = button(page, "四柱");
    row->addStretch();
    row->addWidget(refresh);
    row->addWidget(terms);
    row->addWidget(pillars);
    layout->addLayout(row);
    connect(refresh, &QPushButton::clicked, this, [this] {
        cardStack_->setCurrentIndex(0);
        refreshCard();
    });
    connect(terms, &QPushButton::clicked, this, &LunarClockWindow::showTermList);
    connect(pillars, &QPushButton::clicked, this, &LunarClockWindow::toggleForms);
    return page;
}

void LunarClockWindow::refreshCard() {
    const QDateTime t = beijingNow();
    const cal::CardTexts c = cal::cardTexts(coreTime(t));
    cardYearMonth_->setText(fromGbk(c.yearMonth));
    cardDay_->setText(fromGbk(c.day));
    cardWeekday_->setText(fromGbk(c.weekday));
    cardLunar_->setText(fromGbk(c.lunar));
    cardPillars_->setText(fromGbk(c.pillars));
    cardTime_->setText(fromGbk(c.time));
    cardDay_->setStyleSheet(c.weekend ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
    cardWeekday_->setStyleSheet(c.weekend ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
}

void LunarClockWindow::showTermList() {
    if (cardStack_->currentWidget() == termList_) {
        cardStack_->setCurrentIndex(0);
        return;
    }
    const int year = lunarCalendar_->selectedDate().year();
    termList_->clear();
    for (const std::string &line : cal::termListOfYear(year))
        termList_->addItem(fromGbk(line));
    if (termList_->count() == 0)
        termList_->addItem(QStringLiteral("%1年不在节气表的范围（%2—%3年）之内。")
                               .arg(year)
                               .arg(cal::kFirstTermYear)
                               .arg(cal::kLastTermYear));
    cardStack_->setCurrentWidget(termList_);
}

void LunarClockWindow::toggleForms() {
    if (cardStack_->currentIndex() == 2) {
        cardStack_->setCurrentIndex(0);
        return;
    }
    const QDate d = lunarCalendar_->selectedDate();
    cal::LunarDate l;
    if (cal::solarToLunar(d.year(), d.month(), d.day(), l)) {
        lunarPickerLabel_->setText(QStringLiteral("农历日期:%1年%2%3月%4日")
                                       .arg(l.year)
                                       .arg(l.leap ? QStringLiteral("闰") : QString())
                                       .arg(l.month)
                                       .arg(l.day));
        lunarPicker_->setLunarDate(l.year, l.month, l.day, l.leap);
    }
    updateGregorianPillars();
    updateLunarPillars();
    cardStack_->setCurrentIndex(2);
}

void LunarClockWindow::updateGregorianPillars() {
    const QDate d = formDate_->date();
    formResult_->setText(pillarNames(cal::fourPillarsOf(cal::DateTime{
        d.year(), d.month(), d.day(), formTime_[0]->value(), formTime_[1]->value(), formTime_[2]->value()})));
}

void LunarClockWindow::updateLunarPillars() {
    const QDate d = lunarPicker_->solarDate();
    if (!d.isValid()) {
        lunarFormResult_->clear();
        return;
    }
    lunarFormResult_->setText(
        pillarNames(cal::fourPillarsOf(cal::DateTime{d.year(), d.month(), d.day(), lunarFormTime_[0]->value(),
                                                     lunarFormTime_[1]->value(), lunarFormTime_[2]->value()})));
}

QWidget *LunarClockWindow::buildTimePage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("时间"));
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout();
    auto *clocks = new QGroupBox(QStringLiteral("世界时间"), page);
    auto *clockLayout = new QVBoxLayout(clocks);
    for (int i = 0; i < 4; ++i) {
        worldClocks_[i] = new QLabel(clocks);
        worldClocks_[i]->setObjectName(QStringLiteral("世界时钟%1").arg(i + 1));
        clockLayout->addWidget(worldClocks_[i]);
    }
    left->addWidget(clocks);

    auto *edit = new QGroupBox(QStringLiteral("修改系统时间"), page);
    auto *editLayout = new QFormLayout(edit);
    clockDate_ = new QDateEdit(edit);
    clockDate_->setObjectName(QStringLiteral("公历日期框1"));
    clockDate_->setCalendarPopup(true);
    clockDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    editLayout->addRow(QStringLiteral("日期:"), clockDate_);
    auto *timeRow = new QHBoxLayout();
    const char *names[] = {"时编辑框", "分编辑框", "秒编辑框"};
    const char *units[] = {"时", "分", "秒"};
    for (int i = 0; i < 3; ++i) {
        clockTime_[i] = spin(edit, names[i], i == 0 ? 23 : 59);
        timeRow->addWidget(clockTime_[i]);
        timeRow->addWidget(new QLabel(QString::fromUtf8(units[i]), edit));
        connect(clockTime_[i], &QSpinBox::valueChanged, this, [this] {
            if (!liveClock_)
                analog_->setTime(clockTime_[0]->value(), clockTime_[1]->value(), clockTime_[2]->value());
        });
    }
    timeRow->addStretch();
    editLayout->addRow(QStringLiteral("时间:"), timeRow);
    auto *buttons = new QHBoxLayout();
    editTime_ = button(edit, "修改时间");
    cancelTime_ = button(edit, "取消时间修改");
    confirmTime_ = button(edit, "确认时间修改");
    buttons->addWidget(editTime_);
    buttons->addWidget(cancelTime_);
    buttons->addWidget(confirmTime_);
    buttons->addStretch();
    editLayout->addRow(buttons);
    auto *note = new QLabel(QStringLiteral("注意:本项修改为立即修改系统日期和时间!"), edit);
    note->setObjectName(QStringLiteral("时间修改注意"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    editLayout->addRow(note);
    left->addWidget(edit);
    left->addStretch();
    layout->addLayout(left, 1);

    analog_ = new AnalogClock(page);
    analog_->setObjectName(QStringLiteral("画板1"));
    layout->addWidget(analog_, 0, Qt::AlignTop);

    connect(editTime_, &QPushButton::clicked, this, &LunarClockWindow::beginTimeEdit);
    connect(cancelTime_, &QPushButton::clicked, this, &LunarClockWindow::endTimeEdit);
    connect(confirmTime_, &QPushButton::clicked, this, &LunarClockWindow::confirmTimeEdit);
    endTimeEdit();
    return page;
}

void LunarClockWindow::beginTimeEdit() {
    liveClock_ = false;
    editTime_->setEnabled(false);
    cancelTime_->setEnabled(true);
    confirmTime_->setEnabled(true);
    clockDate_->setEnabled(true);
    for (QSpinBox *box : clockTime_)
        box->setReadOnly(false);
}

void LunarClockWindow::endTimeEdit() {
    liveClock_ = true;
    editTime_->setEnabled(true);
    cancelTime_->setEnabled(false);
    confirmTime_->setEnabled(false);
    clockDate_->setEnabled(false);
    for (QSpinBox *box : clockTime_)
        box->setReadOnly(true);
}

void LunarClockWindow::confirmTimeEdit() {
    // The boxes show Beijing time; the system clock is set in the computer's own zone.
    const QDateTime shown(clockDate_->date(),
                          QTime(clockTime_[0]->value(), clockTime_[1]->value(), clockTime_[2]->value()),
                          beijingNow().timeZone());
    const QDateTime when = shown.toLocalTime();
    endTimeEdit();
    setSystemClock(when, [this](const QString &error) {
        if (!error.isEmpty())
            notify(QStringLiteral("系统时间未修改"), error, true);
    });
    tick();
}

void LunarClockWindow::setSystemClock(const QDateTime &when, const std::function<void(QString)> &done) {
    QPointer<LunarClockWindow> self(this);
    run_(QStringLiteral("timedatectl"), {QStringLiteral("set-time"), when.toString(kTimeFormat)},
         [self, done](QString error) {
             if (!self)
                 return;
             if (error.contains(QStringLiteral("synchroniz"), Qt::CaseInsensitive))
                 error += QStringLiteral("\n系统开启了自动对时，请先关闭（timedatectl set-ntp false）再修改时间。");
             else if (!error.isEmpty())
                 error = QStringLiteral("系统拒绝修改时间：") + error;
             done(error);
         });
}

QWidget *LunarClockWindow::buildReminderPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("定时提醒"));
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto edit = [page](const char *name, int width = 0) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromUtf8(name));
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    auto bar = [page](int i) {
        auto *b = new QProgressBar(page);
        b->setObjectName(QStringLiteral("进度条%1").arg(i));
        b->setRange(0, 1);
        b->setValue(0);
        return b;
    };
    const char *switches[] = {"定时提醒保护视力", "定时提醒事务处理", "定时关机", "时间定身法"};
    for (int i = 0; i < 4; ++i) {
        switchBoxes_[i] = new QCheckBox(QString::fromUtf8(switches[i]), page);
        switchBoxes_[i]->setObjectName(QString::fromUtf8(switches[i]));
    }
    restStart_ = edit("编辑框2");
    restMinutes_ = edit("编辑框3", 60);
    restMinutes_->setText(QStringLiteral("50"));
    onceAt_ = edit("编辑框4");
    onceText_ = edit("编辑框5");
    onceText_->setText(QStringLiteral("现在有一件重要的事情要办!"));
    shutdownAt_ = edit("编辑框6");
    frozenAt_ = edit("编辑框7");
    for (int i = 0; i < 3; ++i)
        bars_[i] = bar(i + 1);

    auto *restTimes = new QHBoxLayout();
    restTimes->setSpacing(6);
    restTimes->addWidget(new QLabel(QStringLiteral("从"), page));
    restTimes->addWidget(restStart_, 1);
    restTimes->addWidget(new QLabel(QStringLiteral("起，每"), page));
    restTimes->addWidget(restMinutes_);
    restTimes->addWidget(new QLabel(QStringLiteral("分钟提醒休息"), page));
    grid->addWidget(switchBoxes_[0], 0, 0);
    grid->addLayout(restTimes, 0, 1);
    grid->addWidget(bars_[0], 1, 1);

    auto *onceRow = new QHBoxLayout();
    onceRow->setSpacing(6);
    onceRow->addWidget(new QLabel(QStringLiteral("时间"), page));
    onceRow->addWidget(onceAt_, 1);
    onceRow->addWidget(new QLabel(QStringLiteral("内容"), page));
    onceRow->addWidget(onceText_, 2);
    grid->addWidget(switchBoxes_[1], 2, 0);
    grid->addLayout(onceRow, 2, 1);
    grid->addWidget(bars_[1], 3, 1);

    auto *shutdownRow = new QHBoxLayout();
    shutdownRow->setSpacing(6);
    shutdownRow->addWidget(new QLabel(QStringLiteral("关机时间"), page));
    shutdownRow->addWidget(shutdownAt_, 1);
    grid->addWidget(switchBoxes_[2], 4, 0);
    grid->addLayout(shutdownRow, 4, 1);
    grid->addWidget(bars_[2], 5, 1);

    auto *frozenRow = new QHBoxLayout();
    frozenRow->setSpacing(6);
    frozenRow->addWidget(new QLabel(QStringLiteral("系统时间停在"), page));
    frozenRow->addWidget(frozenAt_, 1);
    grid->addWidget(switchBoxes_[3], 6, 0);
    grid->addLayout(frozenRow, 6, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto *hint = hintLabel(QStringLiteral("时间格式：2015-08-22 09:00:00。提醒只在本窗口打开时有效。"), page);
    layout->addWidget(hint);
    layout->addStretch();
    auto *row = new QHBoxLayout();
    auto *start = button(page, "开始执行设定事务");
    auto *cancel = button(page, "取消所有执行事务");
    row->addStretch();
    row->addWidget(start);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(start, &QPushButton::clicked, this, &LunarClockWindow::startReminders);
    connect(cancel, &QPushButton::clicked, this, &LunarClockWindow::cancelReminders);
    return page;
}

void LunarClockWindow::startReminders() {
    const QDateTime t = now();
    const long long nowSec = secondsOf(t);
    bool on[4];
    for (int i = 0; i < 4; ++i)
        on[i] = switchBoxes_[i]->isChecked();
    // A ticked task needs a readable time; say which box is wrong instead of never firing.
    auto moment = [this](QLineEdit *box, bool needed, QDateTime &out) {
        out = QDateTime::fromString(box->text().trimmed(), kTimeFormat);
        if (!needed || out.isValid())
            return true;
        tabs_->setCurrentIndex(4);
        box->setFocus();
        box->selectAll();
        QMessageBox::warning(
            this, QStringLiteral("提示"),
            QStringLiteral("“%1”不是有效的时间，请按 2015-08-22 09:00:00 的格式填写。").arg(box->text()));
        return false;
    };
    QDateTime restStart, onceAt, shutdownAt, frozenAt;
    if (!moment(restStart_, on[0], restStart) || !moment(onceAt_, on[1], onceAt) ||
        !moment(shutdownAt_, on[2], shutdownAt) || !moment(frozenAt_, on[3], frozenAt))
        return;
    bool minutesOk = false;
    const int minutes = restMinutes_->text().trimmed().toInt(&minutesOk);
    if (on[0] && (!minutesOk || minutes <= 0)) {
        restMinutes_->setFocus();
        QMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("提醒间隔请填写大于0的分钟数。"));
        return;
    }
    if (on[2] &&
        !confirm_(
            QStringLiteral("到%1将关闭计算机，未保存的工作会丢失。确定吗？").arg(shutdownAt.toString(kTimeFormat)))) {
        on[2] = false;
        switchBoxes_[2]->setChecked(false);
    }
    if (on[3] && !confirm_(QStringLiteral("“时间定身法”将一直把系统时间设为%1，直到取消为止。确定吗？")
                               .arg(frozenAt.toString(kTimeFormat)))) {
        on[3] = false;
        switchBoxes_[3]->setChecked(false);
    }

    rest_ = on[0];
    once_ = on[1];
    shutdown_ = on[2];
    frozen_ = on[3];
    restStartSec_ = secondsOf(restStart);
    restMinutesValue_ = minutesOk && minutes > 0 ? minutes : 50;
    onceSec_ = onceAt.isValid() ? secondsOf(onceAt) : 0;
    onceMessage_ = onceText_->text();
    shutdownSec_ = shutdownAt.isValid() ? secondsOf(shutdownAt) : 0;
    frozenTime_ = frozenAt;
    lastTick_ = nowSec;
    bars_[0]->setRange(0, restMinutesValue_ * 60);
    bars_[1]->setRange(0, static_cast<int>(std::max<long long>(1, onceSec_ - nowSec)));
    bars_[2]->setRange(0, static_cast<int>(std::max<long long>(1, shutdownSec_ - nowSec)));
    for (QProgressBar *b : bars_)
        b->setValue(0);
}

void LunarClockWindow::cancelReminders() {
    for (QCheckBox *box : switchBoxes_)
        box->setChecked(false);
    // Cancelling stops what runs: a shut-down the user called off must not happen.
    rest_ = once_ = shutdown_ = frozen_ = false;
    for (QProgressBar *b : bars_)
        b->setValue(0);
}

void LunarClockWindow::notify(const QString &title, const QString &text, bool warning) {
    // Not modal-blocking: the clocks keep running while the message is open.
    auto *box =
        new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("农历时钟提示"));
    box->open();
}

void LunarClockWindow::tick() {
    const QDateTime t = now(), b = beijingNow();
    const long long nowSec = secondsOf(t);
    const QTime time = b.time();
    if (liveClock_) {
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker block(clockTime_[i]);
            clockTime_[i]->setValue(i == 0 ? time.hour() : i == 1 ? time.minute() : time.second());
        }
        clockDate_->setDate(b.date());
        analog_->setTime(time.hour(), time.minute(), time.second());
    }
    cardTime_->setText(b.toString(QStringLiteral("HH:mm:ss")));

    // World clocks from the time-zone database, with each city's summer time.
    const struct {
        const char *city, *zone;
    } cities[] = {{"北京", "Asia/Shanghai"},
                  {"伦敦", "Europe/London"},
                  {"西雅图", "America/Los_Angeles"},
                  {"纽约", "America/New_York"}};
    for (int i = 0; i < 4; ++i) {
        const QTimeZone zone(cities[i].zone);
        if (!zone.isValid()) {
            worldClocks_[i]->setText(
                QStringLiteral("%1: 缺少时区数据（tzdata）").arg(QString::fromUtf8(cities[i].city)));
            continue;
        }
        const QDateTime there = t.toTimeZone(zone);
        const QDate d = there.date();
        worldClocks_[i]->setText(QStringLiteral("%1: %2 %3%4")
                                     .arg(QString::fromUtf8(cities[i].city), there.toString(kTimeFormat),
                                          fromGbk(cal::weekdayName(cal::weekdayOf(d.year(), d.month(), d.day()))),
                                          zone.isDaylightTime(t) ? QStringLiteral(" (夏令时)") : QString()));
    }

    if (rest_) {
        const cal::RestTick r = cal::restTick(nowSec - restStartSec_, restCount_, restMinutesValue_);
        restCount_ = r.restCount;
        bars_[0]->setValue(static_cast<int>(r.bar));
        if (r.fire)
            notify(QStringLiteral("休息一会吧！"),
                   QStringLiteral("你已经在电脑前面连续工作%1分钟了，为了保护眼睛\n和你的身体，请注意休息！")
                       .arg(restMinutesValue_));
    }
    if (once_) {
        bars_[1]->setValue(std::min(bars_[1]->maximum(), bars_[1]->value() + 1));
        if (cal::momentReached(lastTick_, nowSec, onceSec_)) {
            once_ = false;
            bars_[1]->setValue(0);
            notify(QStringLiteral("别忘了！"), onceMessage_);
        }
    }
    if (shutdown_) {
        bars_[2]->setValue(std::min(bars_[2]->maximum(), bars_[2]->value() + 1));
        if (cal::momentReached(lastTick_, nowSec, shutdownSec_)) {
            shutdown_ = false;
            QPointer<LunarClockWindow> self(this);
            run_(QStringLiteral("systemctl"), {QStringLiteral("poweroff")}, [self](const QString &error) {
                if (self && !error.isEmpty())
                    self->notify(QStringLiteral("未能关机"), QStringLiteral("系统拒绝关机：") + error, true);
            });
        }
    }
    if (frozen_ && !frozenPending_) {
        frozenPending_ = true;
        QPointer<LunarClockWindow> self(this);
        setSystemClock(frozenTime_, [self](const QString &error) {
            if (!self)
                return;
            self->frozenPending_ = false;
            if (error.isEmpty() || !self->frozen_)
                return;
            // Refused once, refused every second: stop and say why.
            self->frozen_ = false;
            self->switchBoxes_[3]->setChecked(false);
            self->notify(QStringLiteral("时间定身法已停止"), error, true);
        });
    }
    lastTick_ = nowSec;
}

LunarClockWindow *openLunarClock(QWidget *parent) {
    QPointer<LunarClockWindow> &window = openWindow();
    if (!window) {
        window = new LunarClockWindow(parent);
        window->resize(640, 560);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void installLunarClock(MainWindow &window) {
    if (auto *action = window.findChild<QAction *>(QStringLiteral("万年历")))
        QObject::connect(action, &QAction::triggered, &window, [&window] { openLunarClock(&window); });
    window.onPageBuild(0, [&window] {
        auto *query = window.findChild<QPushButton *>(QStringLiteral("按钮12"));
        if (!query) {
            // The mode page carries the calendar's button under its mode choice.
            query = new QPushButton(QStringLiteral("查询万年历"), window.page(0));
            query->setObjectName(QStringLiteral("按钮12"));
            if (auto *layout = qobject_cast<QBoxLayout *>(window.page(0)->layout())) {
                const int last = layout->count() - 1;
                const bool endsInStretch = last >= 0 && layout->itemAt(last)->spacerItem();
                layout->insertWidget(endsInStretch ? last : layout->count(), query, 0, Qt::AlignLeft);
            }
        }
        QObject::connect(query, &QPushButton::clicked, &window, [&window] { openLunarClock(&window); });
    });
}

} // namespace divuza::ui
