#include "ui/tools/naming_windows.h"

#include "app/program_state.h"
#include "text/gbk_text.h"
#include "tools/english_names.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

// Rows added per timer tick: small enough that the window answers at once between ticks.
constexpr size_t kEnglishSlice = 8;
constexpr int kNicknameSlice = 5;

template <class W> W *named(W *w, const QString &name) {
    w->setObjectName(name);
    return w;
}

} // namespace

EnglishNameWindow::EnglishNameWindow(const QString &surname, bool male, QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("取英文名"));
    setWindowTitle(QStringLiteral("取英文名"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 520);

    auto *layout = new QVBoxLayout(this);
    auto *input = named(new QGroupBox(QStringLiteral("输入中文姓名"), this), QStringLiteral("输入中文姓名"));
    auto *grid = new QGridLayout(input);
    grid->setHorizontalSpacing(8);
    surname_ = named(new QLineEdit(surname, input), QStringLiteral("编辑框英文名姓"));
    given_ = named(new QLineEdit(input), QStringLiteral("编辑框英文名名"));
    given_->setPlaceholderText(QStringLiteral("宝宝的中文名字，如 明轩"));
    male_ = named(new QRadioButton(QStringLiteral("男"), input), QStringLiteral("单选框英文名男"));
    female_ = named(new QRadioButton(QStringLiteral("女"), input), QStringLiteral("单选框英文名女"));
    (male ? male_ : female_)->setChecked(true);
    auto *go = named(new QPushButton(QStringLiteral("生成"), input), QStringLiteral("生成"));
    go->setDefault(true);
    auto *nameLabel = new QLabel(QStringLiteral("姓："), input);
    nameLabel->setBuddy(surname_);
    auto *givenLabel = new QLabel(QStringLiteral("名："), input);
    givenLabel->setBuddy(given_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(surname_, 0, 1);
    grid->addWidget(givenLabel, 0, 2);
    grid->addWidget(given_, 0, 3);
    auto *sexRow = new QHBoxLayout();
    sexRow->addWidget(new QLabel(QStringLiteral("性别："), input));
    sexRow->addWidget(male_);
    sexRow->addWidget(female_);
    sexRow->addStretch();
    grid->addLayout(sexRow, 1, 0, 1, 3);
    grid->addWidget(go, 1, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    layout->addWidget(input);

    auto *result = named(new QGroupBox(QStringLiteral("英文名"), this), QStringLiteral("英文名"));
    auto *resultLayout = new QVBoxLayout(result);
    list_ = named(new QListWidget(result), QStringLiteral("列表框英文名"));
    list_->setWordWrap(true);
    resultLayout->addWidget(list_);
    layout->addWidget(result, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &EnglishNameWindow::addSlice);
    connect(go, &QPushButton::clicked, this, &EnglishNameWindow::generate);
    connect(given_, &QLineEdit::returnPressed, this, &EnglishNameWindow::generate);
    given_->setFocus();
}

EnglishNameWindow::~EnglishNameWindow() {
    app::cancelFlag() = true;
}

bool EnglishNameWindow::listing() const {
    return timer_->isActive();
}

void EnglishNameWindow::generate() {
    if (surname_->text().trimmed().isEmpty()) {
        surname_->setFocus();
        QMessageBox::information(this, windowTitle(), QStringLiteral("请输入姓氏"));
        return;
    }
    if (given_->text().trimmed().isEmpty()) {
        given_->setFocus();
        QMessageBox::information(this, windowTitle(), QStringLiteral("请输入名字"));
        return;
    }
    if (!male_->isChecked() && !female_->isChecked())
        return;
    const auto given = toGbkOrWarn(given_->text().trimmed(), this, given_);
    if (!given)
        return;
    list_->clear();
    app::cancelFlag() = false;
    pending_ = tools::listEnglishNames(*given, male_->isChecked());
    next_ = 0;
    timer_->start();
}

void EnglishNameWindow::addSlice() {
    for (size_t n = 0; n < kEnglishSlice && next_ < pending_.size() && !app::cancelFlag(); ++n)
        list_->addItem(fromGbk(pending_[next_++]));
    if (next_ >= pending_.size() || app::cancelFlag())
        timer_->stop();
}

void EnglishNameWindow::closeEvent(QCloseEvent *event) {
    app::cancelFlag() = true;
    timer_->stop();
    emit closed();
    QWidget::closeEvent(event);
}

NicknameWindow::NicknameWindow(std::string surname, QWidget *parent)
    : QWidget(parent, Qt::Window), surname_(std::move(surname)), rng_(std::random_device()()) {
    setObjectName(QStringLiteral("取小名"));
    setWindowTitle(QStringLiteral("取小名"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);
    app::cancelFlag() = true;

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("“小名”一般只在家庭和亲朋好友之间使用。但“小名”却是我们“尊姓大名”的前身。"
                                            "同一小名，不同人使用，数里评价不同"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *controls = new QHBoxLayout();
    controls->setSpacing(12);
    patterns_ = new QButtonGroup(this);
    const struct {
        const char *text, *example;
        tools::NicknamePattern pattern;
    } choices[] = {{"【AA型】", "如(贝贝)", tools::NicknamePattern::Double},
                   {"【小A型】", "如(小宇)", tools::NicknamePattern::XiaoPrefix},
                   {"【A儿型】", "如(花儿)", tools::NicknamePattern::ErSuffix}};
    for (const auto &c : choices) {
        auto *radio = named(new QRadioButton(QString::fromUtf8(c.text), this), QString::fromUtf8(c.text));
        patterns_->addButton(radio, static_cast<int>(c.pattern));
        controls->addWidget(radio);
        auto *example = hintLabel(QString::fromUtf8(c.example), this);
        controls->addWidget(example);
        controls->addSpacing(8);
    }
    patterns_->button(static_cast<int>(tools::NicknamePattern::Double))->setChecked(true);
    anyCharacter_ = named(new QCheckBox(QStringLiteral("从全部常用字中抽取"), this), QStringLiteral("从全部常用字中抽取"));
    anyCharacter_->setToolTip(QStringLiteral("不勾选时只从适合小名的字（可爱的音、小动物、花草、美德等）中抽取"));
    controls->addWidget(anyCharacter_);
    generate_ = named(new QPushButton(QStringLiteral("生成"), this), QStringLiteral("生成"));
    auto *custom = named(new QPushButton(QStringLiteral("自定义测算"), this), QStringLiteral("自定义测算"));
    input_ = named(new QLineEdit(this), QStringLiteral("编辑框小名"));
    input_->setPlaceholderText(QStringLiteral("在这里输入小名"));
    input_->setMaxLength(12);
    input_->setMinimumWidth(input_->fontMetrics().horizontalAdvance(input_->placeholderText()) + 24);
    controls->addStretch();
    controls->addWidget(generate_);
    controls->addWidget(input_);
    controls->addWidget(custom);
    layout->addLayout(controls);

    table_ = named(new QTableWidget(0, 7, this), QStringLiteral("超级列表框小名"));
    table_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("小名"), QStringLiteral("读音"),
                                       QStringLiteral("五行"), QStringLiteral("康熙笔画"),
                                       QStringLiteral("评价(双击复制)"), QStringLiteral("吉凶")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    table_->setToolTip(QStringLiteral("双击一行，复制小名、读音、评价与吉凶"));
    layout->addWidget(table_, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &NicknameWindow::addRow);
    connect(generate_, &QPushButton::clicked, this, &NicknameWindow::generate);
    connect(custom, &QPushButton::clicked, this, &NicknameWindow::evaluate);
    connect(input_, &QLineEdit::returnPressed, this, &NicknameWindow::evaluate);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { copyRow(row); });
}

NicknameWindow::~NicknameWindow() {
    app::cancelFlag() = true;
}

bool NicknameWindow::busy() const {
    return timer_->isActive();
}

void NicknameWindow::generate() {
    if (busy())
        return;
    rows_.clear();
    table_->setRowCount(0);
    const int id = patterns_->checkedId();
    if (id < 0)
        return; // no pattern chosen: nothing to make, and the window stays idle
    pattern_ = static_cast<tools::NicknamePattern>(id);
    drawAny_ = anyCharacter_->isChecked();
    app::cancelFlag() = false;
    generate_->setEnabled(false);
    timer_->start();
}

void NicknameWindow::addRow() {
    for (int n = 0; n < kNicknameSlice; ++n) {
        if (app::cancelFlag() || static_cast<int>(rows_.size()) >= tools::kNicknameRows) {
            finish();
            return;
        }
        const std::string x = tools::drawNicknameCharacter(rng_, pattern_, drawAny_);
        rows_.push_back(tools::nicknameRow(pattern_, x, surname_, static_cast<int>(rows_.size()) + 1));
        appendRow(rows_.back());
    }
}

void NicknameWindow::finish() {
    timer_->stop();
    generate_->setEnabled(true);
    app::cancelFlag() = true;
    tools::sortNicknamesByLuck(rows_);
    showRows();
    emit generated();
}

void NicknameWindow::showRows() {
    table_->setRowCount(0);
    for (const auto &r : rows_)
        appendRow(r);
}

void NicknameWindow::appendRow(const tools::NicknameRow &row) {
    const int at = table_->rowCount();
    table_->insertRow(at);
    const QString cells[] = {
        QString::number(row.number), fromGbk(row.nickname), fromGbk(row.reading), fromGbk(row.elements),
        fromGbk(row.strokes),        fromGbk(row.verse),    fromGbk(row.luck)};
    for (int c = 0; c < 7; ++c)
        table_->setItem(at, c, new QTableWidgetItem(cells[c]));
}

void NicknameWindow::evaluate() {
    if (busy())
        return;
    input_->show();
    input_->setFocus();
    rows_.clear();
    table_->setRowCount(0);
    const QString typed = input_->text();
    if (typed.isEmpty())
        return;
    const auto text = toGbkOrWarn(typed, this, input_);
    if (!text)
        return;
    rows_.push_back(tools::evaluateNickname(*text, surname_));
    showRows();
}

void NicknameWindow::copyRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    QApplication::clipboard()->setText(fromGbk(tools::nicknameCopyText(rows_[static_cast<size_t>(row)])));
}

void NicknameWindow::closeEvent(QCloseEvent *event) {
    if (busy()) {
        event->ignore();
        return;
    }
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace divuza::ui
