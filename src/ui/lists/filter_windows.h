#pragma once
// The filter windows "超级筛选" and "超吉筛选" over the stored names of the current surname, and
// the pickers of "超吉筛选" (the 天格 and grid number pickers, "三才筛选"). A pass runs on a worker
// thread with its own connection; rows reach the list a few at a time, so the window stays usable.
#include "lists/filters.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace divuza::ui {

class MainWindow;
class NameActions;
class NameListView;
class SuperFilterWindow;
class AuspiciousFilterWindow;

/// Opens the window "超级筛选" (or brings the open one forward); `opener` is the window whose
/// button asked for it (the main window when null).
SuperFilterWindow *openSuperFilter(MainWindow &window, QWidget *opener = nullptr);
/// Opens the window "超吉筛选" likewise.
AuspiciousFilterWindow *openAuspiciousFilter(MainWindow &window, QWidget *opener = nullptr);

/// One filter pass off the window thread: passing rows are handed to `onRows` on the window thread
/// in small batches. Setting the program's cancel flag stops it; destroying it stops and waits.
class FilterPass : public QObject {
    Q_OBJECT
public:
    using Job =
        std::function<lists::FilterOutcome(db::Database &db, const std::atomic<bool> *cancel,
                                           const lists::PassingRow &onRow, const std::function<void(int)> &onExamined)>;
    explicit FilterPass(QObject *parent);
    ~FilterPass() override;

    /// Clears the cancel flag and starts the job on its own connection to `databaseFile`.
    void start(const std::filesystem::path &databaseFile, Job job);
    /// Sets the cancel flag and waits for the worker.
    void stop();
    /// "停止": sets the cancel flag and drops the rows not yet listed, so the list stays as it is now.
    void cancel();
    bool running() const;

    std::function<void(const std::vector<generation::NameCandidate> &rows)> onRows;
    std::function<void(int examined)> onExamined;
    std::function<void(const lists::FilterOutcome &outcome)> onFinished;

private:
    void drain();

    std::thread worker_;
    QTimer *timer_;
    mutable std::mutex mutex_;
    std::deque<generation::NameCandidate> pending_; // taken from the front without moving the rest
    std::atomic<int> examined_{0};
    bool done_ = false;
    bool dropping_ = false; // cancelled: rows the worker still finds are not listed
    lists::FilterOutcome outcome_;
};

/// The four element filters with their boxes 金 木 水 火 土 and their coupling.
class ElementFilterGroup : public QWidget {
    Q_OBJECT
public:
    /// `mustTicksAll`: checking "所有的字必须带五行（含姓）" ticks its five boxes ("超吉筛选").
    ElementFilterGroup(bool mustTicksAll, QWidget *parent);
    lists::ElementFilters settings() const;
    /// Filter 0..3: second, third, all-must, all-not.
    QCheckBox *filter(int i) const { return filters_[i]; }
    QCheckBox *box(int filter, int element) const { return boxes_[filter][element]; }

private:
    void onToggled(int i, bool on);

    bool mustTicksAll_;
    QCheckBox *filters_[4];
    QCheckBox *boxes_[4][5];
};

/// "批量加入自选" of a filter window: after its question, adds the names of the list to the
/// favourites a few milliseconds at a time (the button says "加入中..." meanwhile), then says so
/// and refills an open favourites window. What was added is committed when it goes.
class FavouriteBatchRunner : public QObject {
    Q_OBJECT
public:
    FavouriteBatchRunner(NameActions &actions, QPushButton *button, const NameListView *list);
    ~FavouriteBatchRunner() override;
    void start();

signals:
    void finished();

private:
    void slice();

    NameActions &actions_;
    QPushButton *button_;
    const NameListView *list_;
    QString idleText_;
    QTimer timer_;
    std::unique_ptr<lists::FavouriteBatch> batch_;
};

class SuperFilterWindow : public QWidget {
    Q_OBJECT
public:
    SuperFilterWindow(NameActions &actions, QWidget *parent);
    ~SuperFilterWindow() override;

    /// The settings as the controls hold them (GBK); nothing when a text has no GBK form.
    std::optional<lists::SuperFilterSettings> settings();
    /// "确定": clears the list and starts a pass.
    void runSuperFilter();
    /// "删除数据库中已生成的所有名字", after its question.
    void deleteSurnameNames();

    NameListView *list() const { return list_; }
    FilterPass *pass() const { return pass_; }
    QTabWidget *pages() const { return pages_; }
    ElementFilterGroup *elements() const { return elements_; }

signals:
    void passFinished();
    void batchFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildStrokePage();
    QWidget *buildPinyinPage();
    QWidget *buildTextPage();
    QWidget *buildSoundPage();

    NameActions &actions_;
    QComboBox *floor_;
    QCheckBox *modeRestrict_;
    QLabel *modeLabel_;
    QString modeName_;
    QTabWidget *pages_;
    ElementFilterGroup *elements_;
    QRadioButton *simplified_, *kangxi_;
    struct Range {
        QCheckBox *on;
        QComboBox *from, *to;
    } ranges_[3];
    struct Pinyin {
        QCheckBox *on;
        QLineEdit *text;
    } pinyin_[3];
    QLineEdit *mustContain_;
    std::vector<QCheckBox *> tonePatterns_;
    QCheckBox *noBadHomophones_ = nullptr;
    QCheckBox *commonCharsOnly_ = nullptr;
    QRadioButton *noGeneration_, *secondGeneration_, *thirdGeneration_;
    QLineEdit *secondText_, *thirdText_;
    NameListView *list_;
    QLabel *status_;
    QPushButton *run_;
    FilterPass *pass_;
    std::unique_ptr<FavouriteBatchRunner> batch_; // commits what it added when the window goes
};

class AuspiciousFilterWindow : public QWidget {
    Q_OBJECT
public:
    AuspiciousFilterWindow(NameActions &actions, QWidget *parent);
    ~AuspiciousFilterWindow() override;

    std::optional<lists::AuspiciousSettings> settings();
    /// "超[吉]筛选": clears the list and the counter and starts a pass.
    void runAuspiciousFilter();
    /// Opens a picker for box 0..5 (天格, 人格, 地格, 外格, 总格, 三才), window-modal.
    QDialog *openPicker(int box);

    NameListView *list() const { return list_; }
    FilterPass *pass() const { return pass_; }
    ElementFilterGroup *elements() const { return elements_; }
    QLineEdit *box(int i) const { return boxes_[i]; }
    QLabel *counter() const { return counter_; }

signals:
    void passFinished();
    void batchFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    NameActions &actions_;
    ElementFilterGroup *elements_;
    QLineEdit *boxes_[6];
    NameListView *list_;
    QLabel *counter_;
    QLabel *status_;
    QPushButton *run_;
    FilterPass *pass_;
    std::unique_ptr<FavouriteBatchRunner> batch_; // commits what it added when the window goes
};

/// A picker: the 81 numbers with their "N81" texts, or the 125 three-talent rows of "SC", each
/// with a check mark, class boxes that tick a class at once, and "确定" that rewrites `target`.
class LuckPicker : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Tiange, Grid, ThreeTalent };
    LuckPicker(Kind kind, db::Database *db, QLineEdit *target, QWidget *parent);

    QTreeWidget *list() const { return list_; }
    QCheckBox *classBox(const QString &name) const;
    /// "确定": writes the checked rows into the target box and closes.
    void confirm();

private:
    void applyClass(const QString &name, bool on);

    Kind kind_;
    QLineEdit *target_;
    QTreeWidget *list_;
    std::vector<QCheckBox *> classes_;
};

} // namespace divuza::ui
