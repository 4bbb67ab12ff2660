#pragma once
// Every top-level window opens inside the screen's free area (taskbars and panels left out),
// made smaller where its built size does not fit.
class QWidget;

namespace divuza::ui {

/// Shrinks and moves a top-level window so that it and its frame lie inside the available area
/// of its screen; never below the window's minimum size.
void fitIntoScreen(QWidget *window);
/// Fits every top-level window of the application as it is shown (installed once).
void keepWindowsOnScreen();

} // namespace divuza::ui
