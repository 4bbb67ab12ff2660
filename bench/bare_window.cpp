// The yardstick of the app's start (bench/compare.py): a bare Qt main window of the same size,
// shown once offscreen, then the program quits, as the app does under DIVUZA_QUIT_WHEN_SHOWN=1.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1120, 700);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
