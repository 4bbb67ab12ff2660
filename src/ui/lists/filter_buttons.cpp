#include "ui/lists/filter_buttons.h"

#include "ui/shell/main_window.h"

#include <QPushButton>

namespace divuza::ui {

bool filterWindowsAvailable() {
    return false;
}

void openFilterWindow(MainWindow &window, FilterKind kind) {
    // The filter windows open here once they are built.
    (void)window;
    (void)kind;
}

void connectFilterButton(QPushButton *button, MainWindow &window, FilterKind kind) {
    if (!button)
        return;
    if (!filterWindowsAvailable()) {
        button->setEnabled(false);
        button->setToolTip(kind == FilterKind::Super ? QStringLiteral("“超级筛选”窗口尚未开通，敬请期待。")
                                                     : QStringLiteral("“超吉筛选”窗口尚未开通，敬请期待。"));
        return;
    }
    QObject::connect(button, &QPushButton::clicked, &window, [&window, kind] { openFilterWindow(window, kind); });
}

} // namespace divuza::ui
