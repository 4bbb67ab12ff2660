#include "ui/net/page_viewer.h"

#include "app/files.h"
#include "text/gbk_text.h"
#include "tools/dictionary.h"
#include "ui/lists/name_actions.h"
#include "ui/net/online_runner.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

QString decodePage(const std::string &bytes) {
    return pageHtml(QByteArray::fromStdString(bytes));
}

QString readPage(const std::filesystem::path &file) {
    return file.empty() ? QString() : decodePage(app::readFileBytes(file).value_or(std::string()));
}

} // namespace

void lookUpCharacter(MainWindow &window, const QString &text, QWidget *trigger,
                     std::function<void(const QString &html)> show) {
    const auto gbk = toGbkOrWarn(text, &window, trigger);
    if (!gbk)
        return;
    const std::string t = text::withoutSpaces(*gbk);
    if (t.empty()) {
        show(QString());
        return;
    }
    db::Database *db = window.database();
    if (db && tools::dictionaryTablePage(*db, t)) {
        // Written into the data folder, where the online pages go too.
        const auto folder = window.startResult().dataFolder;
        show(readPage(tools::lookupCharacter(
            *db, t, folder.empty() ? std::filesystem::path() : folder / tools::dictionaryPagePath().filename())));
        return;
    }
    OnlineRunner &runner = OnlineRunner::of(window);
    if (!runner.context().sites.count(net::Site::Dictionary)) {
        show(decodePage(tools::notInDictionaryPage(t)));
        window.setStatusText(1, QStringLiteral("字典中没有这个字；") + QStringLiteral("未设置") +
                                    fromGbk(net::siteKey(net::Site::Dictionary)) + QStringLiteral("，无法在线查询"));
        return;
    }
    runner.run("dictionary", {{"char", t}}, trigger, [show, t](const net::QueryOutcome &o) {
        show(o.files.empty() ? decodePage(tools::notInDictionaryPage(t)) : readPage(o.files.front().second));
    });
}

PageViewer::PageViewer(MainWindow &window) : QWidget(&window, Qt::Window), window_(window) {
    setObjectName(QStringLiteral("新华字典"));
    setWindowTitle(QStringLiteral("新华字典"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 560);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    const auto button = [this, bar](const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        bar->addWidget(b);
        return b;
    };
    back_ = button("后退");
    forward_ = button("前进");
    QPushButton *print = button("打印");
    QPushButton *searchButton = button("搜索汉字");
    bar->addStretch(1);
    QPushButton *close = button("关闭");
    layout->addLayout(bar);

    search_ = new QGroupBox(QStringLiteral("搜索汉字"), this);
    search_->setObjectName(QStringLiteral("分组框1"));
    auto *row = new QHBoxLayout(search_);
    row->addWidget(new QLabel(QStringLiteral("要查的汉字："), search_));
    input_ = new QLineEdit(search_);
    input_->setObjectName(QStringLiteral("编辑框1"));
    row->addWidget(input_, 1);
    ok_ = new QPushButton(QStringLiteral("确定"), search_);
    ok_->setObjectName(QStringLiteral("确定"));
    ok_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), search_);
    cancel->setObjectName(QStringLiteral("取消"));
    row->addWidget(ok_);
    row->addWidget(cancel);
    layout->addWidget(search_);

    view_ = new NetworkPageView(this);
    view_->setObjectName(QStringLiteral("超文本浏览框字典"));
    view_->setOpenLinks(false);
    layout->addWidget(view_, 1);

    connect(back_, &QPushButton::clicked, this, [this] { go(-1); });
    connect(forward_, &QPushButton::clicked, this, [this] { go(1); });
    connect(print, &QPushButton::clicked, this, [this] { NameActions::printWithDialog(view_, this); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, [this] { showSearch(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { showSearch(false); });
    const auto lookUp = [this] {
        QPointer<PageViewer> self(this);
        lookUpCharacter(window_, input_->text(), ok_, [self](const QString &html) {
            if (!self)
                return;
            self->showPage(html);
            self->showSearch(false);
        });
    };
    connect(ok_, &QPushButton::clicked, this, lookUp);
    connect(input_, &QLineEdit::returnPressed, this, lookUp);
    updateButtons();
    showSearch(true);
}

void PageViewer::showPage(const QString &html) {
    while (history_.size() > current_ + 1)
        history_.removeLast();
    history_.append(html);
    current_ = static_cast<int>(history_.size()) - 1;
    view_->setHtml(html);
    updateButtons();
}

void PageViewer::showSearch(bool shown) {
    search_->setVisible(shown);
    if (shown) {
        input_->setFocus();
        input_->selectAll();
    }
}

void PageViewer::go(int step) {
    const int next = current_ + step;
    if (next < 0 || next >= history_.size())
        return;
    current_ = next;
    view_->setHtml(history_[current_]);
    updateButtons();
}

void PageViewer::updateButtons() {
    back_->setEnabled(current_ > 0);
    forward_->setEnabled(current_ + 1 < history_.size());
}

} // namespace divuza::ui
