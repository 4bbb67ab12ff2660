#include "ui/shell/main_window.h"

#include "app/baby_profile.h"
#include "app/embedded_assets.h"
#include "app/ini_file.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "tools/surname_origin.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/pages.h"
#include "ui/shell/skins.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace divuza::ui {
namespace {

const char *const kPageTitles[] = {"0模式选择", "1宝宝信息设置", "2生辰八字", "3名字评分", "4趣味工具", "5高分模式",
                                   "6组合模式", "7经典模式",     "8紫微排盘", "9明星模式", "10生辰八字"};

// The entries of the tools menu, one page of "高级选择夹2" each, in this order.
const char *const kToolTitles[] = {"黄道吉日", "节日大全", "生男生女", "血型配对", "2015年生肖运程", "生肖纪年对照表",
                                   "指纹预测", "星座配对", "汉字字典", "号码分析", "生肖配对",       "姓氏起源"};

static_assert(std::size(kToolTitles) == kToolCount);

/// The Ziwei button's icon: a star in a violet disc (the style's own file icon looked disabled).
QIcon starChartIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x4a, 0x23, 0x7a), 3));
    p.setBrush(QColor(0x7b, 0x3f, 0xb5));
    p.drawEllipse(QRectF(3, 3, 58, 58));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 10.5 : 25, a = M_PI / 2 + i * M_PI / 5;
        star << QPointF(32 + r * std::cos(a), 33 - r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd8, 0x4d));
    p.drawPolygon(star);
    return QIcon(pixmap);
}

/// A style icon on a light tile, so it stays visible on every look's toolbar, the dark ones included.
QIcon platedIcon(const QIcon &icon) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.5));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    icon.paint(&p, QRect(10, 10, 44, 44));
    return QIcon(pixmap);
}

const QString kTip = QStringLiteral("提示：双击名字可以看到详细解释  右键点击可以使用更多的功能");

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("窗口"));
    keepWindowsOnScreen();
    buildToolBar();
    buildPages();
    buildFloatingControls();
    toolSteps_.resize(std::size(kToolTitles));
    toolDone_.resize(std::size(kToolTitles));
    onPageBuild(4, [this] { buildToolsPage(); });
    onPageBuild(1, [this] { baby_ = new BabyPage(*this, page(1)); });
    ensurePage(1);
    installPages(*this);
    onPageBuild(0, [this] { buildSkinButton(); });
    floatProgressBox();
    fitToScreen();

    // Created: launcher, caption, random generator and lock, page 0, status texts.
    app::writeLauncher(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation).toStdString(),
                       QCoreApplication::applicationFilePath().toStdString());
    setWindowTitle(QStringLiteral("朗禾取名软件 v36  2015.8.22升级"));
    app::seedRandom();
    app::programLock();
    showPage(0);
    setStatusText(2, kTip);
    exportProgress_->hide();
    auto *surname = findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"));
    if (!surname || surname->text().isEmpty())
        setStatusText(1, QStringLiteral("正在设置宝宝相关信...."));
    showPage(0);
    // Only the page in view is built now; the others are built when first shown.
    ensurePage(tabs_->currentIndex());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("工具条1"));
    toolBar_->setObjectName(QStringLiteral("工具条1"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(28, 28));
    struct Button {
        const char *text;
        QStyle::StandardPixmap icon;
        int page; // -1: opens a window of its own
    };
    const Button buttons[] = {
        {"开始取名", QStyle::SP_MediaPlay, 0},
        {"生辰八字", QStyle::SP_FileDialogDetailedView, 10},
        {"名字评分", QStyle::SP_DialogApplyButton, 3},
        {"自选列表", QStyle::SP_DirHomeIcon, -1},
        {"新华字典", QStyle::SP_FileDialogContentsView, -1},
        {"趣味工具", QStyle::SP_FileDialogListView, 4},
        {"紫微斗数", QStyle::SP_FileIcon, 8},
        {"万年历", QStyle::SP_FileDialogInfoView, -1},
    };
    for (const Button &b : buttons) {
        const QString text = QString::fromUtf8(b.text);
        QAction *a =
            toolBar_->addAction(b.page == 8 ? starChartIcon() : platedIcon(style()->standardIcon(b.icon)), text);
        a->setObjectName(text);
        if (b.page >= 0)
            connect(a, &QAction::triggered, this, [this, p = b.page] { showPage(p); });
        if (QWidget *w = toolBar_->widgetForAction(a))
            w->setObjectName(text);
    }
    toolBar_->actions().first()->setToolTip(QStringLiteral("点击此处进入取名功能"));
}

void MainWindow::buildPages() {
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("高级选择夹1"));
    tabs_->setDocumentMode(false);
    for (const char *title : kPageTitles) {
        // A light holder per tab: the page goes into its scroll area when it is built.
        auto *holder = new QWidget(tabs_);
        new QVBoxLayout(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        auto *pageWidget = new QWidget(holder);
        pageWidget->setObjectName(QString::fromUtf8(title));
        pageWidget->hide();
        pages_.push_back(pageWidget);
        pageSteps_.emplace_back();
        pageDone_.push_back(false);
        auto *pageLayout = new QVBoxLayout(pageWidget);
        pageLayout->setContentsMargins(9, 9, 9, 9);
        tabs_->addTab(holder, QString::fromUtf8(title));
    }
    layout->addWidget(tabs_, 1);

    usageLabel_ = new QLabel(kTip, central);
    usageLabel_->setObjectName(QStringLiteral("标签使用提示"));
    usageLabel_->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    // Two slots of one line each, above and under the tabs; the tip moves between them and the
    // tabs stay where they are.
    for (int i = 0; i < 2; ++i) {
        usageSlots_[i] = new QWidget(central);
        auto *slot = new QVBoxLayout(usageSlots_[i]);
        slot->setContentsMargins(0, 0, 0, 0);
        usageSlots_[i]->setFixedHeight(usageLabel_->sizeHint().height());
    }
    layout->insertWidget(0, usageSlots_[0]);
    layout->addWidget(usageSlots_[1]);
    usageSlots_[1]->layout()->addWidget(usageLabel_);
    setCentralWidget(central);
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("状态条1"));
    for (int i = 0; i < 2; ++i) {
        statusParts_[i] = new QLabel(bar);
        statusParts_[i]->setObjectName(QStringLiteral("状态条1_%1").arg(i + 1));
        statusParts_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    bar->addWidget(statusParts_[0], 1);
    bar->addPermanentWidget(statusParts_[1]);
    setStatusBar(bar);

    exportProgress_ = new QProgressBar(bar);
    exportProgress_->setObjectName(QStringLiteral("进度条导出名字"));
    exportProgress_->setMaximumWidth(200);
    bar->addPermanentWidget(exportProgress_);
}

void MainWindow::buildFloatingControls() {
    // The small name panel that follows a double-clicked list row; hidden until a list shows it.
    namePanel_ = new QFrame(this);
    namePanel_->setObjectName(QStringLiteral("图片框1"));
    namePanel_->setFrameShape(QFrame::StyledPanel);
    namePanel_->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(namePanel_);
    row->setContentsMargins(4, 4, 4, 4);
    for (const char *text : {"名字评分", "复制此名", "加入列表", "查看自选"}) {
        auto *b = new QPushButton(QString::fromUtf8(text), namePanel_);
        b->setObjectName(QString::fromUtf8(text));
        row->addWidget(b);
    }
    namePanel_->adjustSize();
    namePanel_->hide();
}

void MainWindow::buildToolsPage() {
    QWidget *tools = page(4);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    static_cast<QVBoxLayout *>(tools->layout())->addLayout(row, 1);
    toolMenu_ = new QListWidget(tools);
    toolMenu_->setObjectName(QStringLiteral("卷帘式菜单1"));
    toolMenu_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    toolMenu_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("生肖纪年对照表")) + 40);
    toolTabs_ = new QTabWidget(tools);
    toolTabs_->setObjectName(QStringLiteral("高级选择夹2"));
    toolTabs_->tabBar()->hide(); // the menu chooses the page
    for (const char *title : kToolTitles) {
        const QString text = QString::fromUtf8(title);
        toolMenu_->addItem(text);
        auto *pageWidget = new QWidget(toolTabs_);
        pageWidget->setObjectName(text);
        new QVBoxLayout(pageWidget);
        toolTabs_->addTab(pageWidget, text);
    }
    row->addWidget(toolMenu_);
    row->addWidget(toolTabs_, 1);
    toolMenu_->setCurrentRow(0); // the first tool is built when the page is shown
    connect(toolMenu_, &QListWidget::currentRowChanged, this, &MainWindow::showToolPage);
    connect(toolTabs_, &QTabWidget::currentChanged, this, &MainWindow::ensureToolPage);
}

QWidget *MainWindow::toolPage(int index) {
    ensurePage(4);
    return toolTabs_ && index >= 0 && index < toolTabs_->count() ? toolTabs_->widget(index) : nullptr;
}

void MainWindow::showToolPage(int index) {
    if (index < 0 || index >= static_cast<int>(toolSteps_.size()))
        return;
    showPage(4); // a tool is shown on the tools page, which comes to the front
    if (toolMenu_->currentRow() != index) {
        toolMenu_->setCurrentRow(index); // comes back here through the signal
        return;
    }
    ensureToolPage(index);
    toolTabs_->setCurrentIndex(index);
}

QWidget *MainWindow::ensureToolPage(int index) {
    QWidget *tool = toolPage(index);
    if (tool)
        buildHidden(tool, [&] { runSteps(toolSteps_, toolDone_, index); });
    return tool;
}

namespace {

bool builtAt(const std::vector<bool> &done, int index) {
    return index >= 0 && index < static_cast<int>(done.size()) && done[static_cast<size_t>(index)];
}

// A step of a page not built yet waits for it; a built page runs it now.
void addStep(std::vector<std::vector<std::function<void()>>> &steps, const std::vector<bool> &done, int index,
             std::function<void()> step) {
    if (index < 0 || index >= static_cast<int>(steps.size()))
        return;
    if (builtAt(done, index))
        step();
    else
        steps[static_cast<size_t>(index)].push_back(std::move(step));
}

} // namespace

bool MainWindow::toolPageBuilt(int index) const {
    return builtAt(toolDone_, index);
}

void MainWindow::onToolPageBuild(int index, std::function<void()> step) {
    addStep(toolSteps_, toolDone_, index, std::move(step));
}

void MainWindow::setStatusText(int part, const QString &text) {
    if (part == 1 || part == 2)
        statusParts_[part - 1]->setText(text);
}

QWidget *MainWindow::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)] : nullptr;
}

void MainWindow::showPage(int index) {
    ensurePage(index);
    tabs_->setCurrentIndex(index);
}

QWidget *MainWindow::ensurePage(int index) {
    QWidget *p = page(index);
    if (p && !pageBuilt(index)) {
        // Each page scrolls when it needs more room than the screen gives, so the window always fits.
        QWidget *holder = p->parentWidget();
        auto *scroll = new QScrollArea(holder);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(p);
        holder->layout()->addWidget(scroll);
        if (holder->isVisible())
            scroll->show(); // at once, not one event later
        buildHidden(p, [&] {
            if (runSteps(pageSteps_, pageDone_, index))
                emit pageReady(index);
        });
    }
    return p;
}

bool MainWindow::pageBuilt(int index) const {
    return builtAt(pageDone_, index);
}

void MainWindow::onPageBuild(int index, std::function<void()> step) {
    addStep(pageSteps_, pageDone_, index, std::move(step));
}

bool MainWindow::runSteps(std::vector<std::vector<std::function<void()>>> &steps, std::vector<bool> &done, int index) {
    const auto at = static_cast<size_t>(index);
    if (index < 0 || at >= done.size() || done[at])
        return false;
    done[at] = true; // a step that adds a step to its own page runs it at once
    const auto todo = std::move(steps[at]);
    steps[at].clear();
    for (const auto &step : todo)
        step();
    return true;
}

void MainWindow::buildHidden(QWidget *target, const std::function<void()> &build) {
    // Controls added to a page in view would show one event later; built hidden, they show with it.
    const bool inView = target->isVisible();
    if (inView)
        target->hide();
    build();
    if (inView)
        target->show();
}

void MainWindow::onPageChanged(int index) {
    ensurePage(index);
    if (index == 4 && toolTabs_)
        ensureToolPage(toolTabs_->currentIndex());
    // The usage tip sits under the mode page and above the tabs on every other page.
    usageSlots_[index == 0 ? 1 : 0]->layout()->addWidget(usageLabel_);
    usageLabel_->show();
    namePanel_->hide();
}

void MainWindow::buildSkinButton() {
    // The foot of the mode page: the calendar button on the left, skins on the right.
    auto *row = new QHBoxLayout();
    if (auto *calendar = page(0)->findChild<QPushButton *>(QStringLiteral("按钮12"))) {
        page(0)->layout()->removeWidget(calendar);
        row->addWidget(calendar);
    }
    row->addStretch();
    auto *skins = new QPushButton(QStringLiteral("更换皮肤"), page(0));
    skins->setObjectName(QStringLiteral("按钮5"));
    row->addWidget(skins);
    static_cast<QVBoxLayout *>(page(0)->layout())->addLayout(row);
    connect(skins, &QPushButton::clicked, this, [this] {
        if (!skinWindow_)
            skinWindow_ = new SkinWindow(this);
        skinWindow_->show();
        skinWindow_->raise();
        skinWindow_->activateWindow();
    });
}

void MainWindow::floatProgressBox() {
    // The run's progress box floats over the foot of the pages, so a run never grows the window.
    progressBox_ = findChild<QWidget *>(QStringLiteral("分组框19"));
    if (!progressBox_)
        return;
    if (auto *layout = centralWidget()->layout())
        layout->removeWidget(progressBox_);
    progressBox_->setParent(centralWidget());
    progressBox_->setAutoFillBackground(true);
    progressBox_->installEventFilter(this);
    placeFloating();
}

void MainWindow::placeFloating() {
    if (!progressBox_)
        return;
    const QRect area = tabs_->geometry();
    const int width = std::min(area.width() - 24, std::max(progressBox_->sizeHint().width(), area.width() * 2 / 3));
    const int height = progressBox_->sizeHint().height();
    progressBox_->setGeometry(area.left() + (area.width() - width) / 2, area.bottom() - height - 48, width, height);
    progressBox_->raise();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == progressBox_ && event->type() == QEvent::Show)
        placeFloating();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    placeFloating();
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Maximising or restoring returns to the mode page; a drag of the border keeps the page in use.
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        if ((old ^ windowState()) & (Qt::WindowMaximized | Qt::WindowFullScreen))
            showPage(0);
    }
}

void MainWindow::fitToScreen() {
    // The built size, made smaller where the screen is: the whole window and its frame stay on it.
    QSize size(1120, 700);
    if (const QScreen *s = screen()) {
        const QRect free = s->availableGeometry();
        size = size.boundedTo(QSize(free.width() - 16, free.height() - 48));
    }
    resize(size);
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!activated_)
        QTimer::singleShot(0, this, &MainWindow::firstActivate);
}

void MainWindow::firstActivate() {
    if (activated_)
        return;
    activated_ = true;
    start_ = app::firstStart(app::programFolder(), app::rootsFromEnvironment(), app::packedDatabase());
    baby_->restore(start_.dataFolder);
    // A surname saved last time: the prompt to set up the baby's details no longer applies.
    if (auto *surname = findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"));
        surname && !surname->text().isEmpty() && statusParts_[0]->text() == QStringLiteral("正在设置宝宝相关信...."))
        setStatusText(1, QString());
    if (auto *filter = findChild<QCheckBox *>(QStringLiteral("排除谐音不雅和不宜用字的名字")))
        if (const auto ini = app::IniFile::load(start_.dataFolder / app::kSettingsFile))
            filter->setChecked(app::readQualityFilter(*ini));
    if (start_.database != app::DatabaseState::Failed)
        database_ = db::Database::open(start_.databaseFile);
    if (!start_.movedAside.empty())
        QMessageBox::warning(this, QStringLiteral("特别提示"),
                             QStringLiteral("原数据库文件无法读取，已改名保存为：\n%1\n程序已写入新的数据库。")
                                 .arg(QString::fromStdString(start_.movedAside.string())));
    if (start_.database == app::DatabaseState::Outdated)
        QMessageBox::warning(this, QStringLiteral("特别提示"), fromGbk(start_.error));
    if (start_.database == app::DatabaseState::Failed && !start_.error.empty())
        QMessageBox::warning(this, QStringLiteral("特别提示"),
                             QStringLiteral("无法使用数据库：%1\n%2\n数据库文件保持原样，名字将无法保存。")
                                 .arg(fromGbk(start_.error), QString::fromStdString(start_.databaseFile.string())));
    if (database_) {
        // The surname-origin preload thread, with a copy of the surname box's text.
        auto *surname = findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"));
        const auto gbk = surname ? toGbk(surname->text()) : std::optional<std::string>();
        tools::startSurnameOriginPreload(start_.databaseFile, gbk.value_or(std::string()));
    }
    // Without a database the window stays usable; database actions then find nothing.
    showPage(0);
}

} // namespace divuza::ui
