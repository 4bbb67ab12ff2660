#include "ui/net/online_runner.h"

#include "app/ini_file.h"
#include "app/startup.h"
#include "ui/net/online_tools.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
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

// The box layout that holds `w` directly, searched from `layout` down, and w's place in it.
QBoxLayout *boxHolding(QLayout *layout, QWidget *w, int &index) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            index = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        if (QBoxLayout *inner = boxHolding(item->layout(), w, index))
            return inner;
    }
    return nullptr;
}

QString noticeName(const QWidget *answer) {
    return QStringLiteral("网址未设置提示_") + answer->objectName();
}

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

QWidget *OnlineRunner::answerWidget(const net::QueryOutcome &o) const {
    for (const auto &[name, file] : o.files)
        for (const PageView &pv : kPageViews)
            if (name == toGbk(QString::fromUtf8(pv.file)).value_or(std::string()))
                if (auto *view = window_.findChild<QTextBrowser *>(QString::fromUtf8(pv.view)))
                    return view;
    for (const auto &[control, text] : o.display)
        if (auto *w = window_.findChild<QWidget *>(fromGbk(control)))
            return w;
    return nullptr;
}

void OnlineRunner::showSiteNotice(QWidget *answer, const QString &message) {
    if (!answer || !answer->parentWidget())
        return;
    auto *notice = answer->parentWidget()->findChild<QFrame *>(noticeName(answer), Qt::FindDirectChildrenOnly);
    if (!notice) {
        int index = -1;
        QBoxLayout *box = boxHolding(answer->parentWidget()->layout(), answer, index);
        if (!box)
            return;
        notice = new QFrame(answer->parentWidget());
        notice->setObjectName(noticeName(answer));
        notice->setFrameShape(QFrame::StyledPanel);
        auto *row = new QHBoxLayout(notice);
        auto *text = new QLabel(notice);
        text->setObjectName(QStringLiteral("网址未设置说明"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto *settings = new QPushButton(QStringLiteral("网络设置…"), notice);
        settings->setObjectName(QStringLiteral("按钮打开网络设置"));
        row->addWidget(settings);
        connect(settings, &QPushButton::clicked, this, [this] { openNetworkSettings(window_); });
        box->insertWidget(index, notice);
    }
    notice->findChild<QLabel *>(QStringLiteral("网址未设置说明"))
        ->setText(message +
                  QStringLiteral("：在线查询要用这个网站，请在“网络设置…”中填写它的网址。本地的结果保留不变。"));
    notice->show();
}

void OnlineRunner::applyOutcome(const net::QueryOutcome &o) {
    // A site not set: nothing was asked, so the page keeps what it shows and says why in place.
    const std::string unset = toGbk(QStringLiteral("未设置")).value_or(std::string());
    if (o.refusal.empty() && o.message.rfind(unset, 0) == 0) {
        for (const auto &[name, file] : o.files)
            for (const PageView &pv : kPageViews)
                if (pv.page >= 0 && name == toGbk(QString::fromUtf8(pv.file)).value_or(std::string()))
                    window_.showPage(pv.page);
        showSiteNotice(answerWidget(o), shown(o.message));
        window_.setStatusText(1, QStringLiteral("查询失败：") + shown(o.message));
        return;
    }
    if (QWidget *answer = answerWidget(o); answer && answer->parentWidget())
        if (auto *notice = answer->parentWidget()->findChild<QFrame *>(noticeName(answer), Qt::FindDirectChildrenOnly))
            notice->hide();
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
