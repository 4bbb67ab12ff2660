#pragma once
// Runs the online queries for the windows: the request goes to a worker thread, the status bar
// says "正在查询……" meanwhile, and the answer is put into the controls on the window thread.
#include "net/online_queries.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QWidget;

namespace divuza::ui {

class MainWindow;

class OnlineRunner : public QObject {
    Q_OBJECT
public:
    /// The main window's runner (made on first use).
    static OnlineRunner &of(MainWindow &window);
    ~OnlineRunner() override;

    /// The site addresses of "[网络]" in the data folder's divuza.ini, the data folder and the
    /// time-outs; no database (the window thread keeps its connection to itself).
    net::OnlineContext context() const;

    using Done = std::function<void(const net::QueryOutcome &)>;
    /// Starts a query; `trigger` is disabled until the answer is in. The outcome is applied to
    /// the window's controls (applyOutcome), then `done` runs. `busyText` replaces "正在查询……".
    void run(const std::string &query, net::QueryParams params, QWidget *trigger, Done done = {},
             const QString &busyText = {});

    /// Shows a refusal (message box and focus), fills the controls named in `display`, shows
    /// the written pages in their views, and puts a failure or the final status in the status bar.
    void applyOutcome(const net::QueryOutcome &outcome);

    /// Queries still running (tests wait for zero).
    int running() const { return running_; }

signals:
    void finished();

private:
    explicit OnlineRunner(MainWindow &window);
    /// Where a query's answer is shown: its page view, else its first display control.
    QWidget *answerWidget(const net::QueryOutcome &outcome) const;
    /// The message of a site not set, above the answer, with a button opening "网络设置…".
    void showSiteNotice(QWidget *answer, const QString &message);
    MainWindow &window_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    QList<QPointer<QThread>> threads_;
    int running_ = 0;
};

} // namespace divuza::ui
