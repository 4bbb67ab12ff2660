#pragma once
// The window "诗词模式": dynasty → poet → poem, characters ticked out of the poem into a
// collection, every ordered pair of the collection scored and stored on a worker; and the tab
// "诗句取名", names of two characters taken in order from one verse line.
#include "generation/poetry.h"

#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QAbstractItemView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace divuza::ui {

class MainWindow;
class NameListView;

class PoetryWindow : public QWidget {
    Q_OBJECT
public:
    explicit PoetryWindow(MainWindow &window);
    ~PoetryWindow() override;

    /// Dynasty button: the poets of a dynasty ("全部" for all).
    void showPoets(const QString &dynasty);
    /// Poet chosen: the poet's titles, and the caption names the poet.
    void showTitles(const QString &poet);
    /// Poem chosen: its characters as tick boxes, one row per verse line.
    void showPoem(const QString &poet, const QString &title);
    /// "5、确认选中": false when the user declined to add to a long collection.
    bool confirmTicked();
    /// "7、生成名字": asks first above 100,000 pairs, refuses more than 1,000 characters.
    void generate();
    /// "停止": the run ends after the batch in progress, keeping what it stored.
    void stopGeneration();
    /// The question asked before a run of `pairs` names.
    static QString runQuestion(size_t pairs);
    bool generating() const { return worker_.joinable() && !workerDone_; }
    /// "诗句取名": draws the names off the window thread.
    void proposeVerseNames();
    bool proposing() const { return verseWorker_.joinable() && !verseDone_; }

    QList<QCheckBox *> tickBoxes() const;
    NameListView *results() const { return results_; }
    QTableWidget *verseList() const { return verseList_; }

signals:
    void generationFinished();
    void verseNamesFinished();

private:
    QWidget *buildPoemTab();
    QWidget *buildVerseTab();
    void clearTickBoxes();
    void tickAll(bool on);
    void attachNameMenu(QAbstractItemView *list, int nameColumn, int sourceColumn);
    void finishGeneration();
    void showArrived();
    bool eventFilter(QObject *watched, QEvent *event) override;

    MainWindow &window_;
    QTabWidget *tabs_ = nullptr;
    QButtonGroup *dynasties_ = nullptr;
    QTableWidget *poets_ = nullptr, *titles_ = nullptr;
    QGroupBox *tickGroup_ = nullptr;
    QLabel *poemHeading_ = nullptr;
    QWidget *tickGrid_ = nullptr;
    QGridLayout *tickLayout_ = nullptr;
    std::vector<QCheckBox *> boxes_;
    std::vector<std::string> boxLines_; // the verse line (GBK) of each box
    std::string poemPoet_, poemTitle_;
    QLineEdit *collection_ = nullptr;
    std::vector<generation::CollectedCharacter> ticked_;
    QPushButton *generate_ = nullptr, *stop_ = nullptr, *superFilter_ = nullptr;
    QProgressBar *progress_ = nullptr;
    NameListView *results_ = nullptr;

    QComboBox *verseCollection_ = nullptr;
    QRadioButton *verseMale_ = nullptr, *verseFemale_ = nullptr;
    QSpinBox *verseFloor_ = nullptr, *verseCount_ = nullptr, *verseSeed_ = nullptr;
    QPushButton *verseGo_ = nullptr;
    QTableWidget *verseList_ = nullptr;

    std::thread worker_, verseWorker_;
    std::atomic<bool> workerDone_{true}, verseDone_{true}, verseStop_{false}, stopRun_{false};
    // Pairs of the last run left out by the quality filter and by the pairing judgement.
    std::atomic<size_t> filtered_{0}, unpaired_{0};
    // Batches handed to the window and not yet shown: the worker waits while too many are. They
    // gather here and the window takes all that arrived at once.
    std::mutex pendingMutex_;
    std::condition_variable pendingReady_;
    int pendingBatches_ = 0;
    std::vector<generation::NameCandidate> arrivedRows_;
    std::vector<QString> arrivedSources_;
    size_t arrivedDone_ = 0;
    bool takeQueued_ = false;
};

} // namespace divuza::ui
