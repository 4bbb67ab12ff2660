#include "ui/pages.h"

#include "ui/calendar_pages.h"
#include "ui/main_window.h"

namespace divuza::ui {

void installPages(MainWindow &window) {
    (void)window; // page builders join here as their pages are built
    buildCalendarPages(window);
}

} // namespace divuza::ui
