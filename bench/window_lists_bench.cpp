// The name lists over 1,000,000 stored names of one surname (a set-up step stores them once):
// "查看各名字属性" from the click to its first rows drawn, the high-score list's "按评分排序",
// a jump to the last rows, and a combination run of 1,000 characters filling its page (the longest
// wait of the window thread while it fills). Targets: first rows within 0.2 s, under 150 MB RSS,
// no stall over 50 ms. Offscreen.
#include "window_bench.h"

#include "db/database.h"
#include "tools/poem_query.h"
#include "ui/generation/generation_pages.h"
#include "ui/generation/poetry_window.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace divuza;
using namespace divuza::ui;

namespace {

// A line of /proc/self/status in MiB ("VmRSS", "RssAnon", "RssFile").
double statusMiB(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double rssMiB() {
    return statusMiB("VmRSS");
}

// CPU time of the calling thread: a gap in it is work of the window thread, not waiting for a core.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The longest gap between two ticks of a 5 ms timer is the longest the window stood still; the
// window thread's CPU time in that gap tells its own work from waiting for a core.
struct Stalls {
    QElapsedTimer since;
    qint64 longest = 0;
    double lastCpu = threadCpuMs(), longestCpu = 0;
    QTimer tick;
    Stalls() {
        QObject::connect(&tick, &QTimer::timeout, [this] {
            const qint64 gap = since.restart();
            const double cpu = threadCpuMs();
            longestCpu = std::max(longestCpu, cpu - lastCpu);
            lastCpu = cpu;
            longest = std::max(longest, gap);
        });
        since.start();
        tick.start(5);
    }
    void report(benchmark::State &state) const {
        state.counters["longest_stall_ms"] = static_cast<double>(longest);
        state.counters["longest_stall_cpu_ms"] = longestCpu;
        state.counters["rss_MiB"] = rssMiB();
        // Pages of the database file that SQLite maps count in RSS but belong to the page cache.
        state.counters["rss_anon_MiB"] = statusMiB("RssAnon");
    }
};

struct Fixture : BenchWindow {
    Fixture() : BenchWindow(QStringLiteral("李")) {
        // A million rows as a combination run of 1,000 characters stores them (高分, so the
        // high-score list sorts them too), written in one statement.
        QString chars;
        for (char16_t c = 0x4E00; chars.size() < 1000; c += 7)
            chars += QChar(c);
        auto db = db::Database::open(window->startResult().databaseFile);
        const auto sql = toGbk(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
            "INSERT INTO 生成名字 (名字, 姓氏, 模式, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分) "
            "SELECT '李' || substr(?, i / 1000 + 1, 1) || substr(?, i % 1000 + 1, 1), '李', '高分', "
            "'lǐ yī yī ', '火-土-土', '7-1-1', '7-1-1', '8,8,2,2,9', 60 + abs(random()) % 41 FROM n"));
        const auto gbkChars = toGbk(chars);
        if (!db || !sql || !gbkChars || !db->exec(*sql, {*gbkChars, *gbkChars}))
            std::abort();
    }
};

// Made on first use; dropped before the application object goes.
std::unique_ptr<Fixture> made;

Fixture &fixture() {
    if (!made)
        made = std::make_unique<Fixture>();
    return *made;
}

} // namespace

static void BM_AttributesWindowFirstRows(benchmark::State &state) {
    MainWindow &w = *fixture().window;
    for (auto _ : state) {
        NameAttributesWindow *attributes = NameActions::of(w)->openNameAttributes();
        attributes->list()->grab(); // laid out and its first rows drawn
        state.PauseTiming();
        state.counters["rows"] = attributes->list()->names()->rowCount();
        state.counters["rss_MiB"] = rssMiB();
        attributes->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AttributesWindowFirstRows)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AttributesWindowLastRows(benchmark::State &state) {
    MainWindow &w = *fixture().window;
    NameAttributesWindow *attributes = NameActions::of(w)->openNameAttributes();
    while (attributes->filling()) // the whole length known
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        attributes->list()->scrollToBottom();
        attributes->list()->grab();
        state.PauseTiming();
        attributes->list()->scrollToTop();
        attributes->list()->grab();
        state.ResumeTiming();
    }
    state.counters["rss_MiB"] = rssMiB();
    attributes->close();
    QApplication::processEvents();
}
BENCHMARK(BM_AttributesWindowLastRows)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_HighScoreListSortByScore(benchmark::State &state) {
    MainWindow &w = *fixture().window;
    w.showPage(5);
    auto *sort = w.findChild<QPushButton *>(QStringLiteral("按钮高分排序"));
    auto *list = w.findChild<GenerationPages *>()->list(generation::Mode::HighScore);
    for (auto _ : state) {
        sort->click();
        list->grab();
    }
    state.counters["rows"] = list->names()->rowCount();
    state.counters["rss_MiB"] = rssMiB();
}
BENCHMARK(BM_HighScoreListSortByScore)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_CombinationPageMillion(benchmark::State &state) {
    MainWindow &w = *fixture().window;
    w.showPage(6); // its controls are made when the page is first shown
    auto *pages = w.findChild<GenerationPages *>();
    QString chars;
    for (char16_t c = 0x4E01; chars.size() < 1000; c += 7)
        chars += QChar(c);
    for (auto _ : state) {
        w.findChild<QLineEdit *>(QStringLiteral("编辑框组合模式字"))->setText(chars);
        Stalls stalls;
        QEventLoop loop;
        QObject::connect(pages, &GenerationPages::combinationFinished, &loop, &QEventLoop::quit);
        w.findChild<QPushButton *>(QStringLiteral("按钮组合模式生成"))->click();
        loop.exec();
        QApplication::processEvents();
        state.counters["rows"] = pages->list(generation::Mode::Combination)->names()->rowCount();
        stalls.report(state);
    }
}
BENCHMARK(BM_CombinationPageMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole of 白居易《长恨歌》 (about 860 characters, 744,769 pairs) through the poetry window.
static void BM_PoetryWindowLongPoem(benchmark::State &state) {
    MainWindow &w = *fixture().window;
    w.findChild<QRadioButton *>(QStringLiteral("单选框诗词模式"))->setChecked(true);
    w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
    auto *p = w.findChild<PoetryWindow *>(QStringLiteral("诗词模式"));
    const auto poem =
        tools::poemOf(*w.database(), toGbk(QStringLiteral("白居易")).value(), toGbk(QStringLiteral("长恨歌")).value());
    if (!p || !poem)
        std::abort();
    p->findChild<QLineEdit *>(QStringLiteral("编辑框诗内容"))->setText(fromGbk(poem->verse));
    // The question before a long run is answered yes.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
    });
    answer.start(20);
    for (auto _ : state) {
        Stalls stalls;
        QEventLoop loop;
        QObject::connect(p, &PoetryWindow::generationFinished, &loop, &QEventLoop::quit);
        p->findChild<QPushButton *>(QStringLiteral("按钮_诗词模式生成"))->click();
        loop.exec();
        state.counters["rows"] = p->results()->names()->rowCount();
        stalls.report(state);
    }
    p->close();
}
BENCHMARK(BM_PoetryWindowLongPoem)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv, [] { made.reset(); });
}
