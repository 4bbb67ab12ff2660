// The card drawing as a library the command line opens on demand (it links no Qt of its own).
#include "card/name_card.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

extern "C" {

/// Texts are UTF-8. Returns 0 when the picture was written, else 1 with the reason in `error`.
__attribute__((visibility("default"))) int divuza_write_name_card(const char *const texts[8], const char *path,
                                                                  char *error, size_t errorSize) {
    // Drawing text needs the GUI application; without a display the off-screen platform serves.
    if (!QGuiApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "divuza-cli";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives until the process ends
    }
    divuza::card::NameCardContent c;
    QString *fields[] = {&c.fullName, &c.pinyin, &c.meaning, &c.verse, &c.source, &c.score, &c.elements, &c.note};
    for (int i = 0; i < 8; ++i)
        *fields[i] = QString::fromUtf8(texts[i] ? texts[i] : "");
    const QImage image = divuza::card::drawNameCard(c);
    if (!image.save(QString::fromUtf8(path), "PNG")) {
        std::snprintf(error, errorSize, "无法写入文件: %s", path);
        return 1;
    }
    return 0;
}
}
