/*
 * Builds and drives the name-generation pages of the main window: the mode page, the classic,
 * high-score and star result pages, the combination page and a floating progress box. Pages are
 * built on demand through onPageBuild callbacks, and list() calls ensurePage before returning a
 * view, so a list pointer is non-null once list() has returned it. Classic, high-score and star
 * runs happen on the window thread in short slices driven by a zero-interval timer, inside one
 * database transaction per run that endRun commits. A combination run uses a worker std::thread
 * with its own database connection. It hands batches to the window through arrived_ under
 * arrivedLock_ and a queued takeArrived call, and the destructor stops and joins it.
 */
#include "ui/generation/generation_pages.h"
#include "text/gbk_text.h"
#include "ui/generation/poetry_window.h"

#include "app/baby_profile.h"
#include "app/ini_file.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "db/database.h"
#include "lists/name_rows.h"
#include "tools/surname_origin.h"
#include "ui/lists/filter_buttons.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_list.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/tools/naming_windows.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

using generation::Mode;

// Button ids of the mode group.
enum ModeButton { Classic, HighScore, Star, Combination, Poetry, English, Nickname };

// The texts for one run: the status-bar text, the three progress-box lines, and how many attempts
// the run makes.
struct RunTexts {
    const char *status, *l63, *l64, *l66;
    int attempts;
};

// HighScore and Star have their own texts; every other mode, Classic included, gets the classic
// texts and 5000 attempts.
RunTexts runTexts(Mode mode) {
    switch (mode) {
    case Mode::HighScore:
        return {"正在生成高分名字，数据量较大，请稍候.....", "软件一次生成500个名字，可随时点停止",
                "高分模式自动筛选90分以上名字", "两字名或是限定了某个字都可能导致高分名很少或没有", 2000};
    case Mode::Star:
        return {"正在生成明星名字，数据量较大，请稍候......", "软件一次生成2000个名字，可随时点停止",
                "自动使用明星字库来取名", "", 2000};
    default:
        return {"正在生成经典名字，数据量较大，请稍候....", "软件一次生成5000个名字，可随时点停止",
                "经典模式下将采用常用字库取名", "生成名字后，可用超级筛选进行筛选", 5000};
    }
}

// The object name lets other code find the button with findChild, as generate() does with "按钮生成".
QPushButton *button(QWidget *parent, const char *name, const char *text) {
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

const QString kUsage = QStringLiteral("提示：双击名字可以看到详细解释  右键点击可以使用更多的功能");

} // namespace

// Each page index is tied to one list: 7 classic, 5 high score, 6 combination, 9 star. list() and
// generate() use the same numbers. With interval 0 the slice timer fires whenever the event loop
// is idle, so runSlice repeats between event handling.
GenerationPages::GenerationPages(MainWindow &window) : QObject(&window), window_(window) {
    window_.onPageBuild(0, [this] { buildModePage(); });
    window_.onPageBuild(5, [this] { buildResultPage(5, Mode::HighScore); });
    window_.onPageBuild(6, [this] { buildCombinationPage(); });
    window_.onPageBuild(7, [this] { buildResultPage(7, Mode::Classic); });
    window_.onPageBuild(9, [this] { buildResultPage(9, Mode::Star); });
    buildProgressBox();
    sliceTimer_ = new QTimer(this);
    sliceTimer_->setInterval(0);
    connect(sliceTimer_, &QTimer::timeout, this, &GenerationPages::runSlice);
    connect(window_.babyPage(), &BabyPage::surnameChangedBySave, this, &GenerationPages::clearLists);
}

// The worker captures this, so it must be joined before the members go away. workerStop_ makes its
// loop end at the next pair.
GenerationPages::~GenerationPages() {
    // Shutdown ends the combination run: it stops after the name in progress.
    workerStop_ = true;
    if (worker_.joinable())
        worker_.join();
    // A window-thread run still in progress has its transaction open; committing keeps the names
    // it already listed.
    if (inTransaction_ && window_.database())
        window_.database()->commit();
}

// The page layout is taken as a QVBoxLayout without a check. Radio ids follow the order of the
// buttons array, so that array must stay in the same order as the ModeButton enum (Classic = 0 …
// Nickname = 6).
void GenerationPages::buildModePage() {
    QWidget *page = window_.page(0);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *step1 = new QLabel(QStringLiteral("1、请先在【1宝宝信息设置】里设置宝宝的姓氏、性别与出生时间"), page);
    QFont f = step1->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    step1->setFont(f);
    layout->addWidget(step1);

    auto *group = new QGroupBox(QStringLiteral("2、选择相应的取名模式"), page);
    group->setObjectName(QStringLiteral("2、选择相应的取名模式"));
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    modes_ = new QButtonGroup(this);
    const struct {
        const char *name, *text, *hint;
    } buttons[] = {
        {"单选框经典模式", "经典模式", "从常用字库随机组合，一次生成5000个名字"},
        {"单选框高分模式", "高分模式", "只保留评分在90分以上的名字"},
        {"单选框未来之星", "明星字库", "从明星常用字中取名"},
        {"单选框组合模式", "组合模式", "用您指定的汉字两两组合"},
        {"单选框诗词模式", "诗词模式", "从古典诗词中取字"},
        {"单选框起英文名", "取英文名", "为宝宝挑选英文名"},
        {"单选框起小名", "起小名", "为宝宝起一个可爱的小名"},
    };
    // id is both the button-group id and the grid row of the radio and its hint.
    int id = 0;
    for (const auto &b : buttons) {
        auto *radio = new QRadioButton(QString::fromUtf8(b.text), group);
        radio->setObjectName(QString::fromUtf8(b.name));
        modes_->addButton(radio, id);
        auto *hint = hintLabel(QString::fromUtf8(b.hint), group);
        grid->addWidget(radio, id, 0);
        grid->addWidget(hint, id, 1);
        ++id;
    }
    grid->setColumnStretch(1, 1);
    // Classic starts checked, so checkedId() returns one of the seven ids from the start.
    modes_->button(Classic)->setChecked(true);
    layout->addWidget(group);

    // Name-quality options, applied to every attempt before a name is stored.
    auto *quality = new QGroupBox(QStringLiteral("读音与用字"), page);
    quality->setObjectName(QStringLiteral("分组框读音与用字"));
    auto *qGrid = new QGridLayout(quality);
    auto *toneLabel = new QLabel(QStringLiteral("只要这些平仄："), quality);
    tonePatterns_ = new QLineEdit(quality);
    tonePatterns_->setObjectName(QStringLiteral("编辑框平仄"));
    tonePatterns_->setPlaceholderText(QStringLiteral("例如：仄平平 平平仄（连姓在内，留空不限）"));
    // Only 平, 仄, spaces and ASCII or full-width commas are accepted, and an empty field is
    // allowed.
    tonePatterns_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[平仄 ，,]*")), tonePatterns_));
    toneLabel->setBuddy(tonePatterns_);
    noBadHomophones_ = new QCheckBox(QStringLiteral("排除谐音不雅的名字"), quality);
    noBadHomophones_->setObjectName(QStringLiteral("排除谐音不雅的名字"));
    commonCharsOnly_ = new QCheckBox(QStringLiteral("只用一二级常用字"), quality);
    commonCharsOnly_->setObjectName(QStringLiteral("只用一二级常用字"));
    // On by default: a run never shows a name that sounds like a bad word unless the user asks.
    qualityFilter_ = new QCheckBox(QStringLiteral("排除谐音不雅和不宜用字的名字"), quality);
    qualityFilter_->setObjectName(QStringLiteral("排除谐音不雅和不宜用字的名字"));
    qualityFilter_->setChecked(true);
    // clicked fires only on user clicks, not on setChecked. With no data folder nothing is saved.
    // Otherwise the existing settings file, or an empty one if it cannot be loaded, gets the
    // option, and a failed save shows a warning.
    connect(qualityFilter_, &QCheckBox::clicked, this, [this](bool on) {
        const auto folder = window_.startResult().dataFolder;
        if (folder.empty())
            return;
        const auto file = folder / app::kSettingsFile;
        app::IniFile ini = app::IniFile::load(file).value_or(app::IniFile());
        app::writeQualityFilter(ini, on);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!ini.save(file))
            QMessageBox::warning(&window_, QStringLiteral("提示"),
                                 QStringLiteral("无法写入设置文件：%1").arg(QString::fromStdString(file.string())));
    });
    qGrid->addWidget(toneLabel, 0, 0);
    qGrid->addWidget(tonePatterns_, 0, 1, 1, 2);
    qGrid->addWidget(qualityFilter_, 1, 0, 1, 3);
    qGrid->addWidget(noBadHomophones_, 2, 0, 1, 2);
    qGrid->addWidget(commonCharsOnly_, 2, 2);
    qGrid->setColumnStretch(2, 1);
    layout->addWidget(quality);

    // Names leaning to the other sex are left out unless the parents ask for them.
    anySexLean_ =
        new QCheckBox(QStringLiteral("保留性别倾向相反的名字（女孩也列偏男的名字，男孩也列偏女的名字）"), page);
    anySexLean_->setObjectName(QStringLiteral("保留性别倾向相反的名字"));
    {
        // The box starts from the saved naming options; if the settings file does not load, it
        // stays unchecked.
        const auto file = window_.startResult().dataFolder / app::kSettingsFile;
        if (const auto ini = app::IniFile::load(file))
            anySexLean_->setChecked(app::readNamingOptions(*ini, {}).anySexLean);
    }
    // Connected after the initial setChecked, so loading the saved value does not write it back.
    connect(anySexLean_, &QCheckBox::toggled, this, [this](bool on) {
        saveNamingOption(window_.startResult().dataFolder, [on](app::BabyProfile &p) { p.anySexLean = on; });
    });
    layout->addWidget(anySexLean_);

    auto *row = new QHBoxLayout();
    auto *go = button(page, "按钮生成", "3、生成名字");
    go->setDefault(true);
    QFont bf = go->font();
    bf.setPointSizeF(bf.pointSizeF() * 1.2);
    bf.setBold(true);
    go->setFont(bf);
    // Integer arithmetic: a hint height of 30 gives a minimum of 45.
    go->setMinimumHeight(go->sizeHint().height() * 3 / 2);
    row->addWidget(go);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch(1);
    connect(go, &QPushButton::clicked, this, &GenerationPages::generate);
}

// The mode chooses which member pointer receives the new view; any mode other than Classic or
// HighScore builds the star list.
void GenerationPages::buildResultPage(int pageIndex, Mode mode) {
    QWidget *page = window_.page(pageIndex);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    NameListView *list = nullptr;
    QPushButton *again = nullptr;
    auto *row = new QHBoxLayout();
    switch (mode) {
    case Mode::Classic:
        list = classic_ = new NameListView(QStringLiteral("超级列表框经典模式"), true, page);
        again = button(page, "按钮经典生成", "再次生成");
        break;
    case Mode::HighScore:
        list = highScore_ = new NameListView(QStringLiteral("超级列表框高分模式"), false, page);
        list->names()->setGridHeader(QStringLiteral("五格_天人地外总"));
        again = button(page, "按钮高分模式生成", "再次生成");
        break;
    default:
        list = star_ = new NameListView(QStringLiteral("超级列表框明星模式"), false, page);
        again = button(page, "按钮11", "再次生成");
        break;
    }
    // The mild notes (a given name that is a word, a rare character) stand beside each name.
    list->names()->setQualityColumns(mode != Mode::Classic);
    layout->addWidget(list, 1);
    row->addWidget(again);
    // The filter buttons follow "再次生成" under the classic, high-score and star lists.
    const char *filterNames[3][2] = {
        {"按钮超级筛选", "按钮超吉筛选"}, {"超级筛选_高分", "超吉筛选_高分"}, {"按钮10", nullptr}};
    // Row 0 is classic, 1 is high score and 2 is star. The star row has no second name, so the
    // star page gets no "超[吉]筛选" button.
    const auto &names = filterNames[mode == Mode::Classic ? 0 : mode == Mode::HighScore ? 1 : 2];
    auto *superFilter = button(page, names[0], "超级筛选");
    row->addWidget(superFilter);
    connectFilterButton(superFilter, window_, FilterKind::Super);
    if (names[1]) {
        auto *auspicious = button(page, names[1], "超[吉]筛选");
        row->addWidget(auspicious);
        connectFilterButton(auspicious, window_, FilterKind::Auspicious);
    }
    // High-score and star lists re-sort from the database on the sort button or on any header
    // click. Their export buttons also attach the list to NameActions, while the classic list is
    // attached here without export buttons.
    if (mode == Mode::HighScore || mode == Mode::Star) {
        auto *sort = button(page, mode == Mode::HighScore ? "按钮高分排序" : "按钮明星排序", "按评分排序");
        row->addWidget(sort);
        connect(sort, &QPushButton::clicked, this, [this, mode] { sortModeList(mode); });
        connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, mode] { sortModeList(mode); });
        addExportButtons(page, row, list);
    } else if (NameActions *actions = NameActions::of(window_)) {
        actions->attachList(list, NameActions::Source::MainWindow);
    }
    if (mode == Mode::Star) {
        auto *copy = button(page, "按钮1", "复制名字");
        row->addWidget(copy);
        connect(copy, &QPushButton::clicked, this, &GenerationPages::copyStarList);
        row->addSpacing(16);
        row->addWidget(new QLabel(QStringLiteral("名字已生成："), page));
        // These labels exist only once page 9 is built. runSlice touches them only for star runs,
        // and run() reaches list(Mode::Star) first, which builds the page.
        starDone_ = new QLabel(QStringLiteral("0"), page);
        starDone_->setObjectName(QStringLiteral("标签明星模式名字数"));
        row->addWidget(starDone_);
        row->addSpacing(8);
        row->addWidget(new QLabel(QStringLiteral("距名字完成还差："), page));
        starLeft_ = new QLabel(QStringLiteral("0"), page);
        starLeft_->setObjectName(QStringLiteral("标签明星模式名字数1"));
        row->addWidget(starLeft_);
    }
    row->addStretch();
    layout->addLayout(row);
    connect(again, &QPushButton::clicked, this, [this, mode] { runAgain(mode); });
}

// The side panel is capped at the width of the hint's first sentence plus 40 px, so the list takes
// the rest of the row.
void GenerationPages::buildCombinationPage() {
    QWidget *page = window_.page(6);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *body = new QHBoxLayout();
    combination_ = new NameListView(QStringLiteral("超级列表框组合模式"), false, page);
    combination_->names()->setQualityColumns(true);
    body->addWidget(combination_, 1);
    auto *side = new QVBoxLayout();
    auto *hint = new QGroupBox(QStringLiteral("组合模式"), page);
    auto *hintLayout = new QVBoxLayout(hint);
    auto *text = new QLabel(QStringLiteral("请输入要用于取名的汉字。格式随意，软件会智能提取汉字。"), hint);
    text->setWordWrap(true);
    hintLayout->addWidget(text);
    combinationInput_ = new QLineEdit(page);
    combinationInput_->setObjectName(QStringLiteral("编辑框组合模式字"));
    combinationInput_->setPlaceholderText(QStringLiteral("例如：伟 杰 浩 然"));
    hintLayout->addWidget(combinationInput_);
    combinationButton_ = button(page, "按钮组合模式生成", "生成名字");
    hintLayout->addWidget(combinationButton_);
    side->addWidget(hint);
    side->addStretch();
    auto *sideWidget = new QWidget(page);
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(
        sideWidget->fontMetrics().horizontalAdvance(QStringLiteral("请输入要用于取名的汉字。")) + 40);
    body->addWidget(sideWidget);
    layout->addLayout(body, 1);
    auto *row = new QHBoxLayout();
    auto *attributes = button(page, "按钮查看各名字五行属性", "查看各名字五行属性");
    row->addWidget(attributes);
    auto *superFilter = button(page, "按钮15", "超级筛选");
    row->addWidget(superFilter);
    connectFilterButton(superFilter, window_, FilterKind::Super);
    addExportButtons(page, row, combination_);
    row->addStretch();
    layout->addLayout(row);
    connect(attributes, &QPushButton::clicked, this, [this] {
        if (NameActions *a = NameActions::of(window_))
            a->openNameAttributes();
    });
    // Both the button and Enter start a run; startCombination ignores the request while one is
    // running.
    connect(combinationButton_, &QPushButton::clicked, this, &GenerationPages::startCombination);
    connect(combinationInput_, &QLineEdit::returnPressed, this, &GenerationPages::startCombination);
}

// Without NameActions neither the list nor the buttons are set up. The lambdas use actions as
// context, so the connections end when actions is destroyed.
void GenerationPages::addExportButtons(QWidget *page, QHBoxLayout *row, NameListView *list) {
    NameActions *actions = NameActions::of(window_);
    if (!actions)
        return;
    actions->attachList(list, NameActions::Source::MainWindow);
    auto *sheet = new QPushButton(QStringLiteral("导出名字(电子表格)"), page);
    sheet->setObjectName(QStringLiteral("导出名字(电子表格)"));
    auto *text = new QPushButton(QStringLiteral("导出名字(文本)"), page);
    text->setObjectName(QStringLiteral("导出名字(文本)"));
    row->addWidget(sheet);
    row->addWidget(text);
    connect(sheet, &QPushButton::clicked, actions, [actions, list] { actions->exportListCsv(list); });
    connect(text, &QPushButton::clicked, actions, [actions, list] { actions->exportListText(list); });
}

// The list is refilled with the rows stored for the current surname and mode in the order the
// database returns them, rather than sorting the rows in memory. A surname that does not convert
// to GBK becomes an empty string.
void GenerationPages::sortModeList(Mode mode) {
    NameListView *view = list(mode);
    db::Database *db = window_.database();
    if (!view || !db)
        return;
    const auto surname = toGbk(NameActions::of(window_) ? NameActions::of(window_)->currentSurname() : QString());
    // Sorted by the index, read a page at a time as the list shows them.
    view->names()->showStored(db, {surname.value_or(std::string()), generation::modeText(mode), {}, {}});
    view->scrollToTop();
}

// The box is a child of the main window and stays hidden until a run starts. Its bar shows
// activity only, not progress.
void GenerationPages::buildProgressBox() {
    progress_ = new QGroupBox(&window_);
    progress_->setObjectName(QStringLiteral("分组框19"));
    auto *grid = new QGridLayout(progress_);
    grid->addWidget(new QLabel(QStringLiteral("正在生成名字,请等待……"), progress_), 0, 0);
    busyBar_ = new QProgressBar(progress_);
    busyBar_->setObjectName(QStringLiteral("进度条100"));
    busyBar_->setRange(0, 100);
    busyBar_->setTextVisible(false);
    grid->addWidget(busyBar_, 0, 1);
    auto *stopButton = button(progress_, "点击停止", "点击停止");
    grid->addWidget(stopButton, 0, 2);
    label63_ = new QLabel(progress_);
    label63_->setObjectName(QStringLiteral("标签63"));
    label64_ = new QLabel(progress_);
    label64_->setObjectName(QStringLiteral("标签64"));
    label66_ = new QLabel(progress_);
    label66_->setObjectName(QStringLiteral("标签66"));
    grid->addWidget(label63_, 1, 0, 1, 3);
    grid->addWidget(label64_, 2, 0, 1, 3);
    grid->addWidget(label66_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    progress_->hide();
    busyTimer_ = new QTimer(this);
    busyTimer_->setObjectName(QStringLiteral("等待时钟123"));
    busyTimer_->setInterval(30);
    // Every 30 ms the value grows by one and wraps from 99 back to 1, so the bar cycles through
    // 1..98 in about 2.9 s.
    connect(busyTimer_, &QTimer::timeout, this, [this] {
        const int v = busyBar_->value() + 1;
        busyBar_->setValue(v > 98 ? 1 : v);
    });
    // stop() only clears running_. The next runSlice skips its loop and calls endRun, which
    // commits and hides the box.
    connect(stopButton, &QPushButton::clicked, this, &GenerationPages::stop);
}

// English and Nickname have no generation mode and map to None.
Mode GenerationPages::currentMode() const {
    switch (modes_->checkedId()) {
    case Classic:
        return Mode::Classic;
    case HighScore:
        return Mode::HighScore;
    case Star:
        return Mode::Star;
    case Combination:
        return Mode::Combination;
    case Poetry:
        return Mode::Poetry;
    default:
        return Mode::None;
    }
}

// Though const, this builds the page behind a list when it is not built yet. Poetry and None have
// no list and return nullptr.
NameListView *GenerationPages::list(Mode mode) const {
    switch (mode) {
    case Mode::Classic:
        window_.ensurePage(7);
        return classic_;
    case Mode::HighScore:
        window_.ensurePage(5);
        return highScore_;
    case Mode::Star:
        window_.ensurePage(9);
        return star_;
    case Mode::Combination:
        window_.ensurePage(6);
        return combination_;
    default:
        return nullptr;
    }
}

// The poetry window is created on first use and reused afterwards.
PoetryWindow *GenerationPages::poetryWindow() {
    if (!poetry_)
        poetry_ = new PoetryWindow(window_);
    return poetry_;
}

void GenerationPages::clearLists() {
    for (NameListView *l : {classic_, highScore_, star_, combination_})
        if (l) // a page never built has no list yet
            l->names()->clear();
}

// English and Nickname open their windows even without a surname. Every other mode needs one.
// Combination and Poetry only show their page or window. The other modes start a run only when
// their list is empty, so pressing the button again just shows the names already made, and a star
// run also needs a sex chosen.
void GenerationPages::generate() {
    const app::BabyProfile p = window_.babyPage()->profile();
    const int id = modes_->checkedId();
    auto *go = window_.findChild<QPushButton *>(QStringLiteral("按钮生成"));
    if (id == HighScore && p.nameLength == app::nameLengthText(2))
        QMessageBox::information(
            go, QStringLiteral("提示：两字名评分一般较低"),
            QStringLiteral("两字名由于外格固定为２，而２不是大吉数理，所以两字名分数一般较低！\r\n"
                           "此时高分模式只生成80分以上的名字，所以在高分模式下两字名可能很少或没有。\r\n"
                           "如果较少或没有名字，可切换到【经典模式】或是【明星字库】模式"));
    if (id == HighScore && p.fixedOn)
        QMessageBox::information(go, QStringLiteral("提示：此时高分名字只挑选80分以上名字"),
                                 QStringLiteral("当固定名字中某个字时，有可能导致没有高分名字！"));
    // The surname-origin lookup runs on each press, before the mode is checked.
    if (db::Database *db = window_.database())
        tools::lookupSurnameOrigin(*db, p.surname);
    if (id == English || id == Nickname) {
        openNamingWindow(id == English);
        return;
    }
    // A surname that is empty or only spaces sends the user to page 1 with the surname box
    // focused.
    const bool hasSurname = !text::withoutSpaces(p.surname).empty();
    if (!hasSurname) {
        window_.showPage(1);
        if (auto *box = window_.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏")))
            box->setFocus();
        return;
    }
    const Mode mode = currentMode();
    if (mode == Mode::Combination) {
        window_.showPage(6);
        return;
    }
    if (mode == Mode::Poetry) {
        PoetryWindow *w = poetryWindow();
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    const RunTexts t = runTexts(mode);
    window_.setStatusText(1, QString::fromUtf8(t.status));
    window_.showPage(mode == Mode::Classic ? 7 : mode == Mode::HighScore ? 5 : 9);
    if (list(mode)->names()->rowCount() == 0 && (mode != Mode::Star || sexChosen()))
        run(mode);
}

// An existing tool window is reused. A new one re-shows the main window when it emits closed. The
// English window gets the surname converted from GBK and the sex; the nickname window gets the GBK
// surname as is.
void GenerationPages::openNamingWindow(bool english) {
    const app::BabyProfile p = window_.babyPage()->profile();
    QWidget *w = english ? static_cast<QWidget *>(window_.findChild<EnglishNameWindow *>())
                         : static_cast<QWidget *>(window_.findChild<NicknameWindow *>());
    if (!w) {
        if (english) {
            auto *e = new EnglishNameWindow(fromGbk(text::withoutSpaces(p.surname)), p.male, &window_);
            connect(e, &EnglishNameWindow::closed, &window_, &QWidget::show);
            w = e;
        } else {
            auto *n = new NicknameWindow(text::withoutSpaces(p.surname), &window_);
            connect(n, &NicknameWindow::closed, &window_, &QWidget::show);
            w = n;
        }
    }
    w->show();
    w->raise();
    w->activateWindow();
    window_.hide(); // the tool window stands in for the main window until it closes
}

// True when either sex radio button exists and is checked.
bool GenerationPages::sexChosen() const {
    for (const char *name : {"单选框男", "单选框女"})
        if (auto *b = window_.findChild<QRadioButton *>(QString::fromUtf8(name)); b && b->isChecked())
            return true;
    return false;
}

void GenerationPages::runAgain(Mode mode) {
    // A star run picks its pool by sex, so it needs one of the sex buttons on.
    if (mode == Mode::Star && !sexChosen())
        return;
    // The page's own mode runs, and page 0 shows it as the chosen one.
    const ModeButton id = mode == Mode::Classic ? Classic : mode == Mode::HighScore ? HighScore : Star;
    // While a run is going the chosen mode stays as it is, and run() only shows its busy message.
    if (!running_)
        modes_->button(id)->setChecked(true);
    run(mode);
}

// The sizes of the name, the sex, the star flag and the elders' names are read once here and stay
// fixed for the run. The other profile fields are read again by attemptOptions on each attempt.
void GenerationPages::run(Mode mode) {
    list(mode)->names()->clear();
    if (running_) {
        QMessageBox::information(&window_, QStringLiteral("提示"), QStringLiteral("名字生成中……"));
        return;
    }
    const app::BabyProfile p = window_.babyPage()->profile();
    const RunTexts t = runTexts(mode);
    shape_ = {p.nameLength, p.male, mode == Mode::Star};
    {
        db::Database *db = window_.database();
        elders_ = profile::parseElders(p.elders, db ? tools::listedSurnames(*db) : std::vector<std::string>{});
    }
    runMode_ = mode;
    // count_ counts attempts, not names: an attempt that yields no name still counts, so a classic
    // run makes 5000 attempts and may list fewer names.
    count_ = t.attempts;
    done_ = 0;
    unpaired_ = 0;
    label63_->setText(QString::fromUtf8(t.l63));
    label64_->setText(QString::fromUtf8(t.l64));
    label66_->setText(QString::fromUtf8(t.l66));
    busyBar_->setValue(1);
    progress_->show();
    busyTimer_->start();
    running_ = true;
    if (db::Database *db = window_.database())
        inTransaction_ = db->begin(); // one transaction per run: a stopped run keeps what it showed
    sliceTimer_->start();
}

// Called once per attempt, so changes to the profile or the quality boxes during a run apply to
// later attempts. Modes other than the three list modes become None.
generation::AttemptOptions GenerationPages::attemptOptions() const {
    const app::BabyProfile p = window_.babyPage()->profile();
    generation::AttemptOptions o;
    const Mode m = runMode_;
    o.mode = (m == Mode::Classic || m == Mode::HighScore || m == Mode::Star) ? m : Mode::None;
    o.surname = p.surname;
    o.fixedOn = p.fixedOn;
    o.fixedPosition = p.fixedPosition;
    o.fixedCharacter = p.fixedCharacter;
    o.elements = p.elements;
    o.quality = qualityOptions();
    // False until the mode page has built the box.
    o.anySexLean = anySexLean_ && anySexLean_->isChecked();
    o.anyPairing = !p.smoothPairsOnly;
    o.elders = elders_;
    return o;
}

// Before the mode page is built, the defaults are returned. Patterns are split on spaces and
// commas, so "仄平平, 平平仄" gives two patterns. A pattern that does not convert to GBK is dropped.
quality::QualityOptions GenerationPages::qualityOptions() const {
    quality::QualityOptions q;
    if (!tonePatterns_)
        return q;
    q.noFaults = qualityFilter_->isChecked();
    static const QRegularExpression separators(QStringLiteral("[ ，,]+"));
    for (const QString &p : tonePatterns_->text().split(separators, Qt::SkipEmptyParts))
        if (const auto gbk = toGbk(p))
            q.tonePatterns.push_back(*gbk);
    q.noBadHomophones = noBadHomophones_->isChecked();
    q.commonCharsOnly = commonCharsOnly_->isChecked();
    return q;
}

// Each slice runs attempts for up to 12 ms. New names are collected per list and appended once at
// the end, so each view updates once per slice.
void GenerationPages::runSlice() {
    // A slice runs attempts for a few milliseconds, then lets the window handle its events.
    QElapsedTimer clock;
    clock.start();
    std::vector<generation::NameCandidate> shown[3];
    const Mode listModes[3] = {Mode::Classic, Mode::HighScore, Mode::Star};
    db::Database *db = window_.database();
    std::optional<std::string> error;
    bool storeFailed = false;
    while (running_ && done_ < count_ && clock.elapsed() < 12) {
        ++done_;
        const generation::AttemptOptions o = attemptOptions();
        auto r = generation::generateAttempt(shape_, o, app::randomEngine());
        // A settings error ends the run at once; the attempts made so far stay counted.
        if (r.settingsError) {
            error = r.settingsError;
            break;
        }
        unpaired_ += r.pairingSkipped;
        if (!r.candidate)
            continue;
        // Only a false result with a failed statement stops the run. A false result without one
        // still lets the name be listed.
        if (db && !generation::scoreAndStore(*db, *r.candidate) && db->lastStatementFailed()) {
            storeFailed = true;
            break;
        }
        // Index 0, 1 and 2 match listModes below.
        if (o.mode != Mode::None)
            shown[o.mode == Mode::Classic ? 0 : o.mode == Mode::HighScore ? 1 : 2].push_back(std::move(*r.candidate));
    }
    for (int i = 0; i < 3; ++i)
        if (!shown[i].empty()) {
            NameListView *view = list(listModes[i]);
            view->names()->append(shown[i]);
            view->scrollToBottom();
        }
    // After 500 of 2000 attempts the labels read 500 and 1500.
    if (runMode_ == Mode::Star) {
        starDone_->setText(QString::number(done_));
        starLeft_->setText(QString::number(count_ - done_));
    }
    // The run ends and is committed before the message box opens, so no further slices run under
    // the dialog.
    if (error) {
        endRun();
        QMessageBox::warning(&window_, QStringLiteral("提示"), fromGbk(*error));
        return;
    }
    // The names listed so far were stored (in the run's transaction, committed by endRun); the
    // one that failed is not listed.
    if (storeFailed || !running_ || done_ >= count_)
        endRun(storeFailed);
}

void GenerationPages::stop() {
    running_ = false;
}

// A failed commit is reported the same way as a failed store. runFinished is emitted before the
// warning box opens.
void GenerationPages::endRun(bool storeFailed) {
    sliceTimer_->stop();
    running_ = false;
    if (inTransaction_ && window_.database() && !window_.database()->commit())
        storeFailed = true;
    inTransaction_ = false;
    busyTimer_->stop();
    progress_->hide();
    // The skipped count of unpaired names is shown only when it is above zero; otherwise the
    // status text is cleared.
    window_.setStatusText(1, unpaired_ > 0 ? QStringLiteral("因搭配生硬略过 %1 个名字").arg(unpaired_) : QString());
    emit runFinished();
    if (storeFailed)
        QMessageBox::warning(&window_, QStringLiteral("特别提示"),
                             QStringLiteral("名字未能存入数据库（数据库无法写入或正被其他程序使用），生成已停止。"));
}

// The character limit for a combination run, used by refuseTooManyCharacters.
constexpr size_t kMaxCombinationCharacters = 1000;

bool refuseTooManyCharacters(QWidget *parent, const QString &mode, size_t count) {
    // n characters make n x n names; past 1,000 characters (a million names) the run is refused.
    if (count <= kMaxCombinationCharacters)
        return false;
    // With 1200 characters the warning names the 1000-character limit, the million-name total and
    // the count of 1200.
    QMessageBox::warning(parent, QStringLiteral("特别提示"),
                         QStringLiteral("%1最多使用 %2 个汉字（%3 个名字），现在有 %4 个。")
                             .arg(mode)
                             .arg(kMaxCombinationCharacters)
                             .arg(kMaxCombinationCharacters * kMaxCombinationCharacters)
                             .arg(count));
    return true;
}

// The order matters here. A finished thread must be joined before worker_ is assigned again,
// because assigning to a joinable std::thread terminates the program. Rows left from the last run
// are also dropped before the list is cleared.
void GenerationPages::startCombination() {
    if (combinationRunning())
        return;
    if (worker_.joinable())
        worker_.join();
    {
        std::lock_guard hold(arrivedLock_);
        arrived_.clear(); // the last run's rows not yet taken
    }
    combination_->names()->clear();
    // Text that does not convert to GBK has already been reported by toGbkOrWarn, so the function
    // just returns.
    const auto input = toGbkOrWarn(combinationInput_->text(), &window_, combinationInput_);
    if (!input)
        return;
    const app::BabyProfile baby = window_.babyPage()->profile();
    const std::string surname = baby.surname;
    db::Database *mainDb = window_.database();
    auto elders =
        profile::parseElders(baby.elders, mainDb ? tools::listedSurnames(*mainDb) : std::vector<std::string>{});
    auto characters = generation::combinationCharacters(*input);
    if (refuseTooManyCharacters(&window_, QStringLiteral("组合模式"), characters.size())) {
        combinationInput_->setFocus();
        return;
    }
    // The button stays disabled until the worker's last queued call enables it again.
    combinationButton_->setEnabled(false);
    workerStop_ = false;
    workerDone_ = false;
    // The worker gets copies of everything it needs. The only things it shares with the window are
    // this, workerStop_, arrived_ and its lock, and handOverQueued_.
    const auto file = window_.startResult().databaseFile;
    const bool filter = qualityFilter_->isChecked();
    const bool anyPairing = !baby.smoothPairsOnly;
    worker_ = std::thread(
        [this, characters = std::move(characters), surname, file, filter, anyPairing, elders = std::move(elders)] {
            // The worker holds app::programLock() for the whole run.
            std::lock_guard lock(app::programLock());
            auto db = db::Database::open(file);
            if (db) {
                // A 10-minute busy timeout (600,000 ms).
                db->setBusyTimeout(10 * 60 * 1000);
                db->tuneForBulkWork();
            }
            std::vector<generation::NameCandidate> batch;
            bool storeFailed = !db;
            // Stores the batch, then passes it to the window. A failed begin, store or commit
            // rolls back and sets storeFailed, after which later batches are no longer stored but
            // are still shown.
            auto hand = [&] {
                // Stored a batch at a time in a short transaction: the window thread's own runs
                // never wait long for the file.
                if (db && !batch.empty() && !storeFailed) {
                    if (!db->begin() || !generation::storeNew(*db, batch) || !db->commit()) {
                        db->rollback();
                        storeFailed = true;
                    }
                }
                // Batches coalesce while the window is busy: it takes all that arrived in one insert.
                bool queue = false;
                {
                    std::lock_guard hold(arrivedLock_);
                    arrived_.insert(arrived_.end(), std::make_move_iterator(batch.begin()),
                                    std::make_move_iterator(batch.end()));
                    // std::exchange returns the old flag, so only the first batch after a
                    // takeArrived queues a new call; later batches join the pending one.
                    queue = !std::exchange(handOverQueued_, true);
                }
                if (queue)
                    QMetaObject::invokeMethod(
                        this, [this] { takeArrived(); }, Qt::QueuedConnection);
                batch.clear();
            };
            const std::string s = text::withoutSpaces(surname);
            size_t unpaired = 0;
            // Pairs are scored and stored as they are made, never held all at once.
            for (size_t i = 0; i < characters.size() * characters.size() && !workerStop_; ++i) {
                const std::string given = characters[i / characters.size()] + characters[i % characters.size()];
                // The parents chose these characters themselves: only the elders' names are avoided.
                if (!generation::passesProfileOptions(given, true, true, elders))
                    continue;
                const std::string name = s + given;
                if (filter && quality::hasFault(name, s))
                    continue;
                if (!anyPairing && !quality::pairsWell(given)) {
                    ++unpaired;
                    continue;
                }
                batch.push_back(generation::scoreName(name, surname, Mode::Combination));
                // Batches are handed over every 1000 names.
                if (batch.size() >= 1000)
                    hand();
            }
            // The last hand-over flushes the remainder; if it is empty, it still queues a
            // takeArrived when none is pending.
            hand();
            if (storeFailed)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        QMessageBox::warning(
                            &window_, QStringLiteral("特别提示"),
                            QStringLiteral("部分名字未能存入数据库（数据库无法写入或正被其他程序使用）。"));
                    },
                    Qt::QueuedConnection);
            // workerDone_ is set before the final queued call, which re-enables the button and
            // reports the skipped pairs.
            workerDone_ = true;
            QMetaObject::invokeMethod(
                this,
                [this, unpaired] {
                    combinationButton_->setEnabled(true);
                    window_.setStatusText(
                        1, unpaired > 0 ? QStringLiteral("组合完成，因搭配生硬略过 %1 个名字").arg(unpaired) : QString());
                    emit combinationFinished();
                },
                Qt::QueuedConnection);
        });
}

// The rows are swapped out and the flag cleared under the lock, so a batch arriving after this
// queues a fresh call. The append runs outside the lock so the worker is not held up while the
// view updates.
void GenerationPages::takeArrived() {
    std::vector<generation::NameCandidate> rows;
    {
        std::lock_guard hold(arrivedLock_);
        rows.swap(arrived_);
        handOverQueued_ = false;
    }
    combination_->names()->appendScored(rows);
}

// Each row becomes columns 1 and 3 up to columns − 1, each preceded by two spaces. The last column
// position adds only the two spaces, and the row ends with CRLF. With 8 columns that is columns 1,
// 3, 4, 5, 6 and 7.
void GenerationPages::copyStarList() {
    const NameListModel *m = star_->names();
    QString text;
    const int columns = std::min(m->columnCount(), 8); // the name's own columns, not the notes
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int k = 1; k <= columns; ++k) {
            if (k == 2)
                continue;
            text +=
                QStringLiteral("  ") + (k < columns ? m->data(m->index(r, k), Qt::DisplayRole).toString() : QString());
        }
        text += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

} // namespace divuza::ui
