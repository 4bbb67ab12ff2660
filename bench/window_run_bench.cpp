// A classic run of 5,000 attempts driven through the window, from the click on "3、生成名字" to
// the end of the run (target: under 0.5 s). Runs offscreen.
#include "ui/generation/generation_pages.h"
#include "ui/shell/main_window.h"
#include "ui/lists/name_list.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace divuza::ui;

static void BM_WindowClassicRun(benchmark::State &state) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    MainWindow w;
    w.show();
    w.firstActivate();
    auto *pages = w.findChild<GenerationPages *>();
    w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
    w.findChild<QRadioButton *>(QStringLiteral("单选框经典模式"))->setChecked(true);
    w.showPage(7);
    auto *again = w.findChild<QPushButton *>(QStringLiteral("按钮经典生成"));
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(pages, &GenerationPages::runFinished, &loop, &QEventLoop::quit);
        again->click();
        loop.exec();
        state.counters["names"] = pages->list(divuza::generation::Mode::Classic)->names()->rowCount();
    }
}
BENCHMARK(BM_WindowClassicRun)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
