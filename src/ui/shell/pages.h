#pragma once
// The builders that fill the main window's pages. Each takes the window and fills its page
// (MainWindow::page(index)); installPages() adds them as the steps that build each page on first show.
namespace divuza::ui {

class MainWindow;
class NameActions;

/// The entries of the tools menu (pages of "高级选择夹2").
constexpr int kToolCount = 12;

void installPages(MainWindow &window);

/// Page 2: the birth-chart query form (name, sex, birth time) under the chart text.
void buildChartQueryForm(MainWindow &window);

/// Page 8 "8紫微排盘": the Ziwei chart.
void buildZiweiPage(MainWindow &window);

/// Tools page: the dictionary box (entry "汉字字典") and the surname-origin page.
void installReferenceTools(MainWindow &window);

/// Page 3: the name-score form.
void buildScorePage(MainWindow &window, NameActions &actions);

} // namespace divuza::ui
