#include "ui/lists/filter_windows.h"

#include "app/program_state.h"
#include "numerology/characters.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_list.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace divuza::ui {
namespace {

const char *const kElementCaptions[4] = {"第二个字五行限定", "第三个字五行限定", "所有的字必须带五行（含姓）",
                                         "所有的字不能带五行（含姓）"};
const char *const kElements[5] = {"金", "木", "水", "火", "土"};

QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

/// The rows a window thread takes from a pass at one go (appended unconverted, a few milliseconds).
constexpr size_t kRowsPerSlice = 20000;

QPushButton *button(QWidget *parent, QLayout *layout, const char *name, const char *caption = nullptr) {
    auto *b = new QPushButton(u(caption ? caption : name), parent);
    b->setObjectName(u(name));
    layout->addWidget(b);
    return b;
}

/// The main window's current generation mode: the label text and the mode name, or nothing.
std::optional<std::pair<QString, QString>> currentMode(MainWindow &window) {
    const std::pair<const char *, const char *> modes[] = {{"单选框经典模式", "经典"},
                                                           {"单选框高分模式", "高分"},
                                                           {"单选框未来之星", "明星"},
                                                           {"单选框诗词模式", "诗词"},
                                                           {"单选框组合模式", "组合"}};
    for (const auto &[control, mode] : modes)
        if (auto *r = window.findChild<QRadioButton *>(u(control)); r && r->isChecked())
            return std::pair{r->text(), u(mode)};
    return std::nullopt;
}

std::string gbkOrEmpty(const QString &s) {
    return toGbk(s).value_or(std::string());
}

/// Asks with OK/Cancel under the title "特别提示".
bool confirmed(QWidget *parent, const QString &question) {
    return QMessageBox::question(parent, u("特别提示"), question, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

QPointer<SuperFilterWindow> &superWindow() {
    static QPointer<SuperFilterWindow> w;
    return w;
}

QPointer<AuspiciousFilterWindow> &auspiciousWindow() {
    static QPointer<AuspiciousFilterWindow> w;
    return w;
}

template <typename W> W *openWindow(QPointer<W> &slot, MainWindow &window, QWidget *opener) {
    NameActions *actions = NameActions::of(window);
    if (!actions)
        return nullptr;
    if (!slot)
        slot = new W(*actions, &window);
    if (opener && opener != &window && !slot->isVisible())
        slot->move(opener->geometry().topLeft() + QPoint(24, 24));
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

std::vector<std::string> listedNames(const NameListView *list) {
    std::vector<std::string> names;
    const auto *m = list->names();
    for (int r = 0; r < m->rowCount(); ++r)
        names.push_back(m->fullName(r));
    return names;
}

} // namespace

FavouriteBatchRunner::FavouriteBatchRunner(NameActions &actions, QPushButton *button, const NameListView *list)
    : actions_(actions), button_(button), list_(list), idleText_(button->text()) {
    connect(button_, &QPushButton::clicked, this, &FavouriteBatchRunner::start);
    connect(&timer_, &QTimer::timeout, this, &FavouriteBatchRunner::slice);
}

FavouriteBatchRunner::~FavouriteBatchRunner() {
    if (batch_)
        batch_->commit();
}

void FavouriteBatchRunner::start() {
    db::Database *db = actions_.window().database();
    if (!db || batch_ ||
        !confirmed(button_->window(), u("将所有筛选结果加入自选，建议筛选好后再执行，否则将导致自选列表名字太多")))
        return;
    button_->setEnabled(false);
    button_->setText(u("加入中..."));
    batch_ =
        std::make_unique<lists::FavouriteBatch>(*db, actions_.window().startResult().dataFolder, listedNames(list_),
                                                gbkOrEmpty(actions_.currentSurname()), app::surnameOriginText());
    timer_.start(0);
}

void FavouriteBatchRunner::slice() {
    // Names for a few milliseconds at a time, so the window stays responsive.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        if (!batch_->next()) {
            batch_->commit();
            batch_.reset();
            timer_.stop();
            break;
        }
    if (batch_)
        return;
    button_->setEnabled(true);
    button_->setText(idleText_);
    actions_.favouritesChanged(); // an open favourites window shows the names just added
    QMessageBox::information(button_->window(), u("特别提示"), u("批量加入自选成功　　"));
    emit finished();
}

SuperFilterWindow *openSuperFilter(MainWindow &window, QWidget *opener) {
    return openWindow(superWindow(), window, opener);
}

AuspiciousFilterWindow *openAuspiciousFilter(MainWindow &window, QWidget *opener) {
    return openWindow(auspiciousWindow(), window, opener);
}

// ---------------------------------------------------------------------------------------------

FilterPass::FilterPass(QObject *parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, &FilterPass::drain);
}

FilterPass::~FilterPass() {
    stop();
}

void FilterPass::start(const std::filesystem::path &databaseFile, Job job) {
    stop();
    app::cancelFlag() = false;
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        done_ = false;
        dropping_ = false;
        outcome_ = {};
    }
    examined_ = 0;
    worker_ = std::thread([this, databaseFile, job = std::move(job)] {
        lists::FilterOutcome outcome;
        if (auto db = db::Database::open(databaseFile)) {
            outcome = job(
                *db, &app::cancelFlag(),
                [this](const generation::NameCandidate &row, int) {
                    std::lock_guard lock(mutex_);
                    if (!dropping_)
                        pending_.push_back(row);
                },
                [this](int examined) { examined_.store(examined, std::memory_order_relaxed); });
        } else {
            outcome.refusal = gbkOrEmpty(u("无法打开数据库"));
        }
        std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
        done_ = true;
    });
    timer_->start();
}

void FilterPass::stop() {
    if (worker_.joinable()) {
        app::cancelFlag() = true;
        worker_.join();
    }
    timer_->stop();
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void FilterPass::cancel() {
    app::cancelFlag() = true;
    std::lock_guard lock(mutex_);
    dropping_ = true;
    pending_.clear();
}

bool FilterPass::running() const {
    return timer_->isActive();
}

void FilterPass::drain() {
    std::vector<generation::NameCandidate> rows;
    bool finished = false;
    {
        std::lock_guard lock(mutex_);
        const size_t n = std::min(pending_.size(), kRowsPerSlice);
        rows.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + n));
        pending_.erase(pending_.begin(), pending_.begin() + n);
        finished = done_ && pending_.empty();
        if (finished && dropping_)
            outcome_.cancelled = true; // stopped after the worker's last row but before the list had it all
    }
    if (!rows.empty() && onRows)
        onRows(rows);
    if (onExamined)
        onExamined(examined_.load(std::memory_order_relaxed));
    if (finished) {
        timer_->stop();
        if (worker_.joinable())
            worker_.join();
        if (onFinished)
            onFinished(outcome_);
    }
}

// ---------------------------------------------------------------------------------------------

ElementFilterGroup::ElementFilterGroup(bool mustTicksAll, QWidget *parent)
    : QWidget(parent), mustTicksAll_(mustTicksAll) {
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        filters_[i] = new QCheckBox(u(kElementCaptions[i]), this);
        filters_[i]->setObjectName(u(kElementCaptions[i]));
        grid->addWidget(filters_[i], i, 0);
        for (int e = 0; e < 5; ++e) {
            auto *b = new QCheckBox(u(kElements[e]), this);
            b->setObjectName(u(kElementCaptions[i]) + u(kElements[e]));
            b->setEnabled(false);
            boxes_[i][e] = b;
            grid->addWidget(b, i, 1 + e);
        }
        connect(filters_[i], &QCheckBox::toggled, this, [this, i](bool on) { onToggled(i, on); });
    }
    grid->setColumnStretch(6, 1);
}

void ElementFilterGroup::onToggled(int i, bool on) {
    const auto clear = [this](int f) {
        for (QCheckBox *b : boxes_[f]) {
            b->setChecked(false);
            b->setEnabled(false);
        }
    };
    if (!on) {
        clear(i);
        return;
    }
    for (QCheckBox *b : boxes_[i])
        b->setEnabled(true);
    // The character filters go together; an all-character filter stands alone.
    for (int other = 0; other < 4; ++other) {
        if (other == i || (i < 2 && other < 2))
            continue;
        filters_[other]->setChecked(false);
        clear(other);
    }
    if (i == 2 && mustTicksAll_)
        for (QCheckBox *b : boxes_[2])
            b->setChecked(true);
}

lists::ElementFilters ElementFilterGroup::settings() const {
    lists::ElementFilters f;
    lists::ElementFilter *targets[4] = {&f.second, &f.third, &f.allMust, &f.allNot};
    for (int i = 0; i < 4; ++i) {
        targets[i]->on = filters_[i]->isChecked();
        for (int e = 0; e < 5; ++e)
            targets[i]->boxes[static_cast<size_t>(e)] = boxes_[i][e]->isChecked();
    }
    return f;
}

// ---------------------------------------------------------------------------------------------

SuperFilterWindow::SuperFilterWindow(NameActions &actions, QWidget *parent)
    : QWidget(parent, Qt::Window), actions_(actions), pass_(new FilterPass(this)) {
    setObjectName(u("超级筛选"));
    setWindowTitle(u("超级筛选"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 640);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout();
    top->addWidget(new QLabel(u("只列出此分数以上的名字"), this));
    floor_ = new QComboBox(this);
    floor_->setObjectName(u("最低分数"));
    floor_->setEditable(true);
    floor_->addItems({u("0"), u("50"), u("60")});
    floor_->setCurrentText(u("60"));
    top->addWidget(floor_);
    top->addSpacing(16);
    modeRestrict_ = new QCheckBox(u("勾选后只列出当前模式下生成的名字,否则列出所有模式生成的名字"), this);
    modeRestrict_->setObjectName(u("选择框什么模式"));
    top->addWidget(modeRestrict_);
    modeLabel_ = new QLabel(u("当前模式"), this);
    modeLabel_->setObjectName(u("当前模式"));
    top->addWidget(modeLabel_);
    top->addStretch();
    layout->addLayout(top);
    if (const auto mode = currentMode(actions_.window())) {
        modeLabel_->setText(mode->first);
        modeName_ = mode->second;
    }

    // One page per family of tests; a new family is one more page.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(u("筛选选择夹"));
    elements_ = new ElementFilterGroup(false, pages_);
    pages_->addTab(elements_, u("根据五行筛选"));
    pages_->addTab(buildStrokePage(), u("根据笔画数筛选"));
    pages_->addTab(buildPinyinPage(), u("根据拼音筛选"));
    pages_->addTab(buildTextPage(), u("根据文字筛选"));
    pages_->addTab(buildSoundPage(), u("读音与用字"));
    layout->addWidget(pages_);

    list_ = new NameListView(u("超级列表框超级生成"), false, this);
    layout->addWidget(list_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(u("筛选状态"));
    layout->addWidget(status_);

    auto *buttons = new QHBoxLayout();
    run_ = button(this, buttons, "确定");
    QPushButton *stop = button(this, buttons, "停止");
    QPushButton *batch = button(this, buttons, "批量加入自选");
    QPushButton *drop = button(this, buttons, "删除数据库中已生成的所有名字");
    QPushButton *sheet = button(this, buttons, "导出(电子表格)");
    QPushButton *text = button(this, buttons, "导出(文本文件)");
    buttons->addStretch();
    layout->addLayout(buttons);
    run_->setDefault(true);
    stop->setEnabled(false);

    connect(run_, &QPushButton::clicked, this, &SuperFilterWindow::runSuperFilter);
    connect(stop, &QPushButton::clicked, pass_, &FilterPass::cancel);
    batch_ = std::make_unique<FavouriteBatchRunner>(actions_, batch, list_);
    connect(batch_.get(), &FavouriteBatchRunner::finished, this, &SuperFilterWindow::batchFinished);
    connect(drop, &QPushButton::clicked, this, &SuperFilterWindow::deleteSurnameNames);
    connect(sheet, &QPushButton::clicked, this, [this] { actions_.exportListCsv(list_); });
    connect(text, &QPushButton::clicked, this, [this] { actions_.exportListText(list_); });
    actions_.attachList(list_, NameActions::Source::Attributes);

    pass_->onRows = [this](const std::vector<generation::NameCandidate> &rows) { list_->names()->append(rows); };
    pass_->onExamined = [this, stop](int examined) {
        stop->setEnabled(true);
        status_->setText(u("已检查 %1 个名字，列出 %2 个").arg(examined).arg(list_->names()->rowCount()));
    };
    pass_->onFinished = [this, stop](const lists::FilterOutcome &outcome) {
        stop->setEnabled(false);
        if (outcome.refusal)
            status_->setText(fromGbk(*outcome.refusal));
        else
            status_->setText(
                u(outcome.cancelled ? "已停止：检查了 %1 个名字，列出 %2 个" : "共检查 %1 个名字，列出 %2 个")
                    .arg(outcome.examined)
                    .arg(list_->names()->rowCount()));
        emit passFinished();
    };
}

SuperFilterWindow::~SuperFilterWindow() {
    app::cancelFlag() = true;
}

QWidget *SuperFilterWindow::buildStrokePage() {
    auto *page = new QWidget(pages_);
    auto *grid = new QGridLayout(page);
    simplified_ = new QRadioButton(u("简体笔画"), page);
    simplified_->setObjectName(u("简体笔画"));
    kangxi_ = new QRadioButton(u("康熙笔画"), page);
    kangxi_->setObjectName(u("康熙笔画"));
    grid->addWidget(simplified_, 0, 0);
    grid->addWidget(kangxi_, 0, 1);
    const char *captions[3] = {"第二个字笔画数范围", "第三个字笔画数范围", "名字总笔画数范围（含姓）"};
    for (int i = 0; i < 3; ++i) {
        Range &r = ranges_[i];
        r.on = new QCheckBox(u(captions[i]), page);
        r.on->setObjectName(u(captions[i]));
        r.from = new QComboBox(page);
        r.from->setObjectName(u(captions[i]) + u("从"));
        r.to = new QComboBox(page);
        r.to->setObjectName(u(captions[i]) + u("到"));
        for (int n = 1; n <= (i == 2 ? 80 : 30); ++n) {
            r.from->addItem(QString::number(n));
            r.to->addItem(QString::number(n));
        }
        r.from->setCurrentText(u("5"));
        r.to->setCurrentText(u("10"));
        grid->addWidget(r.on, i + 1, 0);
        grid->addWidget(r.from, i + 1, 1);
        grid->addWidget(new QLabel(u("到"), page), i + 1, 2);
        grid->addWidget(r.to, i + 1, 3);
        grid->addWidget(new QLabel(u("之间"), page), i + 1, 4);
        connect(r.on, &QCheckBox::toggled, this, [this](bool on) {
            if (on && !simplified_->isChecked() && !kangxi_->isChecked())
                QMessageBox::information(this, u("特别提示"), u("请先选择简体笔画或康熙笔画"));
        });
    }
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget *SuperFilterWindow::buildPinyinPage() {
    auto *page = new QWidget(pages_);
    auto *grid = new QGridLayout(page);
    const char *captions[3] = {"第二个字拼音限定", "第三个字拼音限定", "所有的字拼音限定（不含姓）"};
    const char *boxNames[3] = {"编辑框第二个字拼音", "编辑框第三个字拼音", "编辑框所有的字拼音"};
    for (int i = 0; i < 3; ++i) {
        Pinyin &p = pinyin_[i];
        p.on = new QCheckBox(u(captions[i]), page);
        p.on->setObjectName(u(captions[i]));
        p.text = new QLineEdit(page);
        p.text->setObjectName(u(boxNames[i]));
        p.text->setEnabled(false);
        auto *homophone = new QLineEdit(page);
        homophone->setObjectName(u("同音汉字") + QString::number(i + 1));
        homophone->setMaximumWidth(80);
        auto *find = new QPushButton(u("找拼音"), page);
        find->setObjectName(u("找拼音") + QString::number(i + 1));
        grid->addWidget(p.on, i, 0);
        grid->addWidget(p.text, i, 1);
        grid->addWidget(new QLabel(u("同音汉字"), page), i, 2);
        grid->addWidget(homophone, i, 3);
        grid->addWidget(find, i, 4);
        connect(find, &QPushButton::clicked, this, [this, homophone, i] {
            if (const auto g = toGbkOrWarn(homophone->text(), this, homophone))
                pinyin_[i].text->setText(fromGbk(numerology::pinyinOf(*g)));
        });
        connect(p.on, &QCheckBox::toggled, this, [this, i](bool on) {
            pinyin_[i].text->setEnabled(on);
            if (!on)
                return;
            // One syllable or the whole given name: never both.
            if (i < 2)
                pinyin_[2].on->setChecked(false);
            else
                for (int k = 0; k < 2; ++k)
                    pinyin_[k].on->setChecked(false);
            pinyin_[i].text->setFocus();
        });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *SuperFilterWindow::buildTextPage() {
    auto *page = new QWidget(pages_);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(u("名字里必须含某个字"), page), 0, 0);
    mustContain_ = new QLineEdit(page);
    mustContain_->setObjectName(u("编辑框必须含某个字"));
    grid->addWidget(mustContain_, 0, 1);
    noGeneration_ = new QRadioButton(u("不设置辈分字"), page);
    noGeneration_->setObjectName(u("不设置辈分字"));
    noGeneration_->setChecked(true);
    secondGeneration_ = new QRadioButton(u("第二字限定为："), page);
    secondGeneration_->setObjectName(u("第二字限定为："));
    thirdGeneration_ = new QRadioButton(u("第三字限定为："), page);
    thirdGeneration_->setObjectName(u("第三字限定为："));
    secondText_ = new QLineEdit(page);
    secondText_->setObjectName(u("编辑框第二字限定"));
    thirdText_ = new QLineEdit(page);
    thirdText_->setObjectName(u("编辑框第三字限定"));
    grid->addWidget(noGeneration_, 1, 0);
    grid->addWidget(secondGeneration_, 2, 0);
    grid->addWidget(secondText_, 2, 1);
    grid->addWidget(thirdGeneration_, 3, 0);
    grid->addWidget(thirdText_, 3, 1);
    grid->addWidget(new QLabel(u("比如：你可以在这里指定辈分或您想要的字。"), page), 4, 0, 1, 2);
    grid->addWidget(new QLabel(u("高分模式下不建议设置辈分"), page), 5, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *SuperFilterWindow::buildSoundPage() {
    auto *page = new QWidget(pages_);
    auto *grid = new QGridLayout(page);
    // The patterns of the baby's name length (surname included): 2, 3 or 4 syllables.
    const QString length = fromGbk(actions_.window().babyPage()->profile().nameLength);
    const int n = length == u("二字") ? 2 : length == u("四字") ? 4 : 3;
    grid->addWidget(new QLabel(u("只保留勾选的平仄（含姓；都不勾选则不限）："), page), 0, 0, 1, 4);
    for (int m = 0; m < (1 << n); ++m) {
        QString pattern;
        for (int k = n - 1; k >= 0; --k)
            pattern += (m >> k) & 1 ? u("仄") : u("平");
        auto *box = new QCheckBox(pattern, page);
        box->setObjectName(u("平仄") + pattern);
        tonePatterns_.push_back(box);
        grid->addWidget(box, 1 + m / 4, m % 4);
    }
    const int below = 2 + ((1 << n) - 1) / 4;
    noBadHomophones_ = new QCheckBox(u("排除谐音不雅的名字"), page);
    noBadHomophones_->setObjectName(u("排除谐音不雅的名字"));
    commonCharsOnly_ = new QCheckBox(u("只用一二级常用字"), page);
    commonCharsOnly_->setObjectName(u("只用一二级常用字"));
    grid->addWidget(noBadHomophones_, below, 0, 1, 4);
    grid->addWidget(commonCharsOnly_, below + 1, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(below + 2, 1);
    return page;
}

std::optional<lists::SuperFilterSettings> SuperFilterWindow::settings() {
    lists::SuperFilterSettings s;
    const auto gbk = [this](QLineEdit *box) -> std::optional<std::string> {
        if (auto g = toGbkOrWarn(box->text(), this, box))
            return g;
        return std::nullopt;
    };
    s.floor = gbkOrEmpty(floor_->currentText());
    s.modeRestrict = modeRestrict_->isChecked();
    s.modeName = gbkOrEmpty(modeName_);
    s.elements = elements_->settings();
    using Kind = lists::SuperFilterSettings::StrokeKind;
    s.strokeKind = simplified_->isChecked() ? Kind::Simplified : kangxi_->isChecked() ? Kind::Kangxi : Kind::None;
    lists::StrokeRange *ranges[3] = {&s.secondStrokes, &s.thirdStrokes, &s.totalStrokes};
    for (int i = 0; i < 3; ++i) {
        ranges[i]->on = ranges_[i].on->isChecked();
        ranges[i]->from = ranges_[i].from->currentText().toInt();
        ranges[i]->to = ranges_[i].to->currentText().toInt();
    }
    lists::TextFilter *pinyin[3] = {&s.secondPinyin, &s.thirdPinyin, &s.allPinyin};
    for (int i = 0; i < 3; ++i) {
        pinyin[i]->on = pinyin_[i].on->isChecked();
        auto t = gbk(pinyin_[i].text);
        if (!t)
            return std::nullopt;
        pinyin[i]->text = *t;
    }
    auto must = gbk(mustContain_);
    auto second = gbk(secondText_);
    auto third = gbk(thirdText_);
    if (!must || !second || !third)
        return std::nullopt;
    s.mustContain = *must;
    s.generationSecond = *second;
    s.generationThird = *third;
    using Generation = lists::SuperFilterSettings::Generation;
    s.generation = secondGeneration_->isChecked()  ? Generation::Second
                   : thirdGeneration_->isChecked() ? Generation::Third
                                                   : Generation::None;
    for (const QCheckBox *box : tonePatterns_)
        if (box->isChecked())
            s.quality.tonePatterns.push_back(toGbk(box->text()).value_or(std::string()));
    s.quality.noBadHomophones = noBadHomophones_->isChecked();
    s.quality.commonCharsOnly = commonCharsOnly_->isChecked();
    return s;
}

void SuperFilterWindow::runSuperFilter() {
    pass_->stop();
    list_->names()->clear();
    const auto s = settings();
    const auto file = actions_.window().startResult().databaseFile;
    if (!s || file.empty())
        return;
    const std::string surname = gbkOrEmpty(actions_.currentSurname());
    status_->setText(u("正在筛选..."));
    pass_->start(file, [s = *s, surname](db::Database &db, const std::atomic<bool> *cancel,
                                         const lists::PassingRow &onRow, const std::function<void(int)> &onExamined) {
        // The super filter has no counter of its own; its status line shows the examined rows.
        return lists::runSuperFilter(db, surname, s, cancel, [&](const generation::NameCandidate &row, int examined) {
            onRow(row, examined);
            onExamined(examined);
        });
    });
}

void SuperFilterWindow::deleteSurnameNames() {
    db::Database *db = actions_.window().database();
    const QString surname = actions_.currentSurname();
    if (!db || !confirmed(this, u("删除后，姓氏【") + surname +
                                    u("】下已生成的所有名字将清空，建议筛选好后再删除，是否继续？")))
        return;
    pass_->stop();
    if (!lists::deleteSurnameNames(*db, gbkOrEmpty(surname)))
        QMessageBox::warning(this, u("特别提示"), u("删除失败：") + fromGbk(db->lastError()));
    list_->names()->clear();
    status_->clear();
}

void SuperFilterWindow::closeEvent(QCloseEvent *event) {
    app::cancelFlag() = true;
    pass_->stop();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------

AuspiciousFilterWindow::AuspiciousFilterWindow(NameActions &actions, QWidget *parent)
    : QWidget(parent, Qt::Window), actions_(actions), pass_(new FilterPass(this)) {
    setObjectName(u("超吉筛选"));
    const QString surname = actions_.currentSurname();
    setWindowTitle(u("超吉筛选     （姓氏<") + surname + u(">属性为<") +
                   fromGbk(numerology::elementString(gbkOrEmpty(surname))) + u(">）"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 680);
    auto *layout = new QVBoxLayout(this);
    auto *settingsRow = new QHBoxLayout();

    auto *elementGroup = new QGroupBox(u("五行属性设置"), this);
    elementGroup->setObjectName(u("五行属性设置"));
    auto *elementLayout = new QVBoxLayout(elementGroup);
    elements_ = new ElementFilterGroup(true, elementGroup);
    elementLayout->addWidget(elements_);
    settingsRow->addWidget(elementGroup);

    auto *explain = new QGroupBox(u("超“吉”筛选原理"), this);
    auto *explainLayout = new QVBoxLayout(explain);
    auto *hints =
        new QLabel(u("(1) 天格只与姓有关，吉凶无法改变，不参与筛选；人格、地格、外格、总格须在所列数理之中。\n"
                     "(2) 三才按名字各字的五行组合筛选，只列出所列组合的名字。\n"
                     "(3) 只列出评分在80分以上的名字；两字名的外格总是2，不参与外格筛选。"),
                   explain);
    hints->setWordWrap(true);
    explainLayout->addWidget(hints);
    settingsRow->addWidget(explain, 1);
    layout->addLayout(settingsRow);

    auto *gridGroup = new QGroupBox(u("五格三才设置"), this);
    gridGroup->setObjectName(u("五格三才设置"));
    auto *gridLayout = new QGridLayout(gridGroup);
    const char *names[6] = {"天格", "人格", "地格", "外格", "总格", "三才"};
    QString allNumbers;
    for (int n = 1; n <= 81; ++n)
        allNumbers += QString::number(n) + QLatin1Char(',');
    for (int i = 0; i < 6; ++i) {
        boxes_[i] = new QLineEdit(gridGroup);
        boxes_[i]->setObjectName(u("编辑框") + u(names[i]));
        boxes_[i]->setText(i == 0 ? allNumbers
                                  : fromGbk(i == 5 ? lists::kInitialThreeTalentList : lists::kInitialGridList));
        boxes_[i]->setCursorPosition(0);
        auto *pick = new QPushButton(u("..."), gridGroup);
        pick->setObjectName(u("按钮") + u(names[i]));
        pick->setToolTip(u("从列表中选择") + u(names[i]));
        pick->setMaximumWidth(40);
        gridLayout->addWidget(new QLabel(u(names[i]), gridGroup), i, 0);
        gridLayout->addWidget(boxes_[i], i, 1);
        gridLayout->addWidget(pick, i, 2);
        connect(pick, &QPushButton::clicked, this, [this, i] { openPicker(i); });
    }
    gridLayout->setColumnStretch(1, 1);
    layout->addWidget(gridGroup);

    list_ = new NameListView(u("超级列表框超吉生成"), false, this);
    layout->addWidget(list_, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addWidget(new QLabel(u("名字已生成："), this));
    counter_ = new QLabel(u("0000"), this);
    counter_->setObjectName(u("计数"));
    buttons->addWidget(counter_);
    status_ = new QLabel(this);
    status_->setObjectName(u("筛选状态"));
    buttons->addWidget(status_);
    buttons->addStretch();
    run_ = button(this, buttons, "超[吉]筛选");
    QPushButton *stop = button(this, buttons, "停止");
    QPushButton *batch = button(this, buttons, "筛选结果批量加入 【自选列表】");
    QPushButton *sheet = button(this, buttons, "导出(电子表格)");
    QPushButton *text = button(this, buttons, "导出(文本文件)");
    layout->addLayout(buttons);
    run_->setDefault(true);
    stop->setEnabled(false);

    connect(run_, &QPushButton::clicked, this, &AuspiciousFilterWindow::runAuspiciousFilter);
    connect(stop, &QPushButton::clicked, pass_, &FilterPass::cancel);
    batch_ = std::make_unique<FavouriteBatchRunner>(actions_, batch, list_);
    connect(batch_.get(), &FavouriteBatchRunner::finished, this, &AuspiciousFilterWindow::batchFinished);
    connect(sheet, &QPushButton::clicked, this, [this] { actions_.exportListCsv(list_); });
    connect(text, &QPushButton::clicked, this, [this] { actions_.exportListText(list_); });
    actions_.attachList(list_, NameActions::Source::Attributes);

    pass_->onRows = [this](const std::vector<generation::NameCandidate> &rows) { list_->names()->append(rows); };
    pass_->onExamined = [this, stop](int examined) {
        stop->setEnabled(true);
        counter_->setText(fromGbk(lists::counterText(examined)));
        status_->setText(u("检查了 %1 个，列出 %2 个").arg(examined).arg(list_->names()->rowCount()));
    };
    pass_->onFinished = [this, stop](const lists::FilterOutcome &outcome) {
        stop->setEnabled(false);
        counter_->setText(fromGbk(lists::counterText(outcome.examined)));
        if (outcome.refusal)
            status_->setText(fromGbk(*outcome.refusal));
        else
            status_->setText(u(outcome.cancelled ? "已停止：检查了 %1 个，列出 %2 个" : "检查了 %1 个，列出 %2 个")
                                 .arg(outcome.examined)
                                 .arg(list_->names()->rowCount()));
        emit passFinished();
    };
}

AuspiciousFilterWindow::~AuspiciousFilterWindow() {
    app::cancelFlag() = true;
}

std::optional<lists::AuspiciousSettings> AuspiciousFilterWindow::settings() {
    lists::AuspiciousSettings s;
    s.elements = elements_->settings();
    std::string *targets[5] = {&s.renge, &s.dige, &s.waige, &s.zongge, &s.sancai};
    for (int i = 0; i < 5; ++i) {
        auto g = toGbkOrWarn(boxes_[i + 1]->text(), this, boxes_[i + 1]);
        if (!g)
            return std::nullopt;
        *targets[i] = *g;
    }
    return s;
}

void AuspiciousFilterWindow::runAuspiciousFilter() {
    pass_->stop();
    list_->names()->clear();
    counter_->setText(u("0000"));
    const auto s = settings();
    const auto file = actions_.window().startResult().databaseFile;
    if (!s || file.empty())
        return;
    const std::string surname = gbkOrEmpty(actions_.currentSurname());
    pass_->start(file, [s = *s, surname](db::Database &db, const std::atomic<bool> *cancel,
                                         const lists::PassingRow &onRow, const std::function<void(int)> &onExamined) {
        return lists::runAuspiciousFilter(db, surname, s, cancel, onRow, onExamined);
    });
}

QDialog *AuspiciousFilterWindow::openPicker(int box) {
    const auto kind = box == 0   ? LuckPicker::Kind::Tiange
                      : box == 5 ? LuckPicker::Kind::ThreeTalent
                                 : LuckPicker::Kind::Grid;
    auto *picker = new LuckPicker(kind, actions_.window().database(), boxes_[box], this);
    picker->setWindowModality(Qt::WindowModal);
    picker->show();
    return picker;
}

void AuspiciousFilterWindow::closeEvent(QCloseEvent *event) {
    app::cancelFlag() = true;
    pass_->stop();
    actions_.window().show();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------

namespace {

struct LuckClass {
    const char *name;
    std::vector<int> numbers;
};

const std::vector<int> kGreatLuck = {1,  3,  5,  11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33, 35,
                                     37, 39, 41, 45, 47, 48, 52, 55, 57, 61, 63, 65, 67, 68, 81};

std::vector<LuckClass> numberClasses(bool tiange) {
    std::vector<int> great = kGreatLuck;
    if (!tiange)
        great.erase(std::remove(great.begin(), great.end(), 68), great.end());
    return {{"大吉", great},
            {"吉", {7, 8}},
            {"半吉", {6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77}},
            {"凶", {4,  9,  10, 12, 14, 19, 20, 22, 28, 36, 40, 42, 43, 44, 46, 50,
                    53, 54, 56, 59, 60, 62, 64, 66, 69, 70, 73, 74, 76, 78, 79, 80}},
            {"大凶", {2, 34}}};
}

const char *const kGridPickerChecks =
    "1,3,5,6,7,8,11,13,15,16,17,18,21,23,24,25,26,27,29,30,31,32,33,35,37,38,39,41,45,"
    "47,48,49,51,52,55,57,58,61,63,65,67,68,71,72,75,77,81,";

QString plain(const std::string &gbkHtml) {
    QString t = fromGbk(gbkHtml);
    t.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return t.simplified();
}

} // namespace

LuckPicker::LuckPicker(Kind kind, db::Database *db, QLineEdit *target, QWidget *parent)
    : QDialog(parent), kind_(kind), target_(target) {
    setAttribute(Qt::WA_DeleteOnClose);
    const bool talents = kind == Kind::ThreeTalent;
    setObjectName(talents ? u("三才筛选") : kind == Kind::Tiange ? u("天格筛选") : u("五格筛选"));
    setWindowTitle(talents                ? u("三才筛选")
                   : kind == Kind::Tiange ? u("注：天格是天生的，只与姓有关，所以吉凶是无法改变！")
                                          : u("五格数理筛选"));
    resize(talents ? 420 : 760, 560);
    list_ = new QTreeWidget(this);
    list_->setObjectName(u("数理列表"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    auto *classRow = new QHBoxLayout();
    if (talents) {
        list_->setHeaderLabels({u("三才"), u("吉凶")});
        if (db)
            for (const auto &r : db->query("SELECT \"title\", \"jx\" FROM \"SC\" ORDER BY rowid")) {
                auto *item = new QTreeWidgetItem(list_, {fromGbk(r.text(size_t{0})), plain(r.text(1))});
                const QString jx = item->text(1);
                item->setCheckState(0, jx == u("吉") || jx == u("平") ? Qt::Checked : Qt::Unchecked);
            }
        for (const char *c : {"吉", "平", "凶"}) {
            auto *box = new QCheckBox(u(c), this);
            box->setObjectName(u(c));
            classRow->addWidget(box);
            classes_.push_back(box);
        }
    } else {
        list_->setHeaderLabels({u("数理"), u("含义"), u("吉凶"), u("暗示"), u("详解")});
        const std::vector<int> checks = lists::numberList(kGridPickerChecks);
        int n = 0;
        if (db)
            for (const auto &r : db->query("SELECT \"yy\", \"jx\", \"as\", \"content\" FROM \"N81\" ORDER BY rowid")) {
                ++n;
                auto *item = new QTreeWidgetItem(list_, {QString::number(n), plain(r.text(size_t{0})), plain(r.text(1)),
                                                         plain(r.text(2)), plain(r.text(3))});
                const bool on = kind == Kind::Tiange || std::find(checks.begin(), checks.end(), n) != checks.end();
                item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            }
        for (const auto &c : numberClasses(kind == Kind::Tiange)) {
            auto *box = new QCheckBox(u(c.name), this);
            box->setObjectName(u(c.name));
            classRow->addWidget(box);
            classes_.push_back(box);
        }
    }
    for (QCheckBox *box : classes_)
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) { applyClass(box->objectName(), on); });
    classRow->addStretch();
    auto *ok = new QPushButton(u("确定"), this);
    ok->setObjectName(u("确定"));
    ok->setDefault(true);
    classRow->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &LuckPicker::confirm);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(classRow);
    layout->addWidget(list_, 1);
    list_->header()->setStretchLastSection(true);
    for (int c = 0; c + 1 < list_->columnCount(); ++c)
        list_->resizeColumnToContents(c);
}

QCheckBox *LuckPicker::classBox(const QString &name) const {
    for (QCheckBox *b : classes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void LuckPicker::applyClass(const QString &name, bool on) {
    const auto state = on ? Qt::Checked : Qt::Unchecked;
    if (kind_ == Kind::ThreeTalent) {
        for (int r = 0; r < list_->topLevelItemCount(); ++r)
            if (list_->topLevelItem(r)->text(1) == name)
                list_->topLevelItem(r)->setCheckState(0, state);
        return;
    }
    for (const auto &c : numberClasses(kind_ == Kind::Tiange))
        if (u(c.name) == name)
            for (int n : c.numbers)
                if (n >= 1 && n <= list_->topLevelItemCount())
                    list_->topLevelItem(n - 1)->setCheckState(0, state);
}

void LuckPicker::confirm() {
    QString text;
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        if (list_->topLevelItem(r)->checkState(0) == Qt::Checked)
            text += list_->topLevelItem(r)->text(0) + QLatin1Char(',');
    if (target_) {
        target_->setText(text);
        target_->setCursorPosition(0);
    }
    accept();
}

} // namespace divuza::ui
