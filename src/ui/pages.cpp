#include "ui/pages.h"

#include "ui/main_window.h"

namespace divuza::ui {

void installPages(MainWindow &window) {
    installReferenceTools(window);
}

} // namespace divuza::ui
