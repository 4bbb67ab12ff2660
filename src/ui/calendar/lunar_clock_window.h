#pragma once
// The window "农历时钟工具": lunar and Gregorian month calendars, the calendar card with the
// solar terms and the four-pillar forms, world clocks with the analog clock and the system clock
// setting, and the timed reminders.
#include <QDateTime>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace divuza::ui {

class AnalogClock;
class LunarCalendarWidget;
class LunarDatePicker;
class MainWindow;

class LunarClockWindow : public QWidget {
    Q_OBJECT
public:
    explicit LunarClockWindow(QWidget *parent = nullptr);
    ~LunarClockWindow() override;

    /// Runs a system command without waiting; `done` gets an empty text on success, else the refusal.
    using CommandRunner =
        std::function<void(const QString &program, const QStringList &args, std::function<void(QString)> done)>;
    void setCommandRunner(CommandRunner runner) { run_ = std::move(runner); }
    /// Asks the user to confirm; the default is an OK/Cancel message box titled "特别提示".
    void setConfirm(std::function<bool(const QString &)> confirm) { confirm_ = std::move(confirm); }
    /// The clock the window reads (the system clock by default).
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    /// One second of the clocks and reminders (the one-second timer calls it).
    void tick();
    /// Fills the calendar card from the clock (its refresh timer calls it).
    void refreshCard();

private:
    QWidget *buildLunarPage();
    QWidget *buildGregorianPage();
    QWidget *buildCardPage();
    QWidget *buildTimePage();
    QWidget *buildReminderPage();
    void showTermList();
    void toggleForms();
    void updateGregorianPillars();
    void updateLunarPillars();
    void updateLunarSelection();
    void beginTimeEdit();
    void endTimeEdit();
    void confirmTimeEdit();
    void setSystemClock(const QDateTime &when, const std::function<void(QString)> &done);
    void startReminders();
    void cancelReminders();
    void notify(const QString &title, const QString &text, bool warning = false);
    QDateTime now() const;
    /// The current moment in Beijing time, the time base of the card, the pillars and the clocks.
    QDateTime beijingNow() const;

    QTabWidget *tabs_ = nullptr;
    QTimer *secondTimer_ = nullptr;
    QTimer *cardTimer_ = nullptr;

    LunarCalendarWidget *lunarCalendar_ = nullptr;
    QStackedWidget *lunarStack_ = nullptr;
    QLabel *lunarSelection_ = nullptr;
    QStackedWidget *gregorianStack_ = nullptr;

    QStackedWidget *cardStack_ = nullptr;
    QLabel *cardYearMonth_ = nullptr;
    QLabel *cardDay_ = nullptr;
    QLabel *cardWeekday_ = nullptr;
    QLabel *cardLunar_ = nullptr;
    QLabel *cardPillars_ = nullptr;
    QLabel *cardTime_ = nullptr;
    QListWidget *termList_ = nullptr;
    QDateEdit *formDate_ = nullptr;
    QSpinBox *formTime_[3] = {};
    QLineEdit *formResult_ = nullptr;
    LunarDatePicker *lunarPicker_ = nullptr;
    QLabel *lunarPickerLabel_ = nullptr;
    QSpinBox *lunarFormTime_[3] = {};
    QLineEdit *lunarFormResult_ = nullptr;

    QLabel *worldClocks_[4] = {};
    AnalogClock *analog_ = nullptr;
    QDateEdit *clockDate_ = nullptr;
    QSpinBox *clockTime_[3] = {};
    QPushButton *editTime_ = nullptr;
    QPushButton *cancelTime_ = nullptr;
    QPushButton *confirmTime_ = nullptr;
    bool liveClock_ = true;

    QCheckBox *switchBoxes_[4] = {};
    QLineEdit *restStart_ = nullptr;
    QLineEdit *restMinutes_ = nullptr;
    QLineEdit *onceAt_ = nullptr;
    QLineEdit *onceText_ = nullptr;
    QLineEdit *shutdownAt_ = nullptr;
    QLineEdit *frozenAt_ = nullptr;
    QProgressBar *bars_[3] = {};

    // The switches as "开始执行设定事务" copied them, with the moments they read.
    bool rest_ = false, once_ = false, shutdown_ = false, frozen_ = false;
    long long restStartSec_ = 0, onceSec_ = 0, shutdownSec_ = 0;
    QDateTime frozenTime_;
    int restMinutesValue_ = 50;
    QString onceMessage_;
    int restCount_ = 0;
    long long lastTick_ = 0;
    bool frozenPending_ = false;

    CommandRunner run_;
    std::function<bool(const QString &)> confirm_;
    std::function<QDateTime()> now_;
};

/// Opens the window (one at a time; a second request raises it).
LunarClockWindow *openLunarClock(QWidget *parent);
/// Connects the main window's toolbar button "万年历" and the button "按钮12" ("查询万年历").
void installLunarClock(MainWindow &window);

} // namespace divuza::ui
