#pragma once
// The buttons that open the filter windows: "超级筛选" under the name lists and "超[吉]筛选"
// beside them. Every such button is connected here, so the filter windows join in one place.
class QPushButton;
class QWidget;

namespace divuza::ui {

class MainWindow;

/// The filter window a button opens: "超级筛选" or "超吉筛选".
enum class FilterKind { Super, Auspicious };

/// Opens (or raises) the filter window of the kind; `opener` is the window the user acted in.
void openFilterWindow(MainWindow &window, FilterKind kind, QWidget *opener = nullptr);

/// Makes a button open the filter window of its kind.
void connectFilterButton(QPushButton *button, MainWindow &window, FilterKind kind);

} // namespace divuza::ui
