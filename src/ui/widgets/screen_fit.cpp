#include "ui/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace divuza::ui {
namespace {

// Room kept for a window manager's frame until the real frame is known.
const QMargins kAssumedFrame(8, 40, 8, 8);

class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet))
                fitIntoScreen(w);
        }
        return false;
    }
};

} // namespace

void fitIntoScreen(QWidget *w) {
    const QScreen *screen = w->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect client = w->geometry(), outer = w->frameGeometry();
    QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                   outer.bottom() - client.bottom());
    if (frame.isNull())
        frame = kAssumedFrame;
    const QRect room = free.marginsRemoved(frame);
    const QSize size = client.size().boundedTo(room.size()).expandedTo(w->minimumSize());
    QRect fitted(client.topLeft(), size);
    if (fitted.right() > room.right())
        fitted.moveRight(room.right());
    if (fitted.bottom() > room.bottom())
        fitted.moveBottom(room.bottom());
    if (fitted.left() < room.left())
        fitted.moveLeft(room.left());
    if (fitted.top() < room.top())
        fitted.moveTop(room.top());
    if (fitted != client)
        w->setGeometry(fitted);
}

void keepWindowsOnScreen() {
    static QPointer<ScreenFitFilter> filter;
    if (filter || !qApp)
        return;
    filter = new ScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace divuza::ui
