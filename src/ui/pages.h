#pragma once
// The builders that fill the main window's pages. Each takes the window and fills its page
// (MainWindow::page(index)); installPages() calls them all once the frame stands.
namespace divuza::ui {

class MainWindow;

void installPages(MainWindow &window);

/// Tools page: the dictionary box (entry "汉字字典") and the surname-origin page.
void installReferenceTools(MainWindow &window);

} // namespace divuza::ui
