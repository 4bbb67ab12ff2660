#include "ui/shell/baby_page.h"
#include "text/gbk_text.h"

#include "app/ini_file.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "calendar/cities.h"
#include "tools/surname_origin.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace divuza::ui {

void saveNamingOption(const std::filesystem::path &dataFolder, const std::function<void(app::BabyProfile &)> &change) {
    app::IniFile ini = app::IniFile::load(dataFolder / app::kSettingsFile).value_or(app::IniFile());
    app::BabyProfile p = app::readNamingOptions(ini, {});
    change(p);
    app::writeNamingOptions(ini, p);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    ini.save(dataFolder / app::kSettingsFile);
}
namespace {

// The digits typed into the small box "编辑框3" that reveal the hidden option groups.
constexpr char16_t kElementDigit = u'5';
constexpr char16_t kLateHourDigit = u'8';

QComboBox *makeList(QWidget *parent, const QString &name, const QStringList &items, const QString &current) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentText(current);
    return c;
}

QStringList numbered(int from, int to, int width) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return l;
}

QString gbkText(const std::string &gbk) { return fromGbk(gbk); }

std::string gbkOf(const QString &s) { return toGbk(s).value_or(std::string()); }

void selectIfPresent(QComboBox *c, const std::string &gbk) {
    const int i = c->findText(fromGbk(gbk));
    if (i >= 0)
        c->setCurrentIndex(i);
}

class PressFilter : public QObject {
public:
    PressFilter(QObject *parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseButtonPress)
            f_();
        return false;
    }

private:
    std::function<void()> f_;
};

/// True when every character of the surname (spaces aside) is a Chinese character.
bool surnameLooksChinese(const QString &surname) {
    for (const QChar c : surname)
        if (!c.isSpace() && c.script() != QChar::Script_Han)
            return false;
    return true;
}

} // namespace

BabyPage::BabyPage(MainWindow &window, QWidget *page) : QObject(page), window_(window) {
    auto *outer = static_cast<QVBoxLayout *>(page->layout());

    auto *head = new QHBoxLayout();
    revealBox_ = new QLineEdit(QStringLiteral("1、"), page);
    revealBox_->setObjectName(QStringLiteral("编辑框3"));
    revealBox_->setMaximumWidth(revealBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    revealLabel_ = new QLabel(QStringLiteral("请设置宝宝相关信息"), page);
    revealLabel_->setObjectName(QStringLiteral("标签1"));
    QFont big = revealLabel_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    revealLabel_->setFont(big);
    revealLabel_->installEventFilter(new PressFilter(revealLabel_, [this] { onRevealPressed(); }));
    head->addWidget(revealBox_);
    head->addWidget(revealLabel_, 1);
    outer->addLayout(head);

    auto *form = new QGridLayout();
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    int row = 0;

    form->addWidget(new QLabel(QStringLiteral("宝宝姓氏："), page), row, 0);
    surname_ = new QLineEdit(page);
    surname_->setObjectName(QStringLiteral("编辑框姓氏"));
    surname_->setPlaceholderText(QStringLiteral("单姓或复姓，如 李、欧阳"));
    surname_->setMinimumWidth(surname_->fontMetrics().horizontalAdvance(surname_->placeholderText()) + 40);
    surname_->setMaxLength(8);
    form->addWidget(surname_, row, 1);
    auto *sexRow = new QHBoxLayout();
    male_ = new QRadioButton(QStringLiteral("男"), page);
    male_->setObjectName(QStringLiteral("单选框男"));
    female_ = new QRadioButton(QStringLiteral("女"), page);
    female_->setObjectName(QStringLiteral("单选框女"));
    male_->setChecked(true);
    auto *sex = new QButtonGroup(page);
    sex->addButton(male_);
    sex->addButton(female_);
    sexRow->addWidget(new QLabel(QStringLiteral("性别："), page));
    sexRow->addWidget(male_);
    sexRow->addWidget(female_);
    sexRow->addStretch();
    form->addLayout(sexRow, row, 2, 1, 3);
    ++row;

    form->addWidget(new QLabel(QStringLiteral("名字总长："), page), row, 0);
    length_ = makeList(page, QStringLiteral("组合框设置名字个数"), {QStringLiteral("二字"), QStringLiteral("三字"),
                                                                    QStringLiteral("四字")},
                       QStringLiteral("三字"));
    form->addWidget(length_, row, 1);
    form->addWidget(new QLabel(QStringLiteral("（含姓氏）"), page), row, 2, 1, 3);
    ++row;

    form->addWidget(new QLabel(QStringLiteral("出生时间："), page), row, 0);
    auto *dateRow = new QHBoxLayout();
    birthKind_ = makeList(page, QStringLiteral("组合框出生日1"),
                          {QStringLiteral("生日"), QStringLiteral("预产期"), QStringLiteral("未知")},
                          QStringLiteral("生日"));
    year_ = makeList(page, QStringLiteral("组合框年1"), numbered(1900, 2100, 4), QStringLiteral("2014"));
    month_ = makeList(page, QStringLiteral("组合框月1"), numbered(1, 12, 2), QStringLiteral("01"));
    day_ = makeList(page, QStringLiteral("组合框日1"), numbered(1, 31, 2), QStringLiteral("01"));
    hour_ = makeList(page, QStringLiteral("组合框时1"), numbered(1, 23, 2) << QStringLiteral("00"),
                     QStringLiteral("01"));
    minute_ = makeList(page, QStringLiteral("组合框分1"), numbered(1, 59, 2) << QStringLiteral("00"),
                       QStringLiteral("01"));
    dateRow->addWidget(birthKind_);
    const std::pair<QComboBox *, const char *> parts[] = {
        {year_, "年"}, {month_, "月"}, {day_, "日"}, {hour_, "时"}, {minute_, "分"}};
    for (const auto &[box, unit] : parts) {
        dateRow->addWidget(box);
        dateRow->addWidget(new QLabel(QString::fromUtf8(unit), page));
    }
    dateRow->addStretch();
    form->addLayout(dateRow, row, 1, 1, 4);
    ++row;

    // How the clock time becomes the moment of the chart.
    auto *momentRow = new QHBoxLayout();
    summerTime_ = new QCheckBox(QStringLiteral("1986–1991年夏令时期间出生的，按北京时间减去1小时"), page);
    summerTime_->setObjectName(QStringLiteral("选择框夏令时"));
    summerTime_->setChecked(true);
    summerTime_->setToolTip(QStringLiteral("有的医院当年记录的是标准时间，此时请取消勾选"));
    hourUnknown_ = new QCheckBox(QStringLiteral("时辰不详"), page);
    hourUnknown_->setObjectName(QStringLiteral("选择框时辰不详"));
    hourUnknown_->setToolTip(QStringLiteral("只排年、月、日三柱，五行与喜用神不计时柱"));
    momentRow->addWidget(summerTime_);
    momentRow->addWidget(hourUnknown_);
    momentRow->addStretch();
    form->addWidget(new QLabel(QStringLiteral("时间校正："), page), row, 0);
    form->addLayout(momentRow, row, 1, 1, 4);
    ++row;

    auto *placeRow = new QHBoxLayout();
    trueSolar_ = new QCheckBox(QStringLiteral("按出生地真太阳时排盘"), page);
    trueSolar_->setObjectName(QStringLiteral("选择框真太阳时"));
    province_ = new QComboBox(page);
    province_->setObjectName(QStringLiteral("组合框出生省份"));
    province_->addItem(QString());
    for (const std::string &p : calendar::cityProvinces())
        province_->addItem(gbkText(p));
    city_ = new QComboBox(page);
    city_->setObjectName(QStringLiteral("组合框出生城市"));
    city_->setMinimumContentsLength(6);
    longitude_ = new QLineEdit(page);
    longitude_->setObjectName(QStringLiteral("编辑框出生经度"));
    longitude_->setPlaceholderText(QStringLiteral("如 87.6"));
    longitude_->setMaximumWidth(longitude_->fontMetrics().horizontalAdvance(QStringLiteral("000.0000")) + 16);
    longitude_->setToolTip(QStringLiteral("出生地的东经度数，可选城市自动填入，也可直接输入"));
    placeRow->addWidget(trueSolar_);
    placeRow->addWidget(province_);
    placeRow->addWidget(city_);
    placeRow->addWidget(new QLabel(QStringLiteral("东经"), page));
    placeRow->addWidget(longitude_);
    placeRow->addWidget(new QLabel(QStringLiteral("°"), page));
    placeRow->addStretch();
    form->addWidget(new QLabel(QStringLiteral("出生地："), page), row, 0);
    form->addLayout(placeRow, row, 1, 1, 4);
    ++row;

    auto *fixedRow = new QHBoxLayout();
    fixedOn_ = new QCheckBox(QStringLiteral("第"), page);
    fixedOn_->setObjectName(QStringLiteral("选择框自定义名字"));
    fixedPosition_ = makeList(page, QStringLiteral("组合框名字限定字位数"),
                              {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, QStringLiteral("2"));
    fixedChar_ = new QLineEdit(QStringLiteral("玉"), page);
    fixedChar_->setObjectName(QStringLiteral("编辑框限定字"));
    fixedChar_->setMaximumWidth(fixedChar_->fontMetrics().horizontalAdvance(QStringLiteral("玉玉玉")) + 12);
    auto *fixedNote = new QLabel(QStringLiteral("一般不建议勾选"), page);
    fixedNote->setStyleSheet(QStringLiteral("color: #888;"));
    fixedRow->addWidget(fixedOn_);
    fixedRow->addWidget(fixedPosition_);
    fixedRow->addWidget(new QLabel(QStringLiteral("个字固定为"), page));
    fixedRow->addWidget(fixedChar_);
    fixedRow->addWidget(fixedNote);
    fixedRow->addStretch();
    form->addWidget(new QLabel(QStringLiteral("固定用字："), page), row, 0);
    form->addLayout(fixedRow, row, 1, 1, 4);
    ++row;

    autoMatch_ = new QCheckBox(QStringLiteral("自动匹配喜用神"), page);
    autoMatch_->setObjectName(QStringLiteral("选择框2"));
    form->addWidget(new QLabel(QStringLiteral("五行："), page), row, 0);
    form->addWidget(autoMatch_, row, 1, 1, 4);
    ++row;
    elders_ = new QLineEdit(page);
    elders_->setObjectName(QStringLiteral("长辈姓名"));
    elders_->setPlaceholderText(QStringLiteral("如：张国强，李秀英（生成时避开长辈名中的字与同音字）"));
    elders_->setToolTip(QStringLiteral("几位长辈的姓名，用逗号或顿号隔开；名字用了其中名字的字或同音字时不列出"));
    form->addWidget(new QLabel(QStringLiteral("长辈姓名："), page), row, 0);
    form->addWidget(elders_, row, 1, 1, 4);
    ++row;
    smoothPairsOnly_ = new QCheckBox(QStringLiteral("只列出搭配通顺的名字"), page);
    smoothPairsOnly_->setObjectName(QStringLiteral("只列出搭配通顺的名字"));
    smoothPairsOnly_->setChecked(true);
    smoothPairsOnly_->setToolTip(QStringLiteral("两个字意思不相配的名字（如两个都是玉石名、两个都是具体的物）不列出；"
                                                "取消勾选则列出所有名字"));
    form->addWidget(new QLabel(QStringLiteral("字的搭配："), page), row, 0);
    form->addWidget(smoothPairsOnly_, row, 1, 1, 4);
    ++row;
    // The choice holds for every later run at once, saved or not: it is written when it changes.
    connect(smoothPairsOnly_, &QCheckBox::toggled, this, [this](bool on) {
        saveNamingOption(window_.startResult().dataFolder, [on](app::BabyProfile &p) { p.smoothPairsOnly = on; });
    });
    form->setColumnStretch(4, 1);
    outer->addLayout(form);

    elementGroup_ = new QGroupBox(page);
    elementGroup_->setObjectName(QStringLiteral("分组框23"));
    auto *eg = new QGridLayout(elementGroup_);
    eg->addWidget(new QLabel(QStringLiteral("包含五行："), elementGroup_), 0, 0);
    const char *names[] = {"金", "木", "水", "火", "土"};
    auto *boxes = new QHBoxLayout();
    for (int i = 0; i < app::kElementCount; ++i) {
        elements_[i] = new QCheckBox(QString::fromUtf8(names[i]), elementGroup_);
        elements_[i]->setObjectName(QStringLiteral("选择框%1").arg(i + 3));
        boxes->addWidget(elements_[i]);
    }
    boxes->addStretch();
    eg->addLayout(boxes, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("(一般不需人工设定，通常情况下可直接勾选  【自动匹配喜用神】)"), elementGroup_),
                  1, 1);
    eg->addWidget(new QLabel(QStringLiteral("(姓氏对应五行，自动勾选，不可选择)"), elementGroup_), 2, 1);
    elementGroup_->hide();
    outer->addWidget(elementGroup_);

    lateHourGroup_ = new QGroupBox(page);
    lateHourGroup_->setObjectName(QStringLiteral("分组框24"));
    auto *lg = new QHBoxLayout(lateHourGroup_);
    lg->addWidget(new QLabel(QStringLiteral("23时处理："), lateHourGroup_));
    lateHour_ = new QCheckBox(QStringLiteral("勾选后，按农历历法，23时出生的宝宝，农历日期将计算为为第二天的子时"),
                              lateHourGroup_);
    lateHour_->setObjectName(QStringLiteral("选择框1"));
    lg->addWidget(lateHour_, 1);
    lateHourGroup_->hide();
    outer->addWidget(lateHourGroup_);

    auto *buttons = new QHBoxLayout();
    auto *chart = new QPushButton(QStringLiteral("查看生辰八字"), page);
    chart->setObjectName(QStringLiteral("查看生辰八字"));
    auto *saveButton = new QPushButton(QStringLiteral("保存设置"), page);
    saveButton->setObjectName(QStringLiteral("保存设置"));
    saveButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(chart);
    buttons->addWidget(saveButton);
    outer->addLayout(buttons);
    outer->addStretch(1);

    fixedPosition_->setEnabled(false);
    fixedChar_->setEnabled(false);
    connect(surname_, &QLineEdit::textChanged, this, &BabyPage::onSurnameEdited);
    connect(fixedOn_, &QCheckBox::clicked, this, &BabyPage::onFixedToggled);
    connect(autoMatch_, &QCheckBox::clicked, this, &BabyPage::onAutoMatchClicked);
    connect(saveButton, &QPushButton::clicked, this, &BabyPage::save);
    connect(province_, &QComboBox::activated, this, &BabyPage::onProvinceChosen);
    connect(city_, &QComboBox::activated, this, &BabyPage::onCityChosen);
    for (QCheckBox *box : {summerTime_, hourUnknown_, trueSolar_})
        connect(box, &QCheckBox::toggled, this, &BabyPage::onMomentOptionsChanged);
    connect(longitude_, &QLineEdit::editingFinished, this, &BabyPage::momentOptionsChanged);
    // The chart and score pages are built on first show: they take the profile copied before.
    connect(&window_, &MainWindow::pageReady, this, [this](int index) {
        if (copied_ && (index == 2 || index == 3)) {
            const app::BabyProfile p = *copied_;
            copyToOtherPages(p);
        }
    });
    onMomentOptionsChanged();
}

void BabyPage::onProvinceChosen() {
    city_->clear();
    for (const calendar::City &c : calendar::citiesOf(gbkOf(province_->currentText())))
        city_->addItem(gbkText(c.name), c.longitude);
    city_->setCurrentIndex(-1);
}

void BabyPage::onCityChosen() {
    if (city_->currentIndex() < 0)
        return;
    longitude_->setText(QString::number(city_->currentData().toDouble(), 'f', 2));
    emit momentOptionsChanged();
}

void BabyPage::onMomentOptionsChanged() {
    const bool known = !hourUnknown_->isChecked();
    hour_->setEnabled(known);
    minute_->setEnabled(known);
    summerTime_->setEnabled(known);
    trueSolar_->setEnabled(known);
    const bool place = known && trueSolar_->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{province_, city_, longitude_})
        w->setEnabled(place);
    emit momentOptionsChanged();
}

app::BabyProfile BabyPage::profile() const {
    app::BabyProfile p;
    p.surname = gbkOf(surname_->text());
    p.male = male_->isChecked();
    p.nameLength = gbkOf(length_->currentText());
    p.year = gbkOf(year_->currentText());
    p.month = gbkOf(month_->currentText());
    p.day = gbkOf(day_->currentText());
    p.hour = gbkOf(hour_->currentText());
    p.minute = gbkOf(minute_->currentText());
    p.fixedOn = fixedOn_->isChecked();
    p.fixedPosition = gbkOf(fixedPosition_->currentText());
    p.fixedCharacter = gbkOf(fixedChar_->text());
    for (int i = 0; i < app::kElementCount; ++i) {
        p.elements[i] = elements_[i]->isChecked();
        p.elementEnabled[i] = elements_[i]->isEnabled();
    }
    p.autoMatch = autoMatch_->isChecked();
    p.lateHourNextDay = lateHour_->isChecked();
    p.summerTime = summerTime_->isChecked();
    p.trueSolar = trueSolar_->isChecked();
    p.birthProvince = gbkOf(province_->currentText());
    p.birthCity = gbkOf(city_->currentText());
    p.longitude = gbkOf(longitude_->text());
    p.hourUnknown = hourUnknown_->isChecked();
    p.elders = gbkOf(elders_->text());
    p.smoothPairsOnly = smoothPairsOnly_->isChecked();
    if (auto *any = window_.findChild<QCheckBox *>(QStringLiteral("保留性别倾向相反的名字")))
        p.anySexLean = any->isChecked();
    return p;
}

void BabyPage::applyElements(const app::BabyProfile &p) {
    for (int i = 0; i < app::kElementCount; ++i) {
        elements_[i]->setChecked(p.elements[i]);
        elements_[i]->setEnabled(p.elementEnabled[i]);
    }
}

void BabyPage::setProfile(const app::BabyProfile &p) {
    surname_->setText(gbkText(p.surname)); // runs the surname-changed rule
    selectIfPresent(length_, p.nameLength);
    selectIfPresent(year_, p.year);
    selectIfPresent(month_, p.month);
    selectIfPresent(day_, p.day);
    selectIfPresent(hour_, p.hour);
    selectIfPresent(minute_, p.minute);
    fixedOn_->setChecked(p.fixedOn);
    onFixedToggled();
    selectIfPresent(fixedPosition_, p.fixedPosition);
    fixedChar_->setText(gbkText(p.fixedCharacter));
    for (int i = 0; i < app::kElementCount; ++i)
        elements_[i]->setChecked(p.elements[i]); // disabled boxes stay disabled
    autoMatch_->setChecked(p.autoMatch);
    lateHour_->setChecked(p.lateHourNextDay);
    (p.male ? male_ : female_)->setChecked(true);
    summerTime_->setChecked(p.summerTime);
    hourUnknown_->setChecked(p.hourUnknown);
    trueSolar_->setChecked(p.trueSolar);
    province_->setCurrentText(gbkText(p.birthProvince));
    onProvinceChosen();
    city_->setCurrentIndex(city_->findText(gbkText(p.birthCity)));
    longitude_->setText(gbkText(p.longitude));
    elders_->setText(gbkText(p.elders));
    smoothPairsOnly_->setChecked(p.smoothPairsOnly);
    if (auto *any = window_.findChild<QCheckBox *>(QStringLiteral("保留性别倾向相反的名字")))
        any->setChecked(p.anySexLean);
    onMomentOptionsChanged();
}

void BabyPage::onSurnameEdited() {
    if (updating_)
        return;
    const QString typed = surname_->text();
    auto gbk = toGbk(typed);
    if (!gbk) {
        // A character the program cannot handle is refused where it is typed.
        updating_ = true;
        QString kept;
        for (const QChar c : typed)
            if (toGbk(QString(c)))
                kept += c;
        surname_->setText(kept);
        updating_ = false;
        toGbkOrWarn(typed, surname_->window(), surname_);
        gbk = toGbk(kept);
    }
    app::BabyProfile p = profile();
    p.surname = *gbk;
    app::applySurnameElements(p, [this](const std::string &ch) { return elementOf_ ? elementOf_(ch) : std::string(); });
    const QString cleaned = gbkText(p.surname);
    if (cleaned != surname_->text()) { // the rule took the spaces out
        updating_ = true;
        surname_->setText(cleaned);
        updating_ = false;
    }
    applyElements(p);
}

void BabyPage::onFixedToggled() {
    const bool on = fixedOn_->isChecked();
    fixedPosition_->setEnabled(on);
    fixedChar_->setEnabled(on);
}

void BabyPage::onAutoMatchClicked() {
    app::BabyProfile p = profile();
    app::applyAutoMatch(p, app::currentFavourable());
    applyElements(p);
}

void BabyPage::onRevealPressed() {
    const QString t = revealBox_->text();
    // Full-width digits count as well as half-width ones.
    if (t.contains(QChar(kElementDigit)) || t.contains(QChar(kElementDigit - u'0' + u'０')))
        elementGroup_->show();
    if (t.contains(QChar(kLateHourDigit)) || t.contains(QChar(kLateHourDigit - u'0' + u'０')))
        lateHourGroup_->show();
}

QWidget *BabyPage::focusTarget(app::FocusControl c) const {
    switch (c) {
    case app::FocusControl::Surname:
        return surname_;
    case app::FocusControl::FixedCharacter:
        return fixedChar_;
    case app::FocusControl::NameLength:
        return length_;
    case app::FocusControl::FixedPosition:
        return fixedPosition_;
    case app::FocusControl::BirthDay:
        return day_;
    case app::FocusControl::None:
        break;
    }
    return nullptr;
}

bool BabyPage::save() {
    QWidget *parent = surname_->window();
    for (auto [text, box] : {std::pair{surname_->text(), surname_}, std::pair{fixedChar_->text(), fixedChar_}})
        if (!toGbkOrWarn(text, parent, box))
            return false;
    if (!surnameLooksChinese(surname_->text())) {
        // Allowed by the rules, but most likely a slip: the user decides.
        const auto answer = QMessageBox::question(
            parent, QStringLiteral("提示"),
            QStringLiteral("宝宝姓氏“%1”中有非汉字的字符，姓氏应为汉字，否则无法按笔画评分。\n仍要保存吗？")
                .arg(surname_->text().trimmed()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            surname_->setFocus();
            surname_->selectAll();
            return false;
        }
    }
    app::BabyProfile p = profile();
    if (const auto refusal = app::checkProfile(p)) {
        QMessageBox::warning(parent, QStringLiteral("提示"), gbkText(refusal->message));
        if (QWidget *w = focusTarget(refusal->focus))
            w->setFocus();
        return false;
    }
    if (p.trueSolar && !p.hourUnknown && !app::longitudeOf(p.longitude)) {
        QMessageBox::warning(parent, QStringLiteral("提示"),
                             QStringLiteral("按真太阳时排盘时，请选择出生城市或填写出生地的东经度数（70至140）"));
        longitude_->setFocus();
        return false;
    }
    if (favourableOf_)
        app::setCurrentFavourable(text::withoutSpaces(favourableOf_(p)));
    p.fixedCharacter = text::withoutSpaces(p.fixedCharacter);
    fixedChar_->setText(gbkText(p.fixedCharacter));
    if (p.autoMatch) {
        app::applyAutoMatch(p, app::currentFavourable());
        applyElements(p);
    }
    if (const auto notice = app::elementNotice(p))
        QMessageBox::information(parent, QStringLiteral("提示"), gbkText(*notice));
    if (const auto refusal = app::checkElementCount(p)) {
        QMessageBox::warning(parent, QStringLiteral("提示"), gbkText(refusal->message));
        return false;
    }
    const auto folder = window_.startResult().dataFolder;
    const auto file = folder / app::kSettingsFile;
    app::IniFile ini = app::IniFile::load(file).value_or(app::IniFile());
    const std::string surname = text::withoutSpaces(p.surname);
    if (surname != app::savedSurname(ini))
        emit surnameChangedBySave();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    app::writeProfile(ini, p);
    app::writeMomentOptions(ini, p);
    app::writeNamingOptions(ini, p);
    if (!ini.save(file))
        QMessageBox::warning(parent, QStringLiteral("提示"),
                             QStringLiteral("无法写入设置文件：%1").arg(QString::fromStdString(file.string())));
    window_.showPage(0);
    window_.setStatusText(1, QStringLiteral("设置宝宝信息已完成，请选择其他操作，为宝宝生成名字！！"));
    if (db::Database *db = window_.database())
        tools::lookupSurnameOrigin(*db, surname);
    copyToOtherPages(p);
    emit saved();
    return true;
}

void BabyPage::copyToOtherPages(const app::BabyProfile &p) {
    copied_ = p;
    const QString s = gbkText(text::withoutSpaces(p.surname));
    for (const char *name : {"编辑框名字评分姓", "编辑框生辰八字姓"})
        if (auto *box = window_.findChild<QLineEdit *>(QString::fromUtf8(name)))
            box->setText(s);
    const std::pair<const char *, QComboBox *> copies[] = {
        {"组合框生辰八字年", year_},  {"组合框生辰八字月", month_}, {"组合框生辰八字日", day_},
        {"组合框生辰八字时", hour_},  {"组合框生辰八字分", minute_}, {"组合框名字评分年", year_},
        {"组合框名字评分月", month_}, {"组合框名字评分日", day_},
    };
    for (const auto &[name, from] : copies)
        if (auto *box = window_.findChild<QComboBox *>(QString::fromUtf8(name)))
            box->setCurrentText(from->currentText());
}

void BabyPage::restore(const std::filesystem::path &dataFolder) {
    auto ini = app::IniFile::load(dataFolder / app::kSettingsFile);
    if (!ini)
        return;
    setProfile(app::readNamingOptions(*ini, app::readMomentOptions(*ini, app::readProfile(*ini, profile()))));
    copyToOtherPages(profile());
}

} // namespace divuza::ui
