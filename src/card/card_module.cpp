// The card drawing as a library the command line opens on demand (it links no Qt of its own).
#include "card/name_card.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's note that XDG_RUNTIME_DIR is unset (as under sudo or ssh) says nothing about the card.
void quietRuntimeDirNote(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

extern "C" {

/// Texts are UTF-8. Draws the card and hands its PNG bytes to `sink` (the caller writes the file).
/// Returns 0 when it did, else 1 with the reason in `error`.
__attribute__((visibility("default"))) int divuza_name_card_png(const char *const texts[8],
                                                                void (*sink)(void *, const char *, size_t),
                                                                void *sinkContext, char *error, size_t errorSize) {
    // Drawing text needs the GUI application. The card is drawn into an image, never shown: the
    // off-screen platform serves whatever QT_QPA_PLATFORM names (xcb without a display, as over
    // ssh, or a platform that is not there would abort the process).
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        previousHandler = qInstallMessageHandler(quietRuntimeDirNote);
        static int argc = 1;
        static char name[] = "divuza-cli";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives until the process ends
    }
    divuza::card::NameCardContent c;
    QString *fields[] = {&c.fullName, &c.pinyin, &c.meaning, &c.verse, &c.source, &c.score, &c.elements, &c.note};
    for (int i = 0; i < 8; ++i)
        *fields[i] = QString::fromUtf8(texts[i] ? texts[i] : "");
    const QByteArray png = divuza::card::nameCardPng(c);
    if (png.isEmpty()) {
        std::snprintf(error, errorSize, "无法生成名片图片");
        return 1;
    }
    sink(sinkContext, png.constData(), static_cast<size_t>(png.size()));
    return 0;
}
}
