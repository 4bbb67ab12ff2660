// divuza: the desktop app.
#include "app/startup.h"
#include "ui/shell/main_window.h"
#include "ui/shell/skins.h"
#include "ui/shell/translations.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

bool haveDisplay() {
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char *s = std::getenv(v); s && *s)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "朗禾取名软件需要图形桌面，但这里没有显示器（DISPLAY 未设置）。\n"
                             "可以用命令行版本，例如:\n"
                             "  build/src/cli/divuza-cli --help\n"
                             "  build/src/cli/divuza-cli paths\n");
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("divuza"));
    divuza::ui::installQtTranslations(qapp);
    for (const char *family : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei"})
        if (QFontDatabase::hasFamily(QString::fromUtf8(family))) {
            QFont f(QString::fromUtf8(family));
            f.setPointSize(10);
            QApplication::setFont(f);
            break;
        }
    using namespace divuza;
    if (app::isInsideTemporaryFolder(app::programFolder(), app::temporaryFolder())) {
        QMessageBox::information(nullptr, ui::fromGbk(app::temporaryFolderTitle()),
                                 ui::fromGbk(app::temporaryFolderMessage()));
        return 0;
    }
    ui::applySkin(0);
    ui::MainWindow window;
    window.show();
    // Start-up timing (bench/app_start.py): leave as soon as the first window has been shown.
    if (const char *probe = std::getenv("DIVUZA_QUIT_WHEN_SHOWN"); probe && *probe == '1')
        QTimer::singleShot(0, &qapp, &QApplication::quit);
    return qapp.exec();
}
