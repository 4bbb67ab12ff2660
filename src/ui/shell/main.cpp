// divuza: the desktop app.
#include "app/startup.h"
#include "ui/shell/main_window.h"
#include "ui/shell/skins.h"
#include "ui/shell/translations.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

bool haveDisplay() {
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char *s = std::getenv(v); s && *s)
            return true;
    return false;
}

// The command line beside the program when installed, else the one in the build tree.
std::string cliCommand() {
    const auto installed = divuza::app::programFolder() / "divuza-cli";
    std::error_code ec;
    return std::filesystem::exists(installed, ec) ? installed.string() : "build/src/cli/divuza-cli";
}

void printHelp() {
    std::printf("用法: divuza [--help] [--version] [Qt 选项]\n\n"
                "朗禾取名软件：为宝宝取中文名字的桌面程序。输入姓氏、性别和出生时间，按姓名学\n"
                "（康熙笔画、五格、三才、81 数理）生成并评分名字，再排序、筛选、收藏和导出；另有\n"
                "八字五行、紫微斗数、诗词取名、小名、英文名、姓氏起源、字典和万年历。\n"
                "同样的功能在命令行里用 divuza-cli（divuza-cli --help）。\n\n"
                "选项:\n"
                "  -h, --help     显示本帮助后退出\n"
                "  -v, --version  显示版本后退出\n\n"
                "环境变量:\n"
                "  XDG_DATA_HOME    数据文件夹为其下的 divuza/data/（默认 ~/.local/share）\n"
                "  XDG_CONFIG_HOME  前者无法写入时改用这里的 divuza/data/（默认 ~/.config）\n"
                "  TMPDIR           临时文件夹（默认 /tmp）：程序不从其中启动\n");
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::printf("divuza %s\n", DIVUZA_VERSION);
            return 0;
        }
    }
    if (!haveDisplay()) {
        const std::string cli = cliCommand();
        std::fprintf(stderr,
                     "朗禾取名软件需要图形桌面，但这里没有显示器（DISPLAY 未设置）。\n"
                     "可以用命令行版本，例如:\n"
                     "  %s --help\n"
                     "  %s paths\n",
                     cli.c_str(), cli.c_str());
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("divuza"));
    QApplication::setApplicationVersion(QStringLiteral(DIVUZA_VERSION));
    // Ties the windows to the installed menu entry (its icon and name; the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(DIVUZA_APP_ID));
    // The installed icon (hicolor theme) for window lists that read the window's own icon.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(DIVUZA_APP_ID)));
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
