#pragma once
// The main window "窗口": toolbar, the tab control with its eleven pages, status bar.
#include "app/startup.h"
#include "db/database.h"

#include <QMainWindow>

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QTabWidget;
class QToolBar;
class QProgressBar;
class QFrame;

namespace divuza::ui {

class BabyPage;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The steps of the first activation (data folder, settings, database). Runs once;
    /// the first show calls it, tests may call it directly.
    void firstActivate();

    /// Writes a text into part 1 (progress and results) or part 2 (the tip) of the status bar.
    void setStatusText(int part, const QString &text);

    /// The page with the given index of "高级选择夹1". Its controls exist once it was built
    /// (shown, or asked for by ensurePage).
    QWidget *page(int index) const;
    void showPage(int index);
    /// Builds page `index` now unless it was built before; returns the page.
    QWidget *ensurePage(int index);
    bool pageBuilt(int index) const;
    /// Adds a step that fills page `index` when it is first built; on a built page it runs at once.
    /// Steps run in the order they were added.
    void onPageBuild(int index, std::function<void()> step);

    /// Page `index` of the tools page's inner tab control "高级选择夹2" (0 = "黄道吉日" … 11 = "姓氏起源").
    /// Builds the tools page's menu and frame, not the tool's own controls (see ensureToolPage).
    QWidget *toolPage(int index);
    /// Chooses entry `index` of the tools menu "卷帘式菜单1" and shows that tool on the tools page.
    void showToolPage(int index);
    /// Builds the controls of tool page `index` now unless they were built before; returns the page.
    QWidget *ensureToolPage(int index);
    bool toolPageBuilt(int index) const;
    /// As onPageBuild, for tool page `index`.
    void onToolPageBuild(int index, std::function<void()> step);

    /// The window thread's database connection; empty when it could not be opened.
    db::Database *database() { return database_ ? &*database_ : nullptr; }
    const app::StartResult &startResult() const { return start_; }

    /// Page 1, the baby information (built at start: it holds the settings every run reads).
    BabyPage *babyPage() const { return baby_; }

signals:
    /// Page `index` of "高级选择夹1" has just been built (on first show or ensurePage).
    void pageReady(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildPages();
    void buildFloatingControls();
    void buildToolsPage();
    void onPageChanged(int index);
    /// Runs the steps of a page not built yet; false when it was built before.
    static bool runSteps(std::vector<std::vector<std::function<void()>>> &steps, std::vector<bool> &built, int index);
    /// Runs `build` with `target` hidden when it is in view.
    static void buildHidden(QWidget *target, const std::function<void()> &build);
    void buildSkinButton();
    void floatProgressBox();
    void placeFloating();
    void fitToScreen();

    QTabWidget *tabs_ = nullptr;
    std::vector<QWidget *> pages_; // inside the tabs' scroll areas
    // Pages are filled on first show: the steps that fill each page, and which pages were filled.
    std::vector<std::vector<std::function<void()>>> pageSteps_, toolSteps_;
    std::vector<bool> pageDone_, toolDone_;
    QTabWidget *toolTabs_ = nullptr;
    QListWidget *toolMenu_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QLabel *statusParts_[2] = {nullptr, nullptr};
    QLabel *usageLabel_ = nullptr;
    QWidget *usageSlots_[2] = {nullptr, nullptr};
    QProgressBar *exportProgress_ = nullptr;
    QFrame *namePanel_ = nullptr;
    BabyPage *baby_ = nullptr;
    QWidget *progressBox_ = nullptr;
    QPointer<QWidget> skinWindow_;
    bool activated_ = false;
    app::StartResult start_;
    std::optional<db::Database> database_;
};

} // namespace divuza::ui
