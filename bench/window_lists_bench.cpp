// The name lists over 1,000,000 stored names of one surname (a set-up step stores them once):
// "查看各名字属性" from the click to its first rows drawn, the high-score list's "按评分排序",
// and a jump to the last rows. Targets: first rows within 0.2 s, under 150 MB RSS. Offscreen.
#include "db/database.h"
#include "ui/generation/generation_pages.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

using namespace divuza;
using namespace divuza::ui;

namespace {

double rssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;
    Fixture() {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        window = std::make_unique<MainWindow>();
        window->show();
        window->firstActivate();
        window->findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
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

Fixture &fixture() {
    static Fixture f;
    return f;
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

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
