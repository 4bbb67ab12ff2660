#include "ui/pages.h"

#include "ui/generation_pages.h"
#include "ui/main_window.h"

namespace divuza::ui {

void installPages(MainWindow &window) {
    new GenerationPages(window);
}

} // namespace divuza::ui
