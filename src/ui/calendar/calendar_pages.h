#pragma once
// The birth-chart pages (2 and 10), the sign labels of the score page and the tool pages
// "生男生女" and "2015年生肖运程" (and, through almanac_tools.h, "黄道吉日", "节日大全" and "生肖纪年对照表").
// buildCalendarPages() is called from installPages().
#include "calendar/birth_chart.h"

#include <QString>

#include <optional>

class QCheckBox;
class QWidget;

namespace divuza::ui {

class MainWindow;

void buildCalendarPages(MainWindow &window);

/// The birth date and hour as the page-1 boxes "组合框年1", "组合框月1", "组合框日1", "组合框时1"
/// hold them, and the 23-o'clock option "选择框1"; the built-in values (2014, 01, 01, 01, off)
/// where a box does not exist.
struct BirthBoxes {
    QString year = QStringLiteral("2014");
    QString month = QStringLiteral("01");
    QString day = QStringLiteral("01");
    QString hour = QStringLiteral("01");
    bool lunarNextDayAt23 = false;
    QString minute;                  ///< "组合框分1"; empty without the box
    bool summerTime = true;          ///< "选择框夏令时"
    bool hourUnknown = false;        ///< "选择框时辰不详"
    std::optional<double> longitude; ///< "编辑框出生经度" when "选择框真太阳时" is ticked and it reads
    bool trueSolarWithoutPlace = false; ///< true solar time ticked, but no longitude that reads
};
BirthBoxes readBirthBoxes(const MainWindow &window);
/// A check box that mirrors one of the baby page's moment options ("选择框夏令时" …) both ways;
/// nullptr when the window has no such option.
QCheckBox *mirrorMomentOption(MainWindow &window, const char *sourceName, const QString &text, QWidget *parent);
/// The chart request of the boxes (texts in GBK).
calendar::ChartRequest chartRequestOf(const BirthBoxes &boxes);

/// Recomputes the current favourable elements from the birth boxes (start-up, settings save).
void refreshCurrentFavourable(const MainWindow &window);
/// Rebuilds the birth-chart report on pages 2 and 10 from the birth boxes.
void rebuildChartView(MainWindow &window);
/// Selects page 10 and rebuilds the report ("查看生辰八字" and the toolbar button).
void showBirthChart(MainWindow &window);
/// Rewrites the sign labels of the score page from its month and day lists.
void refreshSignLabels(MainWindow &window);

} // namespace divuza::ui
