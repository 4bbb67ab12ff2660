#pragma once
// What the window benchmarks share: the main window on a data folder of its own, and a main()
// that runs them offscreen.
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

/// The main window shown and activated on a fresh data folder, with `surname` on the baby page.
struct BenchWindow {
    QTemporaryDir home;
    std::unique_ptr<divuza::ui::MainWindow> window;
    explicit BenchWindow(const QString &surname) {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        window = std::make_unique<divuza::ui::MainWindow>();
        window->show();
        window->firstActivate();
        window->findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(surname);
    }
};

/// Runs the registered benchmarks offscreen; `beforeExit` drops windows kept across them (a window
/// outliving the application object crashes at exit).
inline int runWindowBenchmarks(int argc, char **argv, const std::function<void()> &beforeExit = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
