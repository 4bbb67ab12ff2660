#pragma once
// The tool pages "黄道吉日" (0), "节日大全" (1) and "生肖纪年对照表" (5) of the tools page: a month
// view with the day's almanac and a search for the 黄道吉日 of a range, the festivals of a year, and
// the table of the years 1900-2100. buildAlmanacTools() is called from buildCalendarPages().
class QDate;

namespace divuza::ui {

class MainWindow;

void buildAlmanacTools(MainWindow &window);
/// Shows a day in the "黄道吉日" tool: selects that tool page and the day.
void showAlmanacDay(MainWindow &window, const QDate &date);

} // namespace divuza::ui
