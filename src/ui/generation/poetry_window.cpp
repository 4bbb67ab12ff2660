/*
 * Lets the user pick characters from poems by dynasty, poet and title, then scores names built
 * from them, on two tabs. On the first tab, showPoets, showTitles and showPoem fill the lists and
 * the tick boxes. confirmTicked appends the ticked characters to the collection box and records
 * each one's poem and line in ticked_. generate then pairs every collected character with every
 * other on worker_, which passes scored batches to the window thread through arrivedRows_ and
 * arrivedSources_ under pendingMutex_; showArrived drains them and finishGeneration joins and
 * restores the buttons. The second tab runs verseWorker_ and posts its rows back with one queued
 * call. The destructor stops and joins both threads.
 */
#include "ui/generation/poetry_window.h"

#include "app/program_state.h"
#include "db/database.h"
#include "generation/engine.h"
#include "numerology/characters.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"
#include "text/gbk_text.h"
#include "tools/poem_query.h"
#include "tools/surname_origin.h"
#include "ui/generation/generation_pages.h"
#include "ui/lists/filter_buttons.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_list.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace divuza::ui {
namespace {

// Button id i shows entry i, and the clicked id indexes this array again to pass the dynasty text
// to showPoets, so the order and the count of 15 must match the loop in buildPoemTab.
const char *const kDynasties[] = {"全部", "先秦", "汉", "魏晋", "南北朝", "隋",     "唐",  "宋",
                                  "元",   "辽",   "金", "明",   "清",     "现当代", "不详"};
const QString kTitle = QStringLiteral("诗词模式");
// Restored as the button text by finishGeneration after "正在生成..." was shown.
const QString kGenerate = QStringLiteral("7、生成名字");

// Every button here gets an object name equal to the given text or key, and autoDefault is turned
// off.
QPushButton *button(QWidget *parent, const QString &name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A read-only two-column table, "序号" and `heading`, with one whole row selectable at a time; the
// number column is sized for four digits plus 12 pixels.
QTableWidget *numberedList(QWidget *parent, const QString &name, const QString &heading) {
    auto *t = new QTableWidget(0, 2, parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({QStringLiteral("序号"), heading});
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setColumnWidth(0, t->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

// Dropping to zero rows first discards the previous items; rows are numbered from 1, so {"李白",
// "杜甫"} (in GBK) becomes "1 李白" and "2 杜甫".
void fillNumbered(QTableWidget *t, const std::vector<std::string> &gbkItems) {
    t->setRowCount(0);
    t->setRowCount(static_cast<int>(gbkItems.size()));
    for (int i = 0; i < static_cast<int>(gbkItems.size()); ++i) {
        auto *n = new QTableWidgetItem(QString::number(i + 1));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 0, n);
        t->setItem(i, 1, new QTableWidgetItem(fromGbk(gbkItems[static_cast<size_t>(i)])));
    }
}

// Red text marks a chosen box; an empty style sheet returns it to the default look.
void paintBox(QCheckBox *b, bool red) {
    b->setStyleSheet(red ? QStringLiteral("color: #ff0000;") : QString());
}

// The verse line with the two characters of a name in red.
QString markedLine(const generation::VerseName &n) {
    // pieces are whole characters, not bytes, so n.first and n.second are character positions: for
    // "春眠不觉晓" with first 0 and second 2, "春" and "不" are drawn red and bold. Each piece is
    // HTML-escaped before it is wrapped.
    const auto pieces = numerology::splitCharacters(n.line);
    QString html;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const QString c = fromGbk(pieces[k]).toHtmlEscaped();
        html += (k == n.first || k == n.second)
                    ? QStringLiteral("<span style=\"color:#ff0000;\"><b>") + c + QStringLiteral("</b></span>")
                    : c;
    }
    return html;
}

} // namespace

// Qt::Window gives the widget its own frame while the main window still owns it; the Tang poets
// are loaded at once so the list is not empty on first show.
PoetryWindow::PoetryWindow(MainWindow &window) : QWidget(&window, Qt::Window), window_(window) {
    setObjectName(kTitle);
    setWindowTitle(kTitle);
    resize(1240, 760);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPoemTab(), QStringLiteral("诗词选字"));
    tabs_->addTab(buildVerseTab(), QStringLiteral("诗句取名"));
    layout->addWidget(tabs_);
    showPoets(QStringLiteral("唐"));
}

// stopGeneration also wakes a worker waiting for the window to catch up, and verseStop_ skips the
// verse stores not yet done; both threads are joined so neither runs on after this object is gone.
PoetryWindow::~PoetryWindow() {
    // The generation stops after the batch in progress.
    stopGeneration();
    verseStop_ = true;
    if (worker_.joinable())
        worker_.join();
    if (verseWorker_.joinable())
        verseWorker_.join();
}

QWidget *PoetryWindow::buildPoemTab() {
    auto *page = new QWidget(this);
    auto *body = new QHBoxLayout(page);
    body->setSpacing(10);

    // Left: dynasty, poet, poem.
    auto *left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("1、选朝代"), page));
    auto *dynastyGroup = new QGroupBox(page);
    dynastyGroup->setObjectName(QStringLiteral("分组框2"));
    // eventFilter hides the tick boxes on a mouse press here; it recognises this group by the
    // object name "分组框2", so the two must stay the same.
    dynastyGroup->installEventFilter(this);
    auto *dynastyGrid = new QGridLayout(dynastyGroup);
    dynastyGrid->setSpacing(4);
    dynasties_ = new QButtonGroup(this);
    // Five rows of three: id i sits at row i / 3, column i % 3, and id 0 is the "全部" button.
    for (int i = 0; i < 15; ++i) {
        const QString text = i == 0 ? QStringLiteral("0、全部")
                                    : QString::number(i) + QStringLiteral(".") + QString::fromUtf8(kDynasties[i]);
        auto *b = button(dynastyGroup, text, text);
        dynasties_->addButton(b, i);
        dynastyGrid->addWidget(b, i / 3, i % 3);
    }
    // The previous poem's tick boxes are hidden, and showPoets also empties the title list.
    connect(dynasties_, &QButtonGroup::idClicked, this, [this](int id) {
        tickGroup_->hide();
        showPoets(QString::fromUtf8(kDynasties[id]));
    });
    left->addWidget(dynastyGroup);
    left->addWidget(new QLabel(QStringLiteral("2、选择一位诗人"), page));
    poets_ = numberedList(page, QStringLiteral("超级列表框诗人"), QStringLiteral("诗人"));
    left->addWidget(poets_, 1);
    left->addWidget(new QLabel(QStringLiteral("3、选择一首诗词"), page));
    titles_ = numberedList(page, QStringLiteral("超级列表框诗词标题"), QStringLiteral("诗词标题"));
    left->addWidget(titles_, 1);
    auto *leftWidget = new QWidget(page);
    leftWidget->setLayout(left);
    // As wide as the dynasty buttons need in the current look, never wider: the right side takes the rest.
    leftWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    body->addWidget(leftWidget);
    // The row is -1 when the table is emptied, and a row may lack a name item, so both are checked
    // before the titles are looked up.
    connect(poets_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && poets_->item(row, 1))
            showTitles(poets_->item(row, 1)->text());
    });
    connect(titles_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The poet comes from the poet list's current row; with none, an empty name reaches
        // showPoem.
        const int poetRow = poets_->currentRow();
        if (row >= 0 && titles_->item(row, 1))
            showPoem(poetRow >= 0 && poets_->item(poetRow, 1) ? poets_->item(poetRow, 1)->text() : QString(),
                     titles_->item(row, 1)->text());
    });

    // Clicking the poem shown again brings back its boxes, which the focus on the list put away.
    connect(titles_, &QTableWidget::cellClicked, this, [this] {
        // Clicking the title already current changes no cell, so showPoem does not run again;
        // non-empty boxes_ means a poem is still loaded and its boxes are only hidden.
        if (!boxes_.empty())
            tickGroup_->show();
    });

    // Right: the tick boxes, the collection, the run and its list.
    auto *right = new QVBoxLayout();
    tickGroup_ = new QGroupBox(QStringLiteral("4、请选择下面诗词中的单字"), page);
    tickGroup_->setObjectName(QStringLiteral("分组框3"));
    auto *tickLayout = new QVBoxLayout(tickGroup_);
    poemHeading_ = new QLabel(tickGroup_);
    tickLayout->addWidget(poemHeading_);
    auto *scroll = new QScrollArea(tickGroup_);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight((fontMetrics().height() + 10) * 8); // eight verse lines without scrolling
    tickGrid_ = new QWidget(scroll);
    tickLayout_ = new QGridLayout(tickGrid_);
    tickLayout_->setHorizontalSpacing(6);
    tickLayout_->setVerticalSpacing(4);
    tickLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(tickGrid_);
    tickLayout->addWidget(scroll, 1);
    auto *tickButtons = new QHBoxLayout();
    auto *all = button(tickGroup_, QStringLiteral("全选"), QStringLiteral("全选"));
    auto *none = button(tickGroup_, QStringLiteral("全不选"), QStringLiteral("全不选"));
    auto *confirm = button(tickGroup_, QStringLiteral("5、确认选中"), QStringLiteral("5、确认选中"));
    tickButtons->addWidget(all);
    tickButtons->addWidget(none);
    tickButtons->addStretch();
    tickButtons->addWidget(confirm);
    tickLayout->addLayout(tickButtons);
    // Stays hidden until showPoem has built boxes for a poem.
    tickGroup_->hide();
    right->addWidget(tickGroup_, 5);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(confirm, &QPushButton::clicked, this, &PoetryWindow::confirmTicked);

    auto *collectionRow = new QHBoxLayout();
    collectionRow->addWidget(new QLabel(QStringLiteral("已选汉字："), page));
    collection_ = new QLineEdit(page);
    collection_->setObjectName(QStringLiteral("编辑框诗内容"));
    collectionRow->addWidget(collection_, 1);
    auto *clear = button(page, QStringLiteral("清空已选汉字"), QStringLiteral("清空已选汉字"));
    collectionRow->addWidget(clear);
    right->addLayout(collectionRow);
    // The text and ticked_ are emptied together, because generate matches the collected characters
    // against ticked_ for their sources.
    connect(clear, &QPushButton::clicked, this, [this] {
        collection_->clear();
        ticked_.clear();
    });
    auto *step6 = new QLabel(QStringLiteral("6、查看下面已选汉字是否已选择好，选择好后进行第7步，生成名字"), page);
    step6->setWordWrap(true);
    right->addWidget(step6);

    auto *runRow = new QHBoxLayout();
    generate_ = button(page, QStringLiteral("按钮_诗词模式生成"), kGenerate);
    stop_ = button(page, QStringLiteral("停止"), QStringLiteral("停止"));
    // Enabled only while a run is going.
    stop_->setEnabled(false);
    stop_->setToolTip(QStringLiteral("生成到当前这一批为止，已生成的名字保留"));
    connect(stop_, &QPushButton::clicked, this, &PoetryWindow::stopGeneration);
    superFilter_ = button(page, QStringLiteral("按钮5"), QStringLiteral("超级筛选"));
    // Filters the stored names, so it opens once this window has made some.
    superFilter_->setEnabled(false);
    superFilter_->setToolTip(QStringLiteral("生成名字后可以筛选"));
    connectFilterButton(superFilter_, window_, FilterKind::Super);
    auto *sheet = button(page, QStringLiteral("导出(电子表格)"), QStringLiteral("导出(电子表格)"));
    auto *textFile = button(page, QStringLiteral("导出(文本文件)"), QStringLiteral("导出(文本文件)"));
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("进度条1"));
    // A range of 0 to 1 at value 0 with no format shows an empty bar until generate sets the range
    // to the number of pairs.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QString()); // "names made / total" once a run starts
    for (QWidget *w : std::initializer_list<QWidget *>{generate_, stop_, superFilter_, sheet, textFile})
        runRow->addWidget(w);
    runRow->addWidget(progress_, 1);
    right->addLayout(runRow);
    connect(generate_, &QPushButton::clicked, this, &PoetryWindow::generate);

    results_ = new NameListView(QStringLiteral("超级列表框3"), false, page);
    results_->names()->setSourceColumn(true);
    results_->names()->setQualityColumns(true);
    {
        const int unit = fontMetrics().horizontalAdvance(QStringLiteral("汉"));
        // Widths in multiples of the width of "汉", one for each of the eight columns.
        const int widths[] = {3, 5, 9, 6, 6, 6, 8, 3}; // narrower than the main lists: "出处" needs the room
        for (int c = 0; c < 8; ++c)
            results_->setColumnWidth(c, widths[c] * unit);
        // "序号" holds up to a million: seven digits and the cell's padding.
        results_->setColumnWidth(
            0, std::max(widths[0] * unit, fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16));
    }
    right->addWidget(results_, 4);
    // Names are read from column 1 and "出处" from column 8 of the selected row.
    attachNameMenu(results_, 1, 8);
    NameActions *actions = NameActions::of(window_);
    // NameActions::of can return null; the export buttons then do nothing.
    connect(sheet, &QPushButton::clicked, this, [this, actions] {
        if (actions)
            actions->exportListCsv(results_);
    });
    connect(textFile, &QPushButton::clicked, this, [this, actions] {
        if (actions)
            actions->exportListText(results_);
    });

    auto *note = hintLabel(
        QStringLiteral("软件根据所选汉字，连续组合出各种可能的名字，如果选择汉字较多，将生成很久，请知晓。\n"
                       "说明：\n    1、诗词模式是将所有选中汉字组合成不同名字，所以选取汉字较多时将花费很长时间。\n"
                       "    2、可将不同诗人的诗词加入选择后再生成名字。"),
        page, true);
    right->addWidget(note);
    body->addLayout(right, 1);

    // Leaving the tick boxes for the run, the lists or the exports puts them away.
    for (QWidget *w : std::initializer_list<QWidget *>{generate_, sheet, textFile, results_, poets_, titles_})
        w->installEventFilter(this);
    return page;
}

QWidget *PoetryWindow::buildVerseTab() {
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *intro = new QLabel(QStringLiteral("从一句诗中按先后取两个字作名，每个名字都注明出处。"), page);
    layout->addWidget(intro);
    auto *row = new QHBoxLayout();
    row->setSpacing(10);
    row->addWidget(new QLabel(QStringLiteral("诗集："), page));
    verseCollection_ = new QComboBox(page);
    verseCollection_->setObjectName(QStringLiteral("组合框诗集"));
    verseCollection_->addItems({QStringLiteral("全部"), QStringLiteral("诗经"), QStringLiteral("楚辞"),
                                QStringLiteral("唐诗"), QStringLiteral("宋词")});
    row->addWidget(verseCollection_);
    verseMale_ = new QRadioButton(QStringLiteral("男"), page);
    verseMale_->setObjectName(QStringLiteral("单选框诗句男"));
    verseFemale_ = new QRadioButton(QStringLiteral("女"), page);
    verseFemale_->setObjectName(QStringLiteral("单选框诗句女"));
    auto *sexes = new QButtonGroup(page);
    sexes->addButton(verseMale_);
    sexes->addButton(verseFemale_);
    (window_.babyPage()->profile().male ? verseMale_ : verseFemale_)->setChecked(true);
    row->addWidget(verseMale_);
    row->addWidget(verseFemale_);
    // Captures row and page by reference, so it is only called while this function runs; each call
    // adds a label and a spin box to the row.
    const auto spin = [&](const QString &name, const QString &label, int lo, int hi, int value) {
        row->addWidget(new QLabel(label, page));
        auto *s = new QSpinBox(page);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(value);
        row->addWidget(s);
        return s;
    };
    verseFloor_ = spin(QStringLiteral("调节框最低分"), QStringLiteral("最低分："), 0, 100, 85);
    verseCount_ = spin(QStringLiteral("调节框名字数"), QStringLiteral("名字数："), 1, 500, 50);
    // The seed spin box, 0 to 999999, is handed to the verse proposal as its seed.
    verseSeed_ = spin(QStringLiteral("调节框种子"), QStringLiteral("种子："), 0, 999999, 1);
    verseSeed_->setToolTip(QStringLiteral("同一种子总给出同一批名字"));
    verseGo_ = button(page, QStringLiteral("按钮诗句取名"), QStringLiteral("开始取名"));
    auto *another = button(page, QStringLiteral("按钮换一批"), QStringLiteral("换一批"));
    row->addWidget(verseGo_);
    row->addWidget(another);
    row->addStretch();
    layout->addLayout(row);
    connect(verseGo_, &QPushButton::clicked, this, &PoetryWindow::proposeVerseNames);
    // The seed is raised even when a proposal is still running and proposeVerseNames returns at
    // once.
    connect(another, &QPushButton::clicked, this, [this] {
        verseSeed_->setValue(verseSeed_->value() + 1);
        proposeVerseNames();
    });

    // Only the first four columns get fixed widths; the verse column takes the rest.
    verseList_ = new QTableWidget(0, 5, page);
    verseList_->setObjectName(QStringLiteral("超级列表框诗句"));
    verseList_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("名字"), QStringLiteral("评分"),
                                           QStringLiteral("出处"), QStringLiteral("诗句")});
    verseList_->verticalHeader()->hide();
    verseList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    verseList_->setSelectionMode(QAbstractItemView::SingleSelection);
    verseList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verseList_->horizontalHeader()->setStretchLastSection(true);
    const int unit = fontMetrics().horizontalAdvance(QStringLiteral("汉"));
    const int widths[] = {4, 6, 4, 18};
    for (int c = 0; c < 4; ++c)
        verseList_->setColumnWidth(c, widths[c] * unit);
    // Ten pixels above the font height make room for the rich-text label set on each verse cell.
    verseList_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    layout->addWidget(verseList_, 1);
    // Column 3 as the source also makes the menu add the verse line from column 4.
    attachNameMenu(verseList_, 1, 3);
    return page;
}

// Any focus-in on the widgets this filter watches (the run and export buttons, the three lists)
// hides the tick boxes, as does a press on the dynasty group; events are passed on unchanged.
bool PoetryWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn ||
        (event->type() == QEvent::MouseButtonPress && watched->objectName() == QStringLiteral("分组框2")))
        tickGroup_->hide();
    return QWidget::eventFilter(watched, event);
}

// With no database, or a dynasty that cannot be put into GBK, the list stays empty and gets the
// placeholder row.
void PoetryWindow::showPoets(const QString &dynasty) {
    titles_->setRowCount(0);
    db::Database *db = window_.database();
    const auto gbk = toGbk(dynasty);
    fillNumbered(poets_, db && gbk ? tools::poetsOf(*db, *gbk) : std::vector<std::string>{});
    if (poets_->rowCount() == 0) {
        // Say so instead of an empty list that looks broken; the line cannot be chosen.
        poets_->setRowCount(1);
        auto *none = new QTableWidgetItem(QStringLiteral("该朝代暂无收录的诗词"));
        none->setFlags(Qt::NoItemFlags);
        poets_->setItem(0, 1, none);
        auto *blank = new QTableWidgetItem();
        blank->setFlags(Qt::NoItemFlags);
        poets_->setItem(0, 0, blank);
    }
}

// Titles stay empty and the window title is left as it was when the poet cannot be looked up;
// otherwise 23 spaces and the poet's name follow "诗词模式".
void PoetryWindow::showTitles(const QString &poet) {
    titles_->setRowCount(0);
    db::Database *db = window_.database();
    const auto gbk = toGbk(poet);
    if (!db || !gbk)
        return;
    fillNumbered(titles_, tools::titlesOf(*db, *gbk));
    setWindowTitle(kTitle + QString(23, QLatin1Char(' ')) + poet);
}

// Deleting a box also takes it out of tickLayout_; boxLines_ is cleared with boxes_ because entry
// i of one belongs to entry i of the other.
void PoetryWindow::clearTickBoxes() {
    for (QCheckBox *b : boxes_)
        delete b;
    boxes_.clear();
    boxLines_.clear();
}

QList<QCheckBox *> PoetryWindow::tickBoxes() const {
    return QList<QCheckBox *>(boxes_.begin(), boxes_.end());
}

// The old boxes go first even when the lookup then fails, so a failed lookup leaves an empty box
// area.
void PoetryWindow::showPoem(const QString &poet, const QString &title) {
    clearTickBoxes();
    db::Database *db = window_.database();
    const auto poetGbk = toGbk(poet), titleGbk = toGbk(title);
    if (!db || !poetGbk || !titleGbk)
        return;
    const auto poem = tools::poemOf(*db, *poetGbk, *titleGbk);
    if (!poem)
        return;
    // Kept for confirmTicked, which records these as each ticked character's source.
    poemPoet_ = poem->poet;
    poemTitle_ = poem->title;
    poemHeading_->setText(fromGbk(poem->poet) + QStringLiteral("《") + fromGbk(poem->title) +
                          QStringLiteral("》　　选好后，请点【确认选中】"));
    tickGroup_->show();
    int row = 0;
    // Lines with no usable characters take no grid row, so the rows follow only the lines that
    // show boxes.
    for (const std::string &line : generation::verseLines(poem->verse)) {
        const auto characters = generation::combinationCharacters(line);
        if (characters.empty())
            continue;
        int column = 0;
        for (const std::string &c : characters) {
            auto *box = new QCheckBox(fromGbk(c), tickGrid_);
            box->setObjectName(QStringLiteral("选择框X"));
            // The mark tracks the user's own clicks apart from the tick: "假" unmarked, "真" marked.
            box->setProperty("mark", QStringLiteral("假"));
            connect(box, &QCheckBox::clicked, this, [box] {
                // The mark, not the tick, decides: "全选" ticks without marking.
                const bool marked = box->property("mark").toString() == QStringLiteral("真");
                // The click has already flipped the tick, so it is set again from the mark: a box
                // ticked by "全选" but unmarked stays ticked on a click, becomes marked and turns
                // red.
                box->setChecked(!marked);
                box->setProperty("mark", marked ? QStringLiteral("假") : QStringLiteral("真"));
                paintBox(box, !marked);
            });
            tickLayout_->addWidget(box, row, column++);
            boxes_.push_back(box);
            boxLines_.push_back(line);
        }
        ++row;
    }
}

// Changes the tick and colour only, not the marks.
void PoetryWindow::tickAll(bool on) {
    for (QCheckBox *b : boxes_) {
        b->setChecked(on);
        paintBox(b, on);
    }
}

bool PoetryWindow::confirmTicked() {
    // size() counts GBK bytes, so the question comes once about 50 two-byte characters are already
    // collected; cancelling adds nothing and returns false.
    const auto current = toGbk(collection_->text()).value_or(std::string());
    if (current.size() >= 100 && QMessageBox::question(this, QStringLiteral("提示"),
                                                       QStringLiteral("一次选择太多汉字将生成很久，本次选择是否加入！"),
                                                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    QString added;
    // Duplicates are not removed: a character ticked twice, or in two poems, appears twice in the
    // box and in ticked_.
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked()) {
            added += boxes_[i]->text();
            ticked_.push_back(
                {toGbk(boxes_[i]->text()).value_or(std::string()), {poemPoet_, poemTitle_, boxLines_[i]}});
        }
    // The boxes are then hidden and unticked, but their marks stay as they were.
    collection_->setText(collection_->text() + added);
    tickGroup_->hide();
    tickAll(false);
    return true;
}

namespace {

// Names scored per batch: one batch is what a stop or a close still waits for.
constexpr size_t kPoetryBatch = 250;
// The window may fall this many batches behind the worker before the worker waits.
constexpr int kPoetryBatchesAhead = 8;
// Past this many pairs the user is told how long the run takes and asked first.
constexpr size_t kPoetryAskAbove = 100000;
// Pairs scored and stored per second on an ordinary machine (753,000 pairs in about a minute).
constexpr size_t kPoetryPairsPerSecond = 12500;

// Numbers 0 to 10 become Chinese numerals, with 2 as "两" to read well before "分钟"; anything else
// stays in digits.
QString chineseCount(long long n) {
    static const char *const digits[] = {"零", "一", "两", "三", "四", "五", "六", "七", "八", "九", "十"};
    return n >= 0 && n <= 10 ? QString::fromUtf8(digits[n]) : QString::number(n);
}

} // namespace

// For 753,000 pairs: llround(75.3) gives 75 (万); 753000 / 12500 is about 60 seconds, which is not
// under 45, so the time is llround(1.0) = 1, "约一分钟". 200,000 pairs give 20万 and 16 seconds,
// "不到一分钟". Both figures are at least 1.
QString PoetryWindow::runQuestion(size_t pairs) {
    const long long tenThousands = std::max<long long>(1, std::llround(double(pairs) / 10000.0));
    const double seconds = double(pairs) / double(kPoetryPairsPerSecond);
    const QString time = seconds < 45 ? QStringLiteral("不到一分钟")
                                      : QStringLiteral("约") +
                                            chineseCount(std::max<long long>(1, std::llround(seconds / 60.0))) +
                                            QStringLiteral("分钟");
    return QStringLiteral("将生成约%1万个名字，需要%2，继续吗？").arg(tenThousands).arg(time);
}

void PoetryWindow::generate() {
    if (generating())
        return;
    // Stops when the box text cannot be put into GBK.
    const auto text = toGbkOrWarn(collection_->text(), this, collection_);
    if (!text)
        return;
    auto characters = generation::combinationCharacters(*text);
    if (characters.empty()) {
        QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("您没有选择诗词！"));
        return;
    }
    // Above 1,000 characters nothing runs and the focus goes back to the box.
    if (refuseTooManyCharacters(this, QStringLiteral("诗词模式"), characters.size())) {
        collection_->setFocus();
        return;
    }
    // Every ordered pair, a character with itself included: 3 characters give 9 pairs, and 1,000
    // give 1,000,000, the most the "序号" column is sized for.
    const size_t total = characters.size() * characters.size();
    if (total > kPoetryAskAbove && QMessageBox::question(this, QStringLiteral("提示"), runQuestion(total),
                                                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A finished worker may not have been joined yet, and assigning to a joinable std::thread
    // would end the program, so it is joined first.
    if (worker_.joinable())
        worker_.join();
    results_->names()->clear();
    superFilter_->setEnabled(false);
    generate_->setEnabled(false);
    generate_->setText(QStringLiteral("正在生成..."));
    stop_->setEnabled(true);

    const std::string surname = window_.babyPage()->profile().surname;
    // One source per character, in the order of characters; the worker reads sources[i] for
    // characters[i].
    auto sources = generation::matchSources(characters, ticked_);
    // The generation page's "排除谐音不雅和不宜用字的名字" holds here too.
    const auto *filter = window_.findChild<QCheckBox *>(QStringLiteral("排除谐音不雅和不宜用字的名字"));
    // Without that box the filter is on.
    const bool qualityFilter = !filter || filter->isChecked();
    // Names repeating an elder's character or syllable are passed over too.
    const app::BabyProfile baby = window_.babyPage()->profile();
    auto elders = profile::parseElders(baby.elders, window_.database() ? tools::listedSurnames(*window_.database())
                                                                       : std::vector<std::string>{});
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%v / %m"));
    window_.setStatusText(1, QStringLiteral("正在生成名字：0 / %1").arg(total));
    // Reset before the thread starts, so a worker never sees the previous run's stop flag or
    // counts.
    workerDone_ = false;
    stopRun_ = false;
    filtered_ = 0;
    unpaired_ = 0;
    const bool anyPairing = !baby.smoothPairsOnly;
    {
        // The hand-over state is cleared under the lock the worker will use.
        std::lock_guard lock(pendingMutex_);
        pendingBatches_ = 0;
        arrivedRows_.clear();
        arrivedSources_.clear();
    }
    // The worker opens its own connection from this file; with no file it gets none and
    // runPoetryNames is given a null database.
    const auto file = window_.startResult().databaseFile;
    worker_ = std::thread([this, characters = std::move(characters), sources = std::move(sources), surname, file, total,
                           qualityFilter, anyPairing, elders = std::move(elders)] {
        auto db = file.empty() ? std::nullopt : db::Database::open(file);
        // A busy timeout of ten minutes lets this connection wait for others writing to the same
        // file.
        if (db)
            db->setBusyTimeout(10 * 60 * 1000);
        const std::string s = text::withoutSpaces(surname);
        const size_t n = characters.size();
        std::atomic<bool> neverCancelled{false};
        size_t next = 0; // the next pair to make; names with a fault are passed over, not stored
        // Pairs are made one batch at a time, so memory holds one batch however many characters are ticked.
        while (next < total && !stopRun_) {
            {
                std::unique_lock lock(pendingMutex_);
                // The worker pauses while eight or more batches wait for the window thread, and
                // wakes on showArrived or stopGeneration.
                pendingReady_.wait(lock, [this] { return stopRun_ || pendingBatches_ < kPoetryBatchesAhead; });
            }
            if (stopRun_)
                break;
            std::vector<std::string> names;
            std::vector<QString> src;
            // A batch ends at 250 names kept, so pairs passed over do not count towards it.
            for (; next < total && names.size() < kPoetryBatch; ++next) {
                // Pair index next is row next / n and column next % n: with n = 3, next = 5 gives
                // characters[1] + characters[2].
                std::string name = s + characters[next / n] + characters[next % n];
                if ((qualityFilter && quality::hasFault(name, s)) ||
                    (!elders.empty() &&
                     !generation::passesProfileOptions(profile::givenNameOf(name, surname), true, true, elders))) {
                    // Counted by the worker and read by finishGeneration for the summary.
                    ++filtered_;
                    continue;
                }
                // Only when the baby page asks for smooth pairs only.
                if (!anyPairing && !quality::pairsWell(characters[next / n] + characters[next % n])) {
                    ++unpaired_;
                    continue;
                }
                names.push_back(std::move(name));
                src.push_back(fromGbk(generation::pairSource(sources[next / n], sources[next % n])));
            }
            // A batch whose pairs were all passed over stores nothing, but next has moved on, so
            // the loop still advances.
            if (names.empty())
                continue;
            // Pairs examined so far, not names made; showArrived sets the bar to it.
            const size_t done = next;
            // The never-set flag means a stop is only seen between batches, as the destructor's
            // comment says.
            const size_t made = generation::runPoetryNames(
                db ? &*db : nullptr, surname, names, neverCancelled, kPoetryBatch,
                [this, &src, done](std::vector<generation::NameCandidate> &&batch, size_t) {
                    if (batch.empty())
                        return;
                    bool queue = false;
                    {
                        std::lock_guard lock(pendingMutex_);
                        ++pendingBatches_;
                        arrivedRows_.insert(arrivedRows_.end(), std::make_move_iterator(batch.begin()),
                                            std::make_move_iterator(batch.end()));
                        arrivedSources_.insert(arrivedSources_.end(), std::make_move_iterator(src.begin()),
                                               std::make_move_iterator(src.end()));
                        arrivedDone_ = done;
                        queue = !std::exchange(takeQueued_, true);
                    }
                    if (queue)
                        QMetaObject::invokeMethod(this, &PoetryWindow::showArrived, Qt::QueuedConnection);
                });
            // Fewer names made than given means the run ended itself, and the loop stops rather
            // than trying again.
            if (made < names.size())
                break; // the run ended itself part way (the database failed): never retry endlessly
        }
        // Set before finishGeneration is posted, so finishGeneration sees it and can join.
        workerDone_ = true;
        QMetaObject::invokeMethod(this, &PoetryWindow::finishGeneration, Qt::QueuedConnection);
    });
}

// Everything arrived so far is swapped out under the lock, and the batch count and queued flag are
// reset, so the notify lets the worker go on making up to eight new batches.
void PoetryWindow::showArrived() {
    std::vector<generation::NameCandidate> rows;
    std::vector<QString> sources;
    size_t done = 0;
    {
        std::lock_guard lock(pendingMutex_);
        rows.swap(arrivedRows_);
        sources.swap(arrivedSources_);
        done = arrivedDone_;
        pendingBatches_ = 0;
        takeQueued_ = false;
    }
    pendingReady_.notify_all();
    if (rows.empty())
        return;
    results_->names()->appendScored(rows, sources);
    progress_->setValue(static_cast<int>(done));
    window_.setStatusText(1, QStringLiteral("正在生成名字：%1 / %2").arg(done).arg(progress_->maximum()));
}

// Setting the flag under the lock means a worker checking its wait condition cannot miss it;
// calling this with no run going only sets the flag.
void PoetryWindow::stopGeneration() {
    {
        std::lock_guard lock(pendingMutex_);
        stopRun_ = true;
    }
    pendingReady_.notify_all();
}

// The worker posts this after setting workerDone_, so normally the thread is joined here and a new
// run can start.
void PoetryWindow::finishGeneration() {
    if (worker_.joinable() && workerDone_)
        worker_.join();
    generate_->setEnabled(true);
    stop_->setEnabled(false);
    superFilter_->setEnabled(true);
    superFilter_->setToolTip(QString());
    generate_->setText(kGenerate);
    const int made = results_->names()->rowCount();
    // The summary counts quality, elder and pairing rejects together as filtered, then gives the
    // pairing rejects alone.
    const size_t left = filtered_ + unpaired_;
    if (stopRun_)
        window_.setStatusText(1, QStringLiteral("已停止：列出 %1 个名字").arg(made));
    else
        window_.setStatusText(1, QStringLiteral("完成：%1 对，列出 %2 个，过滤 %3 个（其中搭配生硬 %4 个）")
                                     .arg(progress_->maximum())
                                     .arg(made)
                                     .arg(left)
                                     .arg(unpaired_.load()));
    emit generationFinished();
}

// Settings are read here on the window thread, since the worker must not touch the widgets.
void PoetryWindow::proposeVerseNames() {
    if (proposing())
        return;
    if (verseWorker_.joinable())
        verseWorker_.join();
    generation::VerseNameOptions o;
    o.surname = window_.babyPage()->profile().surname;
    o.male = verseMale_->isChecked();
    // An unknown collection name, or one that cannot be put into GBK, falls back to all
    // collections.
    o.collection = generation::collectionFromText(toGbk(verseCollection_->currentText()).value_or(std::string()))
                       .value_or(generation::PoemCollection::All);
    o.floor = verseFloor_->value();
    o.count = static_cast<size_t>(verseCount_->value());
    o.seed = static_cast<uint32_t>(verseSeed_->value());
    // The elders named on the baby page are avoided here too.
    o.anyPairing = !window_.babyPage()->profile().smoothPairsOnly;
    o.elders = profile::parseElders(window_.babyPage()->profile().elders,
                                    window_.database() ? tools::listedSurnames(*window_.database())
                                                       : std::vector<std::string>{});
    verseList_->setRowCount(0);
    verseGo_->setEnabled(false);
    verseGo_->setText(QStringLiteral("正在取名..."));
    verseDone_ = false;
    verseStop_ = false;
    const auto file = window_.startResult().databaseFile;
    // When the database cannot be opened the list stays empty and the message about the score
    // floor is shown.
    verseWorker_ = std::thread([this, o, file] {
        std::vector<generation::VerseName> names;
        if (auto db = file.empty() ? std::nullopt : db::Database::open(file)) {
            db->setBusyTimeout(10 * 60 * 1000);
            names = generation::verseNames(*db, o);
            // The program lock is held across one transaction; once verseStop_ is set the
            // remaining names are skipped, and those already stored are still committed.
            std::lock_guard lock(app::programLock());
            db::Database::Transaction tx(*db);
            for (const auto &n : names)
                if (!verseStop_)
                    generation::scoreAndStore(*db, n.candidate);
            tx.commit();
        }
        verseDone_ = true;
        // The rows are built on the window thread from the list moved into this call.
        QMetaObject::invokeMethod(
            this,
            [this, names = std::move(names)] {
                verseList_->setRowCount(static_cast<int>(names.size()));
                for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                    const auto &n = names[static_cast<size_t>(i)];
                    auto *number = new QTableWidgetItem(QString::number(i + 1));
                    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    verseList_->setItem(i, 0, number);
                    verseList_->setItem(i, 1, new QTableWidgetItem(fromGbk(n.candidate.fullName)));
                    auto *score = new QTableWidgetItem(QString::number(n.candidate.score));
                    score->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    verseList_->setItem(i, 2, score);
                    verseList_->setItem(
                        i, 3, new QTableWidgetItem(fromGbk(generation::sourceTitle({n.poet, n.title, n.line}))));
                    // The plain line for copying and sorting; the label shows it with the two characters marked.
                    verseList_->setItem(i, 4, new QTableWidgetItem(fromGbk(n.line)));
                    // The label shows the line with its two characters marked; mouse events pass
                    // through it so clicks select the row.
                    auto *label = new QLabel(markedLine(n));
                    label->setTextFormat(Qt::RichText);
                    label->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks select the row
                    verseList_->setCellWidget(i, 4, label);
                    // The item keeps the plain line for copying and sorting, but its text is made
                    // transparent so it does not show under the label.
                    verseList_->item(i, 4)->setForeground(Qt::transparent);
                }
                verseGo_->setEnabled(true);
                verseGo_->setText(QStringLiteral("开始取名"));
                if (names.empty())
                    QMessageBox::information(this, QStringLiteral("提示"),
                                             QStringLiteral("没有达到最低分的名字，请降低最低分或换一个诗集。"));
                emit verseNamesFinished();
            },
            Qt::QueuedConnection);
    });
}

// With no NameActions the list gets no menu and no double-click report.
void PoetryWindow::attachNameMenu(QAbstractItemView *list, int nameColumn, int sourceColumn) {
    NameActions *actions = NameActions::of(window_);
    if (!actions)
        return;
    // The name, "出处" and verse line of the selected row.
    const auto selected = [list, nameColumn, sourceColumn]() -> std::pair<QString, QString> {
        // An empty pair comes back when nothing is selected, and every menu action then does
        // nothing.
        const QModelIndexList rows =
            list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
        if (rows.isEmpty())
            return {};
        const int r = rows.first().row();
        QString source = list->model()->index(r, sourceColumn).data().toString();
        if (sourceColumn == 3) // the verse list keeps the line in its own column
            source += QStringLiteral(" ") + list->model()->index(r, 4).data().toString();
        return {list->model()->index(r, nameColumn).data().toString(), source};
    };
    // The list is the menu's parent, so the menu lives as long as the list.
    auto *menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("右键菜单"));
    const auto add = [&](const QString &text, std::function<void(const QString &, const QString &)> f) {
        connect(menu->addAction(text), &QAction::triggered, this, [selected, f] {
            const auto [name, source] = selected();
            if (!name.isEmpty())
                f(name, source);
        });
    };
    add(QStringLiteral("名字评分"),
        [actions](const QString &n, const QString &s) { actions->showReport(n, {}, true, s); });
    add(QStringLiteral("复制此名"), [actions](const QString &n, const QString &) { actions->copyName(n); });
    add(QStringLiteral("加入自选"), [actions](const QString &n, const QString &) { actions->addFavourite(n, true); });
    // Opens the favourites without needing a selected row.
    connect(menu->addAction(QStringLiteral("查看自选")), &QAction::triggered, actions,
            [actions] { actions->openFavourites(); });
    add(QStringLiteral("so搜同名"), [actions](const QString &n, const QString &) { actions->searchName(n, true); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row under the cursor is selected before the menu opens so the actions use it; a click on
    // empty space keeps the current selection.
    connect(list, &QWidget::customContextMenuRequested, this, [list, menu](const QPoint &at) {
        const QModelIndex index = list->indexAt(at);
        if (index.isValid())
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        menu->popup(list->viewport()->mapToGlobal(at));
    });
    // A double-click selects the row and opens its score report with the same name and source the
    // menu would use.
    connect(list, &QAbstractItemView::doubleClicked, this, [list, selected, actions](const QModelIndex &index) {
        list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const auto [name, source] = selected();
        if (!name.isEmpty())
            actions->showReport(name, {}, true, source);
    });
}

} // namespace divuza::ui
