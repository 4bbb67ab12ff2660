/*
 * Builds three tool pages of the main window on demand: a monthly almanac with 吉 marks, a day
 * panel and a range search for 黄道吉日; a festival list for one year; and a table of years with
 * ganzhi, zodiac, 纳音, 立春 moment, 正月初一 and ages. Widgets are created with Chinese object names, and
 * later handlers find them again through findChild. A name set in a builder must therefore match
 * the one looked up in showDayPanel, searchGoodDays, searchYears or showAlmanacDay. Dates travel
 * between widgets through Qt::UserRole: a clicked search row or festival row selects that day in
 * the almanac calendar. Text from the calendar library is GBK and passes through gbkText before
 * display.
 */
#include "ui/calendar/almanac_tools.h"

#include "calendar/almanac.h"
#include "calendar/festivals.h"
#include "calendar/lunar_clock.h"
#include "calendar/signs.h"
#include "ui/calendar/lunar_widgets.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace divuza::ui {
namespace {

namespace cal = divuza::calendar;

// These indices identify tool pages to MainWindow. buildAlmanacTools, buildAlmanacPage and
// showAlmanacDay must agree on them.
constexpr int kAlmanacTool = 0;
constexpr int kFestivalTool = 1;
constexpr int kYearTool = 5;
// This is 200, 0, 0, the same red as the #c80000 style used for an auspicious verdict.
const QColor kGoodRed(200, 0, 0);

QDate qdate(const cal::GregorianDate &d) {
    return QDate(d.year, d.month, d.day);
}
cal::GregorianDate gdate(const QDate &d) {
    return cal::GregorianDate{d.year(), d.month(), d.day()};
}
QString gbkText(const std::string &s) {
    return fromGbk(s);
}

// The leap mark comes from the LunarDate's own flag; lunarDateText supplies only the year, month
// and day words.
QString lunarText(const cal::LunarDate &l) {
    const cal::LunarDateText t = cal::lunarDateText(l.year, l.month, l.day);
    return gbkText(t.year) + QStringLiteral("年") + (l.leap ? QStringLiteral("闰") : QString()) + gbkText(t.month) +
           QStringLiteral("月") + gbkText(t.day);
}

QString weekdayText(const QDate &d) {
    return gbkText(cal::weekdayName(cal::weekdayOf(d.year(), d.month(), d.day())));
}

// The month view of the tool: the lunar month calendar with 吉 in the corner of every 黄道吉日;
// with "只看吉日" the other days are dimmed.
class AlmanacCalendar : public LunarCalendarWidget {
public:
    using LunarCalendarWidget::LunarCalendarWidget;
    void setOnlyGood(bool on) {
        onlyGood_ = on;
        // updateCells repaints the month at once, so the veil appears or disappears when the box
        // is toggled.
        updateCells();
    }

protected:
    // The base cell is painted first and the overlay drawn on top. Days the almanac cannot cover
    // get no overlay.
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override {
        LunarCalendarWidget::paintCell(painter, rect, date);
        cal::DayAlmanac a;
        if (!cal::almanacOf(gdate(date), a))
            return;
        // save and restore keep the changed font and pen from carrying over into the next cell's
        // painting.
        painter->save();
        if (a.auspicious) {
            QFont f = painter->font();
            f.setPointSizeF(f.pointSizeF() * 0.8);
            f.setBold(true);
            painter->setFont(f);
            // On the selected day the mark uses the highlight text colour, so it stays readable
            // against the selection.
            painter->setPen(date == selectedDate() ? palette().color(QPalette::HighlightedText) : kGoodRed);
            painter->drawText(rect.adjusted(2, 1, -3, -1), Qt::AlignRight | Qt::AlignTop, QStringLiteral("吉"));
        } else if (onlyGood_) {
            QColor veil = palette().color(QPalette::Base);
            // The selected day gets a lighter veil (alpha 120 instead of 200), so the selection
            // still shows through.
            veil.setAlpha(date == selectedDate() ? 120 : 200);
            painter->fillRect(rect, veil);
        }
        painter->restore();
    }

private:
    bool onlyGood_ = false;
};

// The object name is the key showDayPanel uses to find this label. Selectable text lets the value
// be copied.
QLabel *valueLabel(const char *name, QWidget *parent) {
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Builds a flat list without root decoration. Uniform row heights spare the view from measuring
// each row, and columns resize to their contents.
QTreeWidget *listOf(const char *name, const QStringList &columns, QWidget *parent) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

void showDayPanel(QWidget *page, const QDate &date) {
    cal::DayAlmanac a;
    // A label that cannot be found is skipped quietly.
    auto set = [page](const char *name, const QString &text) {
        if (auto *l = page->findChild<QLabel *>(QString::fromUtf8(name)))
            l->setText(text);
    };
    // Outside the almanac's range, the five detail labels are emptied and the Gregorian date is
    // shown without a weekday. The verdict shows the out-of-range message instead.
    if (!cal::almanacOf(gdate(date), a)) {
        for (const char *name : {"标签黄历农历", "标签黄历干支", "标签黄历值星", "标签黄历天神", "标签黄历冲煞"})
            set(name, QString());
        set("标签黄历公历", date.toString(QStringLiteral("yyyy年M月d日")));
        set("标签黄历结论", gbkText(cal::dateCheckMessage(cal::DateCheck::OutOfRange)));
        return;
    }
    set("标签黄历公历", date.toString(QStringLiteral("yyyy年M月d日 ")) + weekdayText(date));
    set("标签黄历农历", lunarText(a.lunar));
    set("标签黄历干支", gbkText(cal::ganzhiName(a.yearPillar)) + QStringLiteral("年 ") +
                            gbkText(cal::ganzhiName(a.monthPillar)) + QStringLiteral("月 ") +
                            gbkText(cal::ganzhiName(a.dayPillar)) + QStringLiteral("日"));
    set("标签黄历值星", gbkText(cal::officerName(a.officer)) + QStringLiteral("日"));
    set("标签黄历天神", gbkText(cal::spiritName(a.spirit)) + QStringLiteral("（") +
                            gbkText(cal::pathName(a.yellowPath)) + QStringLiteral("）"));
    set("标签黄历冲煞", QStringLiteral("冲") + gbkText(cal::clashText(a)) + QStringLiteral("煞") +
                            gbkText(cal::directionName(a.shaDirection)));
    set("标签黄历结论", gbkText(cal::verdictText(a)));
    // The style is set to empty for a non-auspicious day, so the red bold from an earlier good day
    // does not stay.
    if (auto *verdict = page->findChild<QLabel *>(QStringLiteral("标签黄历结论")))
        verdict->setStyleSheet(a.auspicious ? QStringLiteral("color: #c80000; font-weight: bold;") : QString());
}

void searchGoodDays(QWidget *page) {
    auto *from = page->findChild<QDateEdit *>(QStringLiteral("日期框吉日从"));
    auto *to = page->findChild<QDateEdit *>(QStringLiteral("日期框吉日到"));
    auto *list = page->findChild<QTreeWidget *>(QStringLiteral("列表框吉日"));
    auto *result = page->findChild<QLabel *>(QStringLiteral("标签吉日查找结果"));
    // The list is cleared first, so a refused range leaves it empty rather than showing the
    // previous results.
    list->clear();
    const QDate a = from->date(), b = to->date();
    if (b < a) {
        result->setText(QStringLiteral("结束日期早于开始日期，请重新选择。"));
        return;
    }
    // A range of up to one calendar year is accepted. From 2024-03-01, an end of 2025-03-01
    // passes, but 2025-03-02 is refused.
    if (b > a.addYears(1)) {
        result->setText(QStringLiteral("一次最多查找一年，请缩短日期范围。"));
        return;
    }
    // The count in the result line is the number of entries almanacRange returns for this call.
    const auto days = cal::almanacRange(gdate(a), gdate(b), true);
    QList<QTreeWidgetItem *> rows;
    for (const cal::DayAlmanac &d : days) {
        const QDate date = qdate(d.date);
        // The column order here must follow the header given at 575.
        auto *row = new QTreeWidgetItem({date.toString(Qt::ISODate), weekdayText(date), lunarText(d.lunar),
                                         gbkText(cal::ganzhiName(d.dayPillar)), gbkText(cal::officerName(d.officer)),
                                         gbkText(cal::spiritName(d.spirit)),
                                         QStringLiteral("冲") + gbkText(cal::clashText(d)) + QStringLiteral("煞") +
                                             gbkText(cal::directionName(d.shaDirection))});
        // The date stored here lets a click on the row select that day in the calendar (see 589).
        row->setData(0, Qt::UserRole, date);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    result->setText(QStringLiteral("%1至%2共有%3个黄道吉日。")
                        .arg(a.toString(QStringLiteral("yyyy年M月d日")), b.toString(QStringLiteral("yyyy年M月d日")))
                        .arg(days.size()));
}

void buildAlmanacPage(MainWindow &w) {
    QWidget *page = w.toolPage(kAlmanacTool);
    // The page is expected to arrive with a QVBoxLayout; the cast does not check this.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto *columns = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    auto *calendar = new AlmanacCalendar(page);
    calendar->setObjectName(QStringLiteral("月历黄道吉日"));
    calendar->setLocale(chinese);
    calendar->setMinimumSize(380, 260); // the tools page is shorter than the lunar clock's window
    left->addWidget(calendar, 1);
    auto *onlyGood = new QCheckBox(QStringLiteral("只看吉日"), page);
    onlyGood->setObjectName(QStringLiteral("选择框只看吉日"));
    onlyGood->setToolTip(QStringLiteral("月历中淡去不是黄道吉日的日子；带“吉”字的是黄道吉日"));
    left->addWidget(onlyGood);
    // The month view and the right-hand column share the width 3 to 2.
    columns->addLayout(left, 3);

    // The day panel above the range search, beside the month view.
    auto *right = new QVBoxLayout();
    auto *panel = new QGroupBox(QStringLiteral("当日黄历"), page);
    panel->setObjectName(QStringLiteral("分组框当日黄历"));
    auto *form = new QFormLayout(panel);
    form->setVerticalSpacing(3);
    // Each caption is paired with the object name that showDayPanel writes to.
    const struct {
        const char *caption, *name;
    } rows[] = {{"公历：", "标签黄历公历"}, {"农历：", "标签黄历农历"}, {"干支：", "标签黄历干支"},
                {"值星：", "标签黄历值星"}, {"天神：", "标签黄历天神"}, {"冲煞：", "标签黄历冲煞"},
                {"结论：", "标签黄历结论"}};
    for (const auto &r : rows)
        form->addRow(QString::fromUtf8(r.caption), valueLabel(r.name, panel));
    auto *note = hintLabel(QStringLiteral("黄道吉日：黄道日且值星为除、定、执、危、成、开；月份从“节”的当天算起。"
                                          "宜忌条目出自成套的择日规则，本软件没有完整收录，故不列出。"),
                           panel, true);
    note->setObjectName(QStringLiteral("标签黄历说明"));
    form->addRow(note);
    right->addWidget(panel);

    auto *search = new QGroupBox(QStringLiteral("查找黄道吉日（一次最多一年）"), page);
    search->setObjectName(QStringLiteral("分组框吉日查找"));
    auto *searchLayout = new QVBoxLayout(search);
    auto *range = new QHBoxLayout();
    auto *from = new QDateEdit(search);
    from->setObjectName(QStringLiteral("日期框吉日从"));
    auto *to = new QDateEdit(search);
    to->setObjectName(QStringLiteral("日期框吉日到"));
    for (QDateEdit *e : {from, to}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        e->setLocale(chinese);
        // Both editors are limited to the calendar's supported dates, so a search never asks
        // almanacRange for days outside them.
        e->setDateRange(qdate(cal::kFirstCalendarDate), qdate(cal::kLastCalendarDate));
    }
    const QDate today = QDate::currentDate();
    from->setDate(today);
    // The default three-month span lies well inside the one-year limit of searchGoodDays.
    to->setDate(today.addMonths(3));
    auto *run = new QPushButton(QStringLiteral("查找"), search);
    run->setObjectName(QStringLiteral("查找吉日"));
    range->addWidget(new QLabel(QStringLiteral("从"), search));
    range->addWidget(from, 1);
    range->addWidget(new QLabel(QStringLiteral("到"), search));
    range->addWidget(to, 1);
    range->addWidget(run);
    searchLayout->addLayout(range);
    auto *result = new QLabel(search);
    result->setObjectName(QStringLiteral("标签吉日查找结果"));
    result->setWordWrap(true);
    searchLayout->addWidget(result);
    auto *list = listOf("列表框吉日",
                        {QStringLiteral("日期"), QStringLiteral("星期"), QStringLiteral("农历"), QStringLiteral("干支"),
                         QStringLiteral("值星"), QStringLiteral("天神"), QStringLiteral("冲煞")},
                        search);
    list->setMinimumHeight(60);
    searchLayout->addWidget(list, 1);
    right->addWidget(search, 1);
    columns->addLayout(right, 2);
    layout->addLayout(columns, 1);

    // selectionChanged also fires when a list click or showAlmanacDay sets the date, so every path
    // refreshes the panel.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, page,
                     [page, calendar] { showDayPanel(page, calendar->selectedDate()); });
    QObject::connect(onlyGood, &QCheckBox::toggled, calendar, [calendar](bool on) { calendar->setOnlyGood(on); });
    QObject::connect(run, &QPushButton::clicked, page, [page] { searchGoodDays(page); });
    QObject::connect(list, &QTreeWidget::itemClicked, calendar, [calendar](QTreeWidgetItem *item) {
        calendar->setSelectedDate(item->data(0, Qt::UserRole).toDate());
    });
    // The panel is also filled directly, in case selecting the date the widget already holds emits
    // no selectionChanged.
    calendar->setSelectedDate(today);
    showDayPanel(page, calendar->selectedDate());
    searchGoodDays(page); // the coming three months, so the list is never empty at first
}

// Returns a relative-day label. A date 3 days ahead gives 3天后, and 2 days back gives 2天前.
QString daysFromToday(const QDate &date) {
    const qint64 n = QDate::currentDate().daysTo(date);
    if (n == 0)
        return QStringLiteral("今天");
    return n > 0 ? QStringLiteral("%1天后").arg(n) : QStringLiteral("%1天前").arg(-n);
}

void fillFestivals(QTreeWidget *list, int year) {
    list->clear();
    QList<QTreeWidgetItem *> rows;
    const QDate today = QDate::currentDate();
    for (const cal::Festival &f : cal::festivalsOfYear(year)) {
        const QDate date = qdate(f.date);
        // Only solar terms carry a time, shown in the 时刻 column; other kinds leave it empty.
        const bool term = f.kind == cal::FestivalKind::SolarTerm;
        auto *row = new QTreeWidgetItem(
            {date.toString(Qt::ISODate), weekdayText(date), gbkText(f.name), gbkText(cal::festivalKindName(f.kind)),
             term ? QTime(f.moment.hour, f.moment.minute, f.moment.second).toString(QStringLiteral("HH:mm:ss"))
                  : QString(),
             daysFromToday(date)});
        row->setData(0, Qt::UserRole, date);
        // Public holidays are drawn in red in every column, and today's row gets a pale
        // background.
        if (f.kind == cal::FestivalKind::PublicHoliday)
            for (int c = 0; c < row->columnCount(); ++c)
                row->setForeground(c, kGoodRed);
        if (date == today)
            for (int c = 0; c < row->columnCount(); ++c)
                row->setBackground(c, QColor(255, 240, 200));
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    // In the current year the list opens at the next festival.
    for (QTreeWidgetItem *row : rows)
        if (row->data(0, Qt::UserRole).toDate() >= today) {
            // The view scrolls to the first row dated today or later. In a past year no row
            // qualifies and the list stays at its top.
            list->scrollToItem(row, QAbstractItemView::PositionAtTop);
            break;
        }
}

void buildFestivalPage(MainWindow &w) {
    QWidget *page = w.toolPage(kFestivalTool);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *row = new QHBoxLayout();
    auto *year = new QSpinBox(page);
    year->setObjectName(QStringLiteral("数值框节日年份"));
    // The spin box is limited to the calendar's lunar years, and today's year is clamped into that
    // range.
    year->setRange(cal::kFirstLunarYear, cal::kLastLunarYear);
    year->setSuffix(QStringLiteral(" 年"));
    year->setValue(std::clamp(QDate::currentDate().year(), cal::kFirstLunarYear, cal::kLastLunarYear));
    row->addWidget(new QLabel(QStringLiteral("年份："), page));
    row->addWidget(year);
    auto *hint = new QLabel(page);
    // The calendar's first year lacks the days before its start: said, not left out in silence.
    const auto hintOf = [](int y) {
        QString text =
            QStringLiteral("公休为中国大陆的法定节日当天（调休安排以每年公布为准）；单击一行，在“黄道吉日”中查看当天。");
        // Only the first supported year gets the extra sentence naming the calendar's start date.
        if (y == cal::kFirstCalendarDate.year)
            text += QStringLiteral("历法从 %1 开始，此前的元旦、小寒、大寒不在表中。")
                        .arg(QDate(cal::kFirstCalendarDate.year, cal::kFirstCalendarDate.month,
                                   cal::kFirstCalendarDate.day)
                                 .toString(Qt::ISODate));
        return text;
    };
    hint->setObjectName(QStringLiteral("标签节日说明"));
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    layout->addLayout(row);
    auto *list = listOf("列表框节日",
                        {QStringLiteral("日期"), QStringLiteral("星期"), QStringLiteral("名称"), QStringLiteral("类别"),
                         QStringLiteral("时刻"), QStringLiteral("距今")},
                        page);
    layout->addWidget(list, 1);
    // The signal is connected after setValue, so the first fill happens explicitly at 672 and 673.
    QObject::connect(year, &QSpinBox::valueChanged, list, [list, hint, hintOf](int y) {
        hint->setText(hintOf(y));
        fillFestivals(list, y);
    });
    // A click opens the almanac page on that row's date through showAlmanacDay.
    QObject::connect(list, &QTreeWidget::itemClicked, &w,
                     [&w](QTreeWidgetItem *item) { showAlmanacDay(w, item->data(0, Qt::UserRole).toDate()); });
    hint->setText(hintOf(year->value()));
    fillFestivals(list, year->value());
}

// Gives full age and one more for 虚岁. Born 1988 and counted to 2024, this gives 满36周岁，虚岁37. A year
// before birth gives an empty string.
QString ageText(int birthYear, int atYear) {
    if (atYear < birthYear)
        return QString();
    return QStringLiteral("满%1周岁，虚岁%2").arg(atYear - birthYear).arg(atYear - birthYear + 1);
}

void refreshAges(QTreeWidget *list, int atYear) {
    // Column 6 is the age column. Its header and every row are rewritten, with each row's birth
    // year taken from UserRole.
    list->headerItem()->setText(6, QStringLiteral("到%1年的年龄").arg(atYear));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        row->setText(6, ageText(row->data(0, Qt::UserRole).toInt(), atYear));
    }
}

// A year, or the years of a sign ("属龙", "龙年", "属龙的年份" …); the result line says what was found.
void searchYears(QWidget *page) {
    auto *box = page->findChild<QLineEdit *>(QStringLiteral("编辑框纪年查找"));
    auto *list = page->findChild<QTreeWidget *>(QStringLiteral("列表框生肖纪年"));
    auto *result = page->findChild<QLabel *>(QStringLiteral("标签纪年查找结果"));
    const QString text = box->text().trimmed();
    bool isYear = false;
    // A trailing 年 is dropped before parsing, so "1988年" and "1988" both count as a year.
    QString digits = text;
    if (digits.endsWith(QStringLiteral("年")))
        digits.chop(1); // 1988年
    const int year = digits.toInt(&isYear);
    // For a year within the lunar range, the filter is lifted and the row whose UserRole year
    // matches is selected and centred.
    if (isYear && year >= cal::kFirstLunarYear && year <= cal::kLastLunarYear) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            row->setHidden(false);
            if (row->data(0, Qt::UserRole).toInt() == year)
                found = row;
        }
        list->setCurrentItem(found);
        list->scrollToItem(found, QAbstractItemView::PositionAtCenter);
        result->setText(QStringLiteral("%1年：%2年，属%3。").arg(year).arg(found->text(1), found->text(2)));
        return;
    }
    int branch = 0;
    // A number outside the range skips the animal search (isYear stays true) and falls through to
    // the prompt. If the text names several animals, the last branch in order wins.
    for (int b = 1; b <= 12 && !isYear; ++b)
        if (text.contains(gbkText(cal::zodiacAnimal(b))))
            branch = b;
    if (!branch) {
        result->setText(QStringLiteral("请输入%1至%2之间的年份，或生肖（如“属龙”）。")
                            .arg(cal::kFirstLunarYear)
                            .arg(cal::kLastLunarYear));
        return;
    }
    const QString animal = gbkText(cal::zodiacAnimal(branch));
    QStringList years;
    // Rows match on the zodiac column text. Non-matching rows are hidden, and the years of the
    // matching ones are joined for the result line.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        const bool match = row->text(2) == animal;
        row->setHidden(!match);
        if (match)
            years << row->text(0);
    }
    list->setCurrentItem(nullptr);
    list->scrollToTop();
    result->setText(
        QStringLiteral("属%1的年份共%2个：%3").arg(animal).arg(years.size()).arg(years.join(QStringLiteral("、"))));
}

void buildYearPage(MainWindow &w) {
    QWidget *page = w.toolPage(kYearTool);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *row = new QHBoxLayout();
    auto *box = new QLineEdit(page);
    box->setObjectName(QStringLiteral("编辑框纪年查找"));
    box->setPlaceholderText(QStringLiteral("年份（如 1988）或生肖（如 属龙）"));
    box->setClearButtonEnabled(true);
    auto *find = new QPushButton(QStringLiteral("查找"), page);
    find->setObjectName(QStringLiteral("纪年查找"));
    auto *all = new QPushButton(QStringLiteral("显示全部"), page);
    all->setObjectName(QStringLiteral("纪年全部"));
    auto *atYear = new QSpinBox(page);
    atYear->setObjectName(QStringLiteral("数值框年龄年份"));
    atYear->setRange(cal::kFirstLunarYear, cal::kLastLunarYear);
    atYear->setValue(std::clamp(QDate::currentDate().year(), cal::kFirstLunarYear, cal::kLastLunarYear));
    row->addWidget(box, 1);
    row->addWidget(find);
    row->addWidget(all);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("年龄算到"), page));
    row->addWidget(atYear);
    row->addWidget(new QLabel(QStringLiteral("年"), page));
    layout->addLayout(row);
    auto *result = new QLabel(page);
    result->setObjectName(QStringLiteral("标签纪年查找结果"));
    result->setWordWrap(true);
    layout->addWidget(result);
    auto *note = hintLabel(QStringLiteral("说明：本软件起名与排八字都以立春为一年之始，生肖和年柱在立春时刻交替；"
                                          "民间也有以正月初一为界的，两个日子都列在表中。"),
                           page, true);
    note->setObjectName(QStringLiteral("标签纪年说明"));
    layout->addWidget(note);

    auto *list =
        listOf("列表框生肖纪年",
               {QStringLiteral("公历年"), QStringLiteral("干支"), QStringLiteral("生肖"), QStringLiteral("纳音"),
                QStringLiteral("立春时刻（北京时间）"), QStringLiteral("正月初一"), QString()},
               page);
    QList<QTreeWidgetItem *> rows;
    // A year for which yearInfoOf fails gets no row.
    for (int y = cal::kFirstLunarYear; y <= cal::kLastLunarYear; ++y) {
        cal::YearInfo info;
        if (!cal::yearInfoOf(y, info))
            continue;
        const cal::DateTime &l = info.lichun;
        auto *item = new QTreeWidgetItem({QString::number(y), gbkText(cal::ganzhiName(info.ganzhi)),
                                          gbkText(cal::zodiacAnimal(info.branch)), gbkText(cal::nayinName(info.ganzhi)),
                                          QDateTime(QDate(l.year, l.month, l.day), QTime(l.hour, l.minute, l.second))
                                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                          qdate(info.newYear).toString(Qt::ISODate), QString()});
        // The year stored here is what refreshAges and searchYears read back.
        item->setData(0, Qt::UserRole, y);
        rows.append(item);
    }
    list->addTopLevelItems(rows);
    // Ages are filled after the rows are added, so every row gets one.
    refreshAges(list, atYear->value());
    layout->addWidget(list, 1);
    // The row for the age year, today's year clamped, is scrolled into the centre.
    for (QTreeWidgetItem *row : rows)
        if (row->data(0, Qt::UserRole).toInt() == atYear->value())
            list->scrollToItem(row, QAbstractItemView::PositionAtCenter); // this year in sight

    QObject::connect(find, &QPushButton::clicked, page, [page] { searchYears(page); });
    QObject::connect(box, &QLineEdit::returnPressed, page, [page] { searchYears(page); });
    // Unhides every row and empties the search box and the result line.
    QObject::connect(all, &QPushButton::clicked, page, [list, box, result] {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setHidden(false);
        box->clear();
        result->clear();
    });
    QObject::connect(atYear, &QSpinBox::valueChanged, list, [list](int y) { refreshAges(list, y); });
}

} // namespace

// The page is shown first, then ensureToolPage gives its widget, so the lookup also works when the
// page is built here for the first time. Without the calendar nothing is selected.
void showAlmanacDay(MainWindow &w, const QDate &date) {
    w.showToolPage(kAlmanacTool);
    if (auto *calendar = w.ensureToolPage(kAlmanacTool)->findChild<QCalendarWidget *>(QStringLiteral("月历黄道吉日")))
        calendar->setSelectedDate(date);
}

// The builders capture w by reference, so they rely on the window outliving the callbacks.
void buildAlmanacTools(MainWindow &w) {
    w.onToolPageBuild(kAlmanacTool, [&w] { buildAlmanacPage(w); });
    w.onToolPageBuild(kFestivalTool, [&w] { buildFestivalPage(w); });
    w.onToolPageBuild(kYearTool, [&w] { buildYearPage(w); });
}

} // namespace divuza::ui
