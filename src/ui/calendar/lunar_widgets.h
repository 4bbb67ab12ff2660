#pragma once
// The lunar clock tool's own controls: a month calendar with the lunar day under each date, a
// lunar date picker and the analog clock.
#include <QCalendarWidget>
#include <QDate>
#include <QWidget>

#include <optional>

class QComboBox;

namespace divuza::ui {

/// A month calendar that writes the lunar day, the lunar month on its first day or the solar
/// term under each date. In the lunar view the lunar text is large and the Gregorian day small.
class LunarCalendarWidget : public QCalendarWidget {
    Q_OBJECT
public:
    explicit LunarCalendarWidget(QWidget *parent = nullptr);
    void setLunarView(bool lunar);
    bool lunarView() const { return lunarView_; }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    bool lunarView_ = false;
};

/// Picks a lunar date (year, month with the leap month, day) and yields its Gregorian date.
class LunarDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit LunarDatePicker(QWidget *parent = nullptr);
    /// Shows a lunar date; false (nothing changes) when the calendar does not hold it.
    bool setLunarDate(int year, int month, int day, bool leap);
    int year() const;
    int month() const;
    int day() const;
    bool leap() const;
    /// The Gregorian date of the chosen lunar date.
    QDate solarDate() const;

signals:
    void dateChanged();

private:
    void fillMonths();
    void fillDays();
    QComboBox *year_ = nullptr;
    QComboBox *month_ = nullptr;
    QComboBox *day_ = nullptr;
};

/// The analog clock: hour, minute and second hands over a plain dial.
class AnalogClock : public QWidget {
    Q_OBJECT
public:
    explicit AnalogClock(QWidget *parent = nullptr);
    void setTime(int hour, int minute, int second);
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

} // namespace divuza::ui
