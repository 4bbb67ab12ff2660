#include "ui/lists/filter_buttons.h"

#include "ui/lists/filter_windows.h"
#include "ui/shell/main_window.h"

#include <QPushButton>

namespace divuza::ui {

void openFilterWindow(MainWindow &window, FilterKind kind, QWidget *opener) {
    if (kind == FilterKind::Super)
        openSuperFilter(window, opener);
    else
        openAuspiciousFilter(window, opener);
}

void connectFilterButton(QPushButton *button, MainWindow &window, FilterKind kind) {
    if (!button)
        return;
    QObject::connect(button, &QPushButton::clicked, &window,
                     [&window, kind, button] { openFilterWindow(window, kind, button->window()); });
}

} // namespace divuza::ui
