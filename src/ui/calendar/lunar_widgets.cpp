#include "ui/calendar/lunar_widgets.h"

#include "calendar/lunar_clock.h"
#include "ui/widgets/text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QtMath>

#include <algorithm>

namespace divuza::ui {
namespace {

namespace cal = divuza::calendar;

QDate qdate(const cal::GregorianDate &d) {
    return QDate(d.year, d.month, d.day);
}

// Month entries carry month * 2 + leap, so the leap month sits right after its regular month.
int monthKey(int month, bool leap) {
    return month * 2 + (leap ? 1 : 0);
}

} // namespace

LunarCalendarWidget::LunarCalendarWidget(QWidget *parent) : QCalendarWidget(parent) {
    setMinimumDate(qdate(cal::firstLunarConvertibleDate()));
    setMaximumDate(qdate(cal::lastLunarConvertibleDate()));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(true);
    setMinimumSize(460, 330);
}

void LunarCalendarWidget::setLunarView(bool lunar) {
    lunarView_ = lunar;
    updateCells();
}

void LunarCalendarWidget::paintCell(QPainter *painter, const QRect &rect, QDate date) const {
    painter->save();
    const bool selected = date == selectedDate();
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    const QPalette &pal = palette();
    painter->fillRect(rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));

    const int term = cal::termOnDate(date.year(), date.month(), date.day());
    cal::LunarDate lunar;
    const bool hasLunar = cal::solarToLunar(date.year(), date.month(), date.day(), lunar);
    const QString lunarText = fromGbk(cal::calendarCellText(date.year(), date.month(), date.day()));
    const QString dayText = QString::number(date.day());
    const bool weekend = date.dayOfWeek() >= 6;

    QColor main = weekend ? QColor(200, 0, 0) : pal.color(QPalette::Text);
    QColor sub = term ? QColor(0, 128, 64) : (hasLunar && lunar.day == 1 ? QColor(200, 0, 0) : QColor(90, 90, 90));
    if (selected)
        main = sub = pal.color(QPalette::HighlightedText);
    if (!inMonth) {
        main.setAlpha(90);
        sub.setAlpha(90);
    }

    const QString big = lunarView_ ? lunarText : dayText;
    const QString small = lunarView_ ? dayText : lunarText;
    QRect top = rect.adjusted(2, 2, -2, -rect.height() / 2);
    QRect bottom = rect.adjusted(2, rect.height() / 2, -2, -2);
    QFont f = painter->font();
    QFont bigFont = f;
    bigFont.setPointSizeF(f.pointSizeF() * 1.25);
    bigFont.setBold(true);
    QFont smallFont = f;
    smallFont.setPointSizeF(f.pointSizeF() * 0.85);

    painter->setFont(bigFont);
    painter->setPen(lunarView_ ? sub : main);
    painter->drawText(top, Qt::AlignHCenter | Qt::AlignBottom, big);
    painter->setFont(smallFont);
    painter->setPen(lunarView_ ? main : sub);
    painter->drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, small);
    if (date == QDate::currentDate()) {
        painter->setPen(QPen(QColor(230, 120, 0), 2));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

LunarDatePicker::LunarDatePicker(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    year_ = new QComboBox(this);
    month_ = new QComboBox(this);
    day_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("农历年"));
    month_->setObjectName(QStringLiteral("农历月"));
    day_->setObjectName(QStringLiteral("农历日"));
    for (int y = cal::kFirstLunarYear; y <= cal::kLastLunarYear; ++y) {
        // The lunar year starts at its new year, so its stem-branch is that of the Gregorian year.
        year_->addItem(QStringLiteral("%1(%2)").arg(y).arg(fromGbk(cal::ganzhiName(cal::yearGanzhiOf(y)))), y);
    }
    row->addWidget(year_);
    row->addWidget(month_);
    row->addWidget(day_);
    row->addStretch();
    connect(year_, &QComboBox::currentIndexChanged, this, [this] {
        fillMonths();
        emit dateChanged();
    });
    connect(month_, &QComboBox::currentIndexChanged, this, [this] {
        fillDays();
        emit dateChanged();
    });
    connect(day_, &QComboBox::currentIndexChanged, this, [this] { emit dateChanged(); });
    const QDate today = QDate::currentDate();
    cal::LunarDate l;
    if (!cal::solarToLunar(today.year(), today.month(), today.day(), l))
        l = cal::LunarDate{cal::kFirstLunarYear, 1, 1, false};
    setLunarDate(l.year, l.month, l.day, l.leap);
}

void LunarDatePicker::fillMonths() {
    const QSignalBlocker block(month_);
    const int wanted = month_->currentData().toInt();
    month_->clear();
    const int y = year();
    const int leapMonth = cal::leapMonthOf(y);
    for (int m = 1; m <= 12; ++m) {
        const QString name = fromGbk(cal::lunarDateText(y, m, 1).month);
        month_->addItem(name + QStringLiteral("月"), monthKey(m, false));
        if (m == leapMonth)
            month_->addItem(QStringLiteral("闰") + name + QStringLiteral("月"), monthKey(m, true));
    }
    const int at = month_->findData(wanted);
    month_->setCurrentIndex(at >= 0 ? at : month_->findData(monthKey(wanted / 2, false)));
    if (month_->currentIndex() < 0)
        month_->setCurrentIndex(0);
    fillDays();
}

void LunarDatePicker::fillDays() {
    const QSignalBlocker block(day_);
    const int wanted = day_->currentIndex();
    day_->clear();
    const int days = cal::lunarMonthDays(year(), month(), leap());
    for (int d = 1; d <= days; ++d)
        day_->addItem(fromGbk(cal::lunarDateText(year(), 1, d).day), d);
    day_->setCurrentIndex(std::clamp(wanted, 0, days - 1));
}

bool LunarDatePicker::setLunarDate(int year, int month, int day, bool leap) {
    cal::GregorianDate probe;
    if (!cal::lunarToSolar(cal::LunarDate{year, month, day, leap}, probe))
        return false;
    leap = leap && cal::leapMonthOf(year) == month;
    {
        const QSignalBlocker a(year_), b(month_), c(day_);
        year_->setCurrentIndex(year_->findData(year));
        fillMonths();
        month_->setCurrentIndex(month_->findData(monthKey(month, leap)));
        fillDays();
        day_->setCurrentIndex(day - 1);
    }
    emit dateChanged();
    return true;
}

int LunarDatePicker::year() const {
    return year_->currentData().toInt();
}
int LunarDatePicker::month() const {
    return month_->currentData().toInt() / 2;
}
bool LunarDatePicker::leap() const {
    return month_->currentData().toInt() % 2 == 1;
}
int LunarDatePicker::day() const {
    return day_->currentData().toInt();
}

QDate LunarDatePicker::solarDate() const {
    cal::GregorianDate d;
    if (!cal::lunarToSolar(cal::LunarDate{year(), month(), day(), leap()}, d))
        return {};
    return qdate(d);
}

AnalogClock::AnalogClock(QWidget *parent) : QWidget(parent) {
    setFixedSize(160, 160);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnalogClock::setTime(int hour, int minute, int second) {
    if (hour == hour_ && minute == minute_ && second == second_)
        return;
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    update();
}

void AnalogClock::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double half = width() / 2.0;
    // Dial: a ring and the twelve hour marks.
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawEllipse(centre, half - 4, half - 4);
    for (int i = 0; i < 12; ++i) {
        const double a = qDegreesToRadians(i * 30.0);
        const double outer = half - 8, inner = i % 3 == 0 ? half - 18 : half - 13;
        p.setPen(QPen(QColor(60, 60, 60), i % 3 == 0 ? 2.5 : 1.2));
        p.drawLine(centre + QPointF(inner * qCos(a), inner * qSin(a)),
                   centre + QPointF(outer * qCos(a), outer * qSin(a)));
    }
    const cal::HandAngles angles = cal::handAngles(hour_, minute_, second_);
    auto hand = [&](double degrees, double length, const QColor &colour, double width) {
        const double a = qDegreesToRadians(degrees);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, centre + QPointF(length * qCos(a), length * qSin(a)));
    };
    hand(angles.hour, half - 51, Qt::black, 3);
    hand(angles.minute, half - 39, Qt::black, 2);
    const QColor orange(255, 128, 0); // the second hand's colour 33023 (BGR)
    hand(angles.second, half - 33, orange, 1);
    hand(angles.second, half - 93, orange, 1); // negative: the short tail behind the centre
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 3, 3);
}

} // namespace divuza::ui
