#include "ui/lists/name_actions.h"
#include "app/files.h"

#include "app/ini_file.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "lists/export.h"
#include "lists/favourites.h"
#include "numerology/characters.h"
#include "numerology/score_report.h"
#include "ui/lists/favourites_window.h"
#include "ui/shell/main_window.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/numerology/score_window.h"
#include "ui/widgets/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <future>
#include <memory>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>

namespace divuza::ui {
namespace {

const QString kDefaultSearchHost = QStringLiteral("https://www.so.com");

/// Whether a TCP connection to the host opens within the time-out (the online test).
bool reachable(const std::string &host, const std::string &port, int milliseconds) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo *a = found; a && !ok; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s < 0)
            continue;
        ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
        if (::connect(s, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else {
            pollfd p{s, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            ok = ::poll(&p, 1, milliseconds) == 1 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                 error == 0;
        }
        ::close(s);
    }
    freeaddrinfo(found);
    return ok;
}

/// The cell texts of a list as shown, GBK.
// The export files keep their fixed columns; the quality columns of the attributes list stay on screen.
int exportedColumns(const QAbstractItemModel *m) {
    return std::min(m->columnCount(), 8);
}

std::vector<lists::NameRow> shownRows(const QAbstractItemModel *m) {
    std::vector<lists::NameRow> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        lists::NameRow row;
        for (int c = 0; c < exportedColumns(m); ++c)
            row.push_back(toGbk(m->index(r, c).data().toString()).value_or(std::string()));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> shownTitles(const QAbstractItemModel *m) {
    std::vector<std::string> titles;
    for (int c = 0; c < exportedColumns(m); ++c)
        titles.push_back(toGbk(m->headerData(c, Qt::Horizontal).toString()).value_or(std::string()));
    return titles;
}

QString defaultCharacterPage(const QString &character) {
    const std::string ch = toGbk(character).value_or(std::string());
    const auto row = [](const char *title, const QString &value) {
        return QStringLiteral("<tr><td bgcolor=\"#FDFBF2\" width=\"25%\"><b>") + QString::fromUtf8(title) +
               QStringLiteral("</b></td><td bgcolor=\"#FDFBF2\">") + value.toHtmlEscaped() +
               QStringLiteral("</td></tr>");
    };
    QString html = QStringLiteral("<html><body><p align=\"center\"><span style=\"font-size: 48px;\">") +
                   character.toHtmlEscaped() +
                   QStringLiteral("</span></p><table width=\"96%\" align=\"center\" cellspacing=\"1\" "
                                  "cellpadding=\"6\" bgcolor=\"#BBAC85\">");
    html += row("拼音", fromGbk(numerology::readingsOf(ch)));
    html += row("繁体", fromGbk(numerology::traditionalForm(ch)));
    html += row("笔画", QString::number(numerology::simplifiedStrokes(ch)));
    html += row("康熙笔画", QString::number(numerology::kangxiStrokes(ch)));
    html += row("五行", fromGbk(numerology::elementOf(ch)));
    html += QStringLiteral("</table></body></html>");
    return html;
}

} // namespace


NameActions::NameActions(MainWindow &window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("NameActions"));
    characterPage = defaultCharacterPage;
    openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    chooseSaveFile = [](QWidget *parent, const QString &caption, const QString &filter, const QString &suffix) {
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &f) {
            dialog.setDefaultSuffix(f.contains(QStringLiteral("*.xlsx"))  ? QStringLiteral("xlsx")
                                    : f.contains(QStringLiteral("*.txt")) ? QStringLiteral("txt")
                                                                          : QStringLiteral("csv"));
        });
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    if (auto *favouritesButton = window_.findChild<QAction *>(QStringLiteral("自选列表")))
        connect(favouritesButton, &QAction::triggered, this, [this] { openFavourites(); });
    // The floating panel: every button first hides it, then acts on the main window's selection.
    if (auto *panel = window_.findChild<QFrame *>(QStringLiteral("图片框1"))) {
        struct Button {
            const char *text;
            std::function<void(const QString &)> act;
            bool needsName;
        };
        const Button buttons[] = {
            {"名字评分", [this](const QString &n) { showReport(n); }, true},
            {"复制此名", [this](const QString &n) { copyName(n); }, true},
            {"加入列表", [this](const QString &n) { addFavourite(n, true); }, true},
            {"查看自选", [this](const QString &) { openFavourites(); }, false},
        };
        for (const Button &b : buttons)
            if (auto *button = panel->findChild<QPushButton *>(QString::fromUtf8(b.text)))
                connect(button, &QPushButton::clicked, this, [this, panel, b] {
                    panel->hide();
                    const QString name = selectedName(Source::MainWindow);
                    if (!name.isEmpty() || !b.needsName)
                        b.act(name);
                });
    }
}

NameActions::~NameActions() = default;

NameActions *NameActions::of(const MainWindow &window) {
    return window.findChild<NameActions *>(QStringLiteral("NameActions"), Qt::FindDirectChildrenOnly);
}

QString NameActions::currentSurname() const {
    auto *box = window_.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"));
    return box ? box->text().remove(QLatin1Char(' ')) : QString();
}

bool NameActions::showReport(const QString &fullName, const QString &surname, bool show) {
    const QString name = QString(fullName).remove(QLatin1Char(' '));
    const QString split = surname.isEmpty() ? currentSurname() : QString(surname).remove(QLatin1Char(' '));
    const auto nameGbk = toGbkOrWarn(name, &window_);
    const auto surnameGbk = toGbk(split);
    const auto folder = window_.startResult().dataFolder;
    if (!nameGbk || folder.empty())
        return false;
    const auto report = numerology::buildScoreReport(window_.database(), folder, *nameGbk,
                                                     surnameGbk.value_or(std::string()), app::surnameOriginText());
    if (!report) {
        if (auto *box = window_.findChild<QLineEdit *>(QStringLiteral("编辑框名字评分姓")))
            box->setFocus();
        return false;
    }
    reportName_ = name;
    reportSurname_ = name.startsWith(split) ? split : name.left(1);
    if (auto *label = window_.findChild<QLabel *>(QStringLiteral("完整名字")))
        label->setText(name);
    if (show) {
        if (!score_)
            score_ = new ScoreWindow(*this, folder, &window_);
        score_->reload();
        score_->show();
        score_->raise();
        score_->activateWindow();
    }
    return true;
}

bool NameActions::addFavourite(const QString &fullName, bool confirm) {
    const QString name = QString(fullName).remove(QLatin1Char(' '));
    db::Database *db = window_.database();
    const auto folder = window_.startResult().dataFolder;
    const auto nameGbk = toGbkOrWarn(name, &window_);
    if (!db || folder.empty() || !nameGbk || name.isEmpty())
        return false;
    QString surname = name == reportName_ ? reportSurname_ : currentSurname();
    if (surname.isEmpty() || !name.startsWith(surname))
        surname = name.left(1);
    const std::string surnameGbk = toGbk(surname).value_or(std::string());
    const auto file = lists::addFavourite(*db, folder, *nameGbk, numerology::namePinyin(*nameGbk, surnameGbk),
                                          surnameGbk, app::surnameOriginText());
    if (!file)
        return false;
    if (confirm)
        QMessageBox::information(&window_, QStringLiteral("提示"),
                                 QStringLiteral("名字  ") + name + QStringLiteral("  加入成功！"));
    if (favourites_)
        favourites_->refill();
    return true;
}

FavouritesWindow *NameActions::openFavourites() {
    if (!favourites_)
        favourites_ = new FavouritesWindow(*this, window_.startResult().dataFolder, &window_);
    else
        favourites_->refill();
    favourites_->show();
    favourites_->raise();
    favourites_->activateWindow();
    return favourites_;
}

void NameActions::copyName(const QString &name) {
    QApplication::clipboard()->setText(name);
    QMessageBox::information(&window_, QStringLiteral("提示"), QStringLiteral("复制成功"));
}

QString NameActions::searchUrl(const QString &name) const {
    QString host = kDefaultSearchHost;
    if (auto ini = app::IniFile::load(window_.startResult().dataFolder / app::kSettingsFile)) {
        const std::string configured = ini->value(toGbk(QStringLiteral("网络")).value_or(std::string()),
                                                  toGbk(QStringLiteral("搜索地址")).value_or(std::string()));
        if (!configured.empty())
            host = fromGbk(configured);
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/s?q=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

void NameActions::searchName(const QString &name, bool checkOnline) {
    const QString url = searchUrl(name);
    if (!checkOnline) {
        if (openUrl)
            openUrl(url);
        return;
    }
    const QUrl u(url);
    const std::string host = u.host().toStdString();
    const std::string port = std::to_string(u.port(u.scheme() == QLatin1String("http") ? 80 : 443));
    // The online test runs off the window thread; a timer looks for its answer, so the window
    // goes on working meanwhile.
    auto online = std::make_shared<std::future<bool>>(
        std::async(std::launch::async, [host, port] { return reachable(host, port, 1500); }));
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, online, url] {
        if (online->wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            return;
        poll->deleteLater();
        if (!online->get()) {
            QMessageBox::warning(&window_, QStringLiteral("未检测到网络"),
                                 QStringLiteral("您的电脑未连接网络，请连接后再试！"));
            return;
        }
        if (openUrl)
            openUrl(url);
    });
    poll->start(20);
}

NameAttributesWindow *NameActions::openNameAttributes() {
    if (!attributes_)
        attributes_ = new NameAttributesWindow(*this, &window_);
    attributes_->show();
    attributes_->raise();
    return attributes_;
}

QAbstractItemView *NameActions::sourceList(Source source) const {
    const std::pair<const char *, const char *> filters[] = {{"超吉筛选", "超级列表框超吉生成"},
                                                             {"超级筛选", "超级列表框超级生成"}};
    for (const auto &[windowName, listName] : filters)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromUtf8(windowName) && w->isVisible())
                if (auto *list = w->findChild<QAbstractItemView *>(QString::fromUtf8(listName)))
                    return list;
    if (source == Source::Attributes)
        return attributes_ ? attributes_->list() : nullptr;
    auto *tabs = window_.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
    const char *listName = nullptr;
    switch (tabs ? tabs->currentIndex() : -1) {
    case 5:
        listName = "超级列表框高分模式";
        break;
    case 6:
        listName = "超级列表框组合模式";
        break;
    case 7:
        listName = "超级列表框经典模式";
        break;
    case 9:
        listName = "超级列表框明星模式";
        break;
    default:
        return nullptr;
    }
    return window_.findChild<QAbstractItemView *>(QString::fromUtf8(listName));
}

QString NameActions::selectedName(Source source) const {
    QAbstractItemView *list = sourceList(source);
    if (!list || !list->selectionModel())
        return {};
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    // The classic list shows the name alone; the others have it in column 1.
    const int column = list->model()->columnCount() == 1 ? 0 : 1;
    return list->model()->index(rows.first().row(), column).data().toString();
}

QMenu *NameActions::contextMenu(Source source) {
    QPointer<QMenu> &slot = menus_[source == Source::MainWindow ? 0 : 1];
    if (slot)
        return slot;
    auto *menu = new QMenu(&window_);
    menu->setObjectName(QStringLiteral("右键菜单"));
    menu->setProperty("source", source == Source::MainWindow ? 0 : 1);
    const auto act = [this, source](std::function<void(const QString &)> f) {
        return [this, source, f] {
            const QString name = selectedName(source);
            if (!name.isEmpty())
                f(name);
        };
    };
    connect(menu->addAction(QStringLiteral("名字评分")), &QAction::triggered, this,
            act([this](const QString &n) { showReport(n); }));
    connect(menu->addAction(QStringLiteral("复制此名")), &QAction::triggered, this,
            act([this](const QString &n) { copyName(n); }));
    connect(menu->addAction(QStringLiteral("加入自选")), &QAction::triggered, this,
            act([this](const QString &n) { addFavourite(n, true); }));
    connect(menu->addAction(QStringLiteral("查看自选")), &QAction::triggered, this, [this] { openFavourites(); });
    connect(menu->addAction(QStringLiteral("so搜同名")), &QAction::triggered, this,
            act([this, source](const QString &n) { searchName(n, source == Source::MainWindow); }));
    slot = menu;
    return menu;
}

void NameActions::attachList(QAbstractItemView *list, Source source) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, source](const QPoint &at) {
        const QModelIndex index = list->indexAt(at);
        if (index.isValid())
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        contextMenu(source)->popup(list->viewport()->mapToGlobal(at));
    });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list](const QModelIndex &index) {
        const int column = list->model()->columnCount() == 1 ? 0 : 1;
        const QString name = list->model()->index(index.row(), column).data().toString();
        if (!name.isEmpty())
            showReport(name);
    });
    if (source == Source::MainWindow)
        connect(list, &QAbstractItemView::clicked, this,
                [this, list](const QModelIndex &index) { showPanel(list, index); });
}

void NameActions::showPanel(QAbstractItemView *list, const QModelIndex &index) {
    auto *panel = window_.findChild<QFrame *>(QStringLiteral("图片框1"));
    if (!panel || !index.isValid())
        return;
    // Beside the clicked row, at the right edge of the list.
    const QRect row = list->visualRect(index);
    const QPoint at =
        list->viewport()->mapTo(&window_, QPoint(list->viewport()->width() - panel->width() - 8, row.bottom() + 2));
    panel->move(at.x(), std::min(at.y(), window_.height() - panel->height() - 4));
    panel->raise();
    panel->show();
}

void NameActions::exportListCsv(QAbstractItemView *list) {
    const QString file =
        chooseSaveFile(&window_, QStringLiteral("导出名字(电子表格)"),
                       QStringLiteral("电子表格 (*.csv);;Excel 工作簿 (*.xlsx)"), QStringLiteral("csv"));
    if (file.isEmpty())
        return;
    const auto rows = shownRows(list->model());
    const std::filesystem::path path = file.toStdString();
    const bool ok = file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
                        ? lists::writeWorkbook(path, rows)
                        : app::writeFileBytes(path, lists::csvText(rows));
    if (ok)
        QMessageBox::information(&window_, QStringLiteral("特别提示"), QStringLiteral("导出成功　　"));
    else
        QMessageBox::warning(&window_, QStringLiteral("特别提示"), QStringLiteral("导出失败，无法写入文件：") + file);
}

void NameActions::exportListText(QAbstractItemView *list) {
    const QString file = chooseSaveFile(&window_, QStringLiteral("导出名字(文本)"), QStringLiteral("文本文件 (*.txt)"),
                                        QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    const bool ok = app::writeFileBytes(
        file.toStdString(), lists::fixedWidthText(shownTitles(list->model()), shownRows(list->model())));
    if (ok)
        QMessageBox::information(&window_, QStringLiteral("特别提示"), QStringLiteral("导出成功　　"));
    else
        QMessageBox::warning(&window_, QStringLiteral("特别提示"), QStringLiteral("导出失败，无法写入文件：") + file);
}

void NameActions::printHtml(QTextBrowser *view, QPrinter *printer) {
    view->print(printer);
}

void NameActions::printPreview(QTextBrowser *view, QWidget *parent) {
    QPrintPreviewDialog dialog(parent);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, view, [view](QPrinter *p) { view->print(p); });
    dialog.resize(900, 700);
    dialog.exec();
}

void NameActions::printWithDialog(QTextBrowser *view, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        view->print(&printer);
}

} // namespace divuza::ui
