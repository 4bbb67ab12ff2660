#include "ui/pages.h"

#include "calendar/birth_chart.h"
#include "numerology/characters.h"
#include "ui/baby_page.h"
#include "ui/generation_pages.h"
#include "ui/calendar_pages.h"
#include "ui/main_window.h"

namespace divuza::ui {

void installPages(MainWindow &window) {
    window.babyPage()->setElementLookup([](std::string_view ch) { return numerology::elementOf(ch); });
    window.babyPage()->setFavourableLookup([](const app::BabyProfile &p) {
        return calendar::favourableFromBirthTexts(p.year, p.month, p.day, p.hour);
    });
    new GenerationPages(window);
    buildZiweiPage(window);
    buildCalendarPages(window);
    buildChartQueryForm(window);
    installReferenceTools(window);
}

} // namespace divuza::ui
