#pragma once
// The main window "窗口": toolbar, the tab control with its eleven pages, status bar.
#include "app/startup.h"
#include "db/database.h"

#include <QMainWindow>

#include <QPointer>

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

    /// The page with the given index of "高级选择夹1".
    QWidget *page(int index) const;
    void showPage(int index);

    /// Page `index` of the tools page's inner tab control "高级选择夹2" (0 = "黄道吉日" … 11 = "姓氏起源").
    QWidget *toolPage(int index) const;
    /// Chooses entry `index` of the tools menu "卷帘式菜单1" (shows that tool page).
    void showToolPage(int index);

    /// The window thread's database connection; empty when it could not be opened.
    db::Database *database() { return database_ ? &*database_ : nullptr; }
    const app::StartResult &startResult() const { return start_; }

    /// Page 1, the baby information.
    BabyPage *babyPage() const { return baby_; }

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
    void buildSkinButton();
    void floatProgressBox();
    void placeFloating();
    void fitToScreen();

    QTabWidget *tabs_ = nullptr;
    std::vector<QWidget *> pages_; // inside the tabs' scroll areas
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
