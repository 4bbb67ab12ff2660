#include "ui/pages.h"

#include "numerology/characters.h"
#include "ui/baby_page.h"
#include "ui/generation_pages.h"
#include "ui/main_window.h"
#include "ui/name_actions.h"

namespace divuza::ui {

void installPages(MainWindow &window) {
    window.babyPage()->setElementLookup([](std::string_view ch) { return numerology::elementOf(ch); });
    auto *actions = new NameActions(window);
    buildScorePage(window, *actions);
    new GenerationPages(window);
}

} // namespace divuza::ui
