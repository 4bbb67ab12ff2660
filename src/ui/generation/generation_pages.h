#pragma once
// Page 0 (the mode buttons and "3、生成名字"), the result pages of the classic, high-score, star
// and combination modes, the progress box, and the runs that fill them.
#include "generation/engine.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace divuza::ui {

class MainWindow;
class NameListView;
class PoetryWindow;

/// Combination and poetry runs pair every character with every other: more than 1,000 characters
/// are refused with a warning naming `mode` ("组合模式", "诗词模式"). True when refused.
bool refuseTooManyCharacters(QWidget *parent, const QString &mode, size_t count);

class GenerationPages : public QObject {
    Q_OBJECT
public:
    explicit GenerationPages(MainWindow &window);
    ~GenerationPages() override;

    /// The mode whose button is on (None for the modes that are not pool-based runs).
    generation::Mode currentMode() const;
    /// "3、生成名字".
    void generate();
    /// Empties the mode's list and runs it ("再次生成").
    void runAgain(generation::Mode mode);
    /// Stops the pool-based run after the attempt in progress ("点击停止").
    void stop();
    bool running() const { return running_; }
    /// Combination mode: forms the names from the input box and scores them off the window thread.
    void startCombination();
    bool combinationRunning() const { return worker_.joinable() && !workerDone_; }

    NameListView *list(generation::Mode mode) const;
    /// The window "诗词模式" (made when first needed; closing only hides it).
    PoetryWindow *poetryWindow();
    /// Empties the four mode lists (a save with another surname).
    void clearLists();
    /// Refills the high-score or star list with the stored names of the current surname and that
    /// mode, best score first ("按评分排序" and a header click).
    void sortModeList(generation::Mode mode);

signals:
    void runFinished();
    void combinationFinished();

private:
    void buildModePage();
    void buildResultPage(int pageIndex, generation::Mode mode);
    void buildCombinationPage();
    void buildProgressBox();
    void addExportButtons(QWidget *page, QHBoxLayout *row, NameListView *list);
    void run(generation::Mode mode);
    void runSlice();
    /// Ends the run and commits its names; tells the user when storing failed (`storeFailed`, or
    /// the commit itself).
    void endRun(bool storeFailed = false);
    void copyStarList();
    generation::AttemptOptions attemptOptions() const;
    /// The 读音与用字 options of the mode page (only the filter of bad homophones and unsuitable characters on by
    /// default).
    quality::QualityOptions qualityOptions() const;
    bool sexChosen() const;
    // Opens (or raises) the window "取英文名" or "取小名" in place of the main window.
    void openNamingWindow(bool english);

    MainWindow &window_;
    QButtonGroup *modes_ = nullptr;
    QGroupBox *progress_ = nullptr;
    QProgressBar *busyBar_ = nullptr;
    QTimer *busyTimer_ = nullptr;
    QTimer *sliceTimer_ = nullptr;
    QLabel *label63_ = nullptr, *label64_ = nullptr, *label66_ = nullptr;
    QLabel *starDone_ = nullptr, *starLeft_ = nullptr;
    QLineEdit *combinationInput_ = nullptr;
    QLineEdit *tonePatterns_ = nullptr;
    QCheckBox *noBadHomophones_ = nullptr, *commonCharsOnly_ = nullptr, *qualityFilter_ = nullptr;
    QCheckBox *anySexLean_ = nullptr;    ///< "保留性别倾向相反的名字", kept in the settings file
    std::vector<profile::Elder> elders_; ///< the baby page's elders, read when a run starts
    QPushButton *combinationButton_ = nullptr;
    NameListView *classic_ = nullptr, *highScore_ = nullptr, *star_ = nullptr, *combination_ = nullptr;
    PoetryWindow *poetry_ = nullptr;

    // The pool-based run in progress.
    bool running_ = false;
    bool inTransaction_ = false;
    generation::RunShape shape_;
    generation::Mode runMode_ = generation::Mode::None;
    int count_ = 0;
    int done_ = 0;
    int unpaired_ = 0; ///< attempts of the run passed over because their characters do not pair

    // The combination worker.
    std::thread worker_;
    std::atomic<bool> workerStop_{false};
    std::atomic<bool> workerDone_{true};
    // Rows the worker has stored and the list has not taken yet; one hand-over is queued at a time.
    std::mutex arrivedLock_;
    std::vector<generation::NameCandidate> arrived_;
    bool handOverQueued_ = false;
    void takeArrived();
};

} // namespace divuza::ui
