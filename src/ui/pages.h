#pragma once
// The builders that fill the main window's pages. Each takes the window and fills its page
// (MainWindow::page(index)); installPages() calls them all once the frame stands.
namespace divuza::ui {

class MainWindow;
class NameActions;

void installPages(MainWindow &window);

/// Page 3: the name-score form.
void buildScorePage(MainWindow &window, NameActions &actions);

} // namespace divuza::ui
