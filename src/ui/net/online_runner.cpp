#include "ui/net/online_runner.h"

#include "app/ini_file.h"
#include "app/startup.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QThread>

namespace divuza::ui {
namespace {

QString shown(const std::string &gbk) {
    return fromGbk(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void setControlText(MainWindow &window, const QString &name, const QString &text) {
    for (QWidget *w : window.findChildren<QWidget *>(name)) {
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->setPlainText(text);
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            rich->setPlainText(text);
    }
}

// The view that shows each page a query writes, and the main page it is on (-1: stay).
struct PageView {
    const char *file, *view;
    int page;
};
const PageView kPageViews[] = {
    {"jryc.htm", "超文本浏览框1", -1}, {"scbz.htm", "超文本浏览框生辰八字", 10}, {"xsqyweb.htm", "超文本浏览框6", -1}};

} // namespace

OnlineRunner::OnlineRunner(MainWindow &window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("在线查询"));
}

OnlineRunner &OnlineRunner::of(MainWindow &window) {
    if (auto *r = window.findChild<OnlineRunner *>(QStringLiteral("在线查询"), Qt::FindDirectChildrenOnly))
        return *r;
    return *new OnlineRunner(window);
}

OnlineRunner::~OnlineRunner() {
    cancel_->store(true); // a transfer stops within its progress tick
    for (const QPointer<QThread> &t : threads_)
        if (t)
            t->wait();
}

net::OnlineContext OnlineRunner::context() const {
    net::OnlineContext c;
    c.dataFolder = window_.startResult().dataFolder;
    if (!c.dataFolder.empty())
        if (auto ini = app::IniFile::load(c.dataFolder / app::kSettingsFile))
            c.sites = net::readSiteAddresses(*ini);
    c.http.cancel = cancel_.get();
    return c;
}

void OnlineRunner::run(const std::string &query, net::QueryParams params, QWidget *trigger, Done done,
                       const QString &busyText) {
    net::OnlineContext c = context();
    auto outcome = std::make_shared<net::QueryOutcome>();
    auto cancel = cancel_; // kept alive by the worker even if the runner goes first
    QThread *thread = QThread::create(
        [query, params = std::move(params), c, outcome, cancel] { *outcome = net::runOnlineQuery(query, params, c); });
    QPointer<QWidget> button(trigger);
    if (button)
        button->setEnabled(false);
    window_.setStatusText(1, busyText.isEmpty() ? QStringLiteral("正在查询……") : busyText);
    ++running_;
    thread->setParent(this); // a worker still running at shutdown is waited for, then deleted
    threads_.append(thread);
    connect(thread, &QThread::finished, this, [this, thread, outcome, button, done] {
        --running_;
        threads_.removeAll(thread);
        thread->deleteLater();
        if (button)
            button->setEnabled(true);
        applyOutcome(*outcome);
        if (done)
            done(*outcome);
        emit finished();
    });
    thread->start();
}

void OnlineRunner::applyOutcome(const net::QueryOutcome &o) {
    for (const auto &[control, text] : o.display)
        setControlText(window_, fromGbk(control), shown(text));
    for (const auto &[name, file] : o.files)
        for (const PageView &pv : kPageViews)
            if (name == toGbk(QString::fromUtf8(pv.file)).value_or(std::string())) {
                if (pv.page >= 0)
                    window_.showPage(pv.page);
                if (auto *view = window_.findChild<QTextBrowser *>(QString::fromUtf8(pv.view)))
                    showGbkPage(view, file);
            }
    if (!o.refusal.empty()) {
        window_.setStatusText(1, QString());
        if (!o.refusalInLabel)
            QMessageBox::information(&window_, QStringLiteral("提示"), shown(o.refusal));
        if (!o.focus.empty())
            if (auto *focus = window_.findChild<QWidget *>(fromGbk(o.focus)))
                focus->setFocus();
        return;
    }
    if (!o.message.empty())
        window_.setStatusText(1, QStringLiteral("查询失败：") + shown(o.message));
    else
        window_.setStatusText(1, o.doneStatus.empty() ? QStringLiteral("查询完成") : shown(o.doneStatus));
}

} // namespace divuza::ui
