// Every top-level window on a 1366×768 screen, in every look: inside the screen's free area, and
// the dynasty buttons of "诗词模式" side by side without overlapping or clipping their texts.
#include "offscreen_screen.h"
#include "ui/calendar/lunar_clock_window.h"
#include "ui/generation/poetry_window.h"
#include "ui/lists/filter_windows.h"
#include "ui/lists/name_actions.h"
#include "ui/net/online_tools.h"
#include "ui/shell/main_window.h"
#include "ui/shell/skins.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace divuza::ui;

// Runs one test that opens the program's windows and checks their frames and the poetry window's
// buttons in every skin.
class WindowFramesTest : public QObject {
    Q_OBJECT

private slots:
    // Shows every page and tool page, generates in three modes, and opens the favourites, report,
    // filter, clock, network and dictionary windows. Then, for each skin, it checks every visible
    // window that is not a popup or tooltip.
    void everyWindowOnScreenAndNoButtonsOverlapInEveryLook() {
        // The test stops at once if runOnScreen did not produce the 1366×768 screen, since every
        // bound below depends on it.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        MainWindow w;
        w.show();
        w.firstActivate();
        // Every page and tool as the user opens them: none may push the window off the screen.
        for (int i = 0; i < 11; ++i)
            w.showPage(i);
        w.showPage(4);
        // The loop stops at the first index for which toolPage returns null, so every tool page
        // before that index is shown.
        for (int i = 0; w.toolPage(i); ++i)
            w.showToolPage(i);
        w.showPage(0);
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        auto *generate = w.findChild<QPushButton *>(QStringLiteral("按钮生成"));
        // Each mode's radio button is checked before the click, so the generate button runs once
        // per mode with the surname 李.
        for (const char *mode : {"单选框诗词模式", "单选框起英文名", "单选框起小名"}) {
            w.findChild<QRadioButton *>(QString::fromUtf8(mode))->setChecked(true);
            generate->click();
        }
        NameActions *actions = NameActions::of(w);
        actions->openFavourites();
        actions->openNameAttributes();
        actions->showReport(QStringLiteral("李明月"));
        openSuperFilter(w);
        openAuspiciousFilter(w)->openPicker(1);
        openLunarClock(&w);
        openNetworkSettings(w);
        // Each named action is triggered. The list currently holds one name.
        for (const char *action : {"新华字典"})
            w.findChild<QAction *>(QString::fromUtf8(action))->trigger();
        w.findChild<QPushButton *>(QStringLiteral("按钮5"))->click(); // 更换皮肤

        auto *poetry = w.findChild<PoetryWindow *>(QStringLiteral("诗词模式"));
        QVERIFY(poetry);
        for (int look = 0; look < kSkinCount; ++look) {
            applySkin(look);
            // The 50 ms wait lets the restyle and relayout from applySkin settle before geometries
            // are read.
            QTest::qWait(50);
            const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
            int shown = 0;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
                    continue;
                ++shown;
                // This platform draws no frames: a desktop's title bar (24 px) and borders must still fit.
                QRect outer = top->frameGeometry();
                // When frameGeometry equals geometry, no frame was added, so 2 px per side and 24
                // px on top are added. For example, a window at 10,40 sized 800×600 is checked as
                // 8,16 sized 804×626.
                if (outer == top->geometry())
                    outer = outer.marginsAdded(QMargins(2, 24, 2, 2));
                QVERIFY2(free.contains(outer), qPrintable(QStringLiteral("look %1: %2 at %3,%4 %5×%6")
                                                              .arg(look)
                                                              .arg(top->objectName())
                                                              .arg(outer.x())
                                                              .arg(outer.y())
                                                              .arg(outer.width())
                                                              .arg(outer.height())));
            }
            // At least 12 windows must be checked per look, so a window that failed to open cannot
            // pass by being absent.
            QVERIFY(shown >= 12);

            // Only buttons whose direct parent is 分组框2 count as dynasty buttons. The poetry
            // window's other buttons are left out.
            QList<QPushButton *> dynasties;
            for (QPushButton *b : poetry->findChildren<QPushButton *>())
                if (b->parentWidget()->objectName() == QStringLiteral("分组框2"))
                    dynasties << b;
            QCOMPARE(dynasties.size(), 15);
            for (int i = 0; i < dynasties.size(); ++i) {
                // A button narrower than its size hint counts as clipping its text.
                QVERIFY2(dynasties[i]->width() >= dynasties[i]->sizeHint().width(),
                         qPrintable(QStringLiteral("look %1: %2 clipped").arg(look).arg(dynasties[i]->text())));
                // Each pair is compared once, with j after i. Buttons that only touch edges do not
                // intersect.
                for (int j = i + 1; j < dynasties.size(); ++j)
                    QVERIFY2(!dynasties[i]->geometry().intersects(dynasties[j]->geometry()),
                             qPrintable(QStringLiteral("look %1: %2 overlaps %3")
                                            .arg(look)
                                            .arg(dynasties[i]->text(), dynasties[j]->text())));
            }
        }
        // Skin 0 is applied again so the test ends in the first look.
        applySkin(0);
    }
};

int main(int argc, char **argv) {
    // A 1366×768 screen, the smallest the program is laid out for.
    return runOnScreen<WindowFramesTest>(1366, 768, argc, argv);
}

#include "window_frames_test.moc"
