#include "ui/shell/pages.h"

#include "calendar/birth_chart.h"
#include "numerology/characters.h"
#include "tools/dictionary.h"
#include "tools/surname_origin.h"
#include "ui/calendar/calendar_pages.h"
#include "ui/generation/generation_pages.h"
#include "ui/lists/name_actions.h"
#include "ui/net/online_tools.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QFile>
#include <QLabel>
#include <QLayout>

namespace divuza::ui {

void installPages(MainWindow &window) {
    window.babyPage()->setElementLookup([](std::string_view ch) { return numerology::elementOf(ch); });
    window.babyPage()->setFavourableLookup([](const app::BabyProfile &p) {
        calendar::ChartRequest r{p.year, p.month, p.day, p.hour, p.minute, p.lateHourNextDay, {}};
        r.moment.summerTime = p.summerTime;
        r.moment.hourKnown = !p.hourUnknown;
        if (p.trueSolar)
            r.moment.longitude = app::longitudeOf(p.longitude);
        return calendar::favourableFor(r);
    });
    auto *actions = new NameActions(window);
    actions->lookupSurnameOrigin = [&window](const std::string &surname) {
        if (db::Database *db = window.database())
            tools::lookupSurnameOrigin(*db, surname);
    };
    actions->characterPage = [&window, fallback = actions->characterPage](const QString &character) {
        // The dictionary page of the character, as the tools page's dictionary shows it.
        db::Database *db = window.database();
        const auto gbk = toGbk(character);
        if (!db || !gbk)
            return fallback(character);
        // Written in the data folder, never at a fixed name in the shared temporary folder.
        const auto folder = window.startResult().dataFolder;
        if (folder.empty())
            return fallback(character);
        QFile page(QString::fromStdString(
            tools::lookupCharacter(*db, *gbk, folder / tools::dictionaryPagePath().filename()).string()));
        return page.open(QIODevice::ReadOnly) ? decodeGbkPage(page.readAll()) : fallback(character);
    };
    // Each builder adds the steps that fill its pages when they are first shown, in this order.
    window.onPageBuild(3, [&window, actions] { buildScorePage(window, *actions); });
    new GenerationPages(window);
    window.onPageBuild(8, [&window] { buildZiweiPage(window); });
    buildCalendarPages(window);
    window.onPageBuild(2, [&window] { buildChartQueryForm(window); });
    installReferenceTools(window);
    installOnlineTools(window);

    // Tools that are not available yet say so instead of showing an empty page.
    for (int i = 0; i < kToolCount; ++i)
        window.onToolPageBuild(i, [&window, i] {
            QWidget *tool = window.toolPage(i);
            if (tool && tool->layout() && tool->layout()->count() == 0) {
                auto *note = new QLabel(QStringLiteral("“%1”尚未开通，敬请期待。").arg(tool->objectName()), tool);
                note->setAlignment(Qt::AlignCenter);
                note->setStyleSheet(QStringLiteral("color: #888;"));
                tool->layout()->addWidget(note);
            }
        });
}

} // namespace divuza::ui
