// A classic run of 5,000 attempts driven through the window, from the click on "3、生成名字" to
// the end of the run (target: under 0.5 s). Runs offscreen.
#include "window_bench.h"

#include "ui/generation/generation_pages.h"
#include "ui/lists/name_list.h"

#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>

using namespace divuza::ui;

static void BM_WindowClassicRun(benchmark::State &state) {
    BenchWindow bench(QStringLiteral("李"));
    MainWindow &w = *bench.window;
    auto *pages = w.findChild<GenerationPages *>();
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
    return runWindowBenchmarks(argc, argv);
}
