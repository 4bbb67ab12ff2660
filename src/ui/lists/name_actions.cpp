#include "ui/lists/name_actions.h"
#include "app/files.h"
#include "text/gbk_text.h"

#include "app/ini_file.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "card/name_card.h"
#include "lists/export.h"
#include "lists/favourites.h"
#include "net/http.h"
#include "net/online_queries.h"
#include "numerology/characters.h"
#include "numerology/score_report.h"
#include "profile/name_profile.h"
#include "tools/surname_origin.h"
#include "ui/lists/compare_window.h"
#include "ui/lists/favourites_window.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/numerology/score_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/skins.h"
#include "ui/widgets/text.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <future>
#include <memory>
#include <thread>

namespace divuza::ui {
namespace {

/// The cell texts of a list as shown, GBK.
// The export files keep their fixed columns; the quality columns of the attributes list stay on screen.
int exportedColumns(const QAbstractItemModel *m) {
    return std::min(m->columnCount(), 8);
}

/// Writes the shown rows a row at a time into an export file (no copy of the whole list).
/// Exports a list read from the database from the same query, on a connection of its own in a
/// worker; the window handles its events meanwhile, with the status bar's export bar busy.
bool exportStoredList(const MainWindow &window, const NameListModel &names, const std::filesystem::path &file,
                      lists::ExportFormat format, std::vector<std::string> titles) {
    auto *progress = window.findChild<QProgressBar *>(QStringLiteral("进度条导出名字"));
    if (progress) {
        progress->setRange(0, 0);
        progress->show();
    }
    bool written = false;
    QEventLoop loop;
    std::thread worker([&, databaseFile = window.startResult().databaseFile, selection = names.storedSelection()] {
        if (auto db = db::Database::open(databaseFile))
            written = lists::exportStoredNames(*db, selection, format, file, titles).written;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (progress)
        progress->hide();
    return written;
}

bool exportShownRows(const MainWindow &window, const QAbstractItemModel *m, const std::filesystem::path &file,
                     lists::ExportFormat format, const std::vector<std::string> &titles) {
    if (const auto *names = qobject_cast<const NameListModel *>(m); names && names->showsStored())
        return exportStoredList(window, *names, file, format, titles.empty() ? lists::nameRowTitles() : titles);
    lists::ExportWriter out(file, format, titles);
    lists::NameRow row;
    for (int r = 0; r < m->rowCount() && out.ok(); ++r) {
        row.clear();
        for (int c = 0; c < exportedColumns(m); ++c)
            row.push_back(toGbk(m->index(r, c).data().toString()).value_or(std::string()));
        out.add(row);
    }
    return out.commit();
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
        // The user's home first, then the folder used last, never the program's working folder.
        static QString folder = QDir::homePath();
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &f) {
            dialog.setDefaultSuffix(f.contains(QStringLiteral("*.xlsx"))  ? QStringLiteral("xlsx")
                                    : f.contains(QStringLiteral("*.txt")) ? QStringLiteral("txt")
                                                                          : QStringLiteral("csv"));
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString file = dialog.selectedFiles().first();
        folder = QFileInfo(file).absolutePath();
        return file;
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

bool NameActions::showReport(const QString &fullName, const QString &surname, bool show, const QString &source) {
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
    reportSource_ = source;
    reportSurname_ = name.startsWith(split) ? split : name.left(1);
    if (auto *label = window_.ensurePage(3)->findChild<QLabel *>(QStringLiteral("完整名字")))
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

bool NameActions::addFavourite(const QString &fullName, bool confirm, QWidget *from) {
    QWidget *parent = from ? from : &window_;
    const QString name = QString(fullName).remove(QLatin1Char(' '));
    db::Database *db = window_.database();
    const auto folder = window_.startResult().dataFolder;
    const auto nameGbk = toGbkOrWarn(name, parent);
    if (!db || folder.empty() || !nameGbk || name.isEmpty())
        return false;
    QString surname = name == reportName_ ? reportSurname_ : currentSurname();
    if (surname.isEmpty() || !name.startsWith(surname))
        surname = name.left(1);
    const std::string surnameGbk = toGbk(surname).value_or(std::string());
    const auto file = lists::addFavourite(*db, folder, *nameGbk, numerology::namePinyin(*nameGbk, surnameGbk),
                                          surnameGbk, app::surnameOriginText());
    if (!file) {
        QMessageBox::warning(parent, QStringLiteral("提示"),
                             text::isChineseCharacters(*nameGbk)
                                 ? QStringLiteral("名字  %1  未能加入自选：无法写入自选页面或数据库。").arg(name)
                                 : QStringLiteral("只有由汉字组成的名字才能加入自选：%1").arg(name));
        return false;
    }
    if (confirm)
        QMessageBox::information(parent, QStringLiteral("提示"),
                                 QStringLiteral("名字  ") + name + QStringLiteral("  加入成功！"));
    favouritesChanged();
    return true;
}

void NameActions::favouritesChanged() {
    if (favourites_)
        favourites_->refill();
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

void NameActions::copyName(const QString &name, QWidget *from) {
    QApplication::clipboard()->setText(name);
    QMessageBox::information(from ? from : &window_, QStringLiteral("提示"), QStringLiteral("复制成功"));
}

QString NameActions::searchUrl(const QString &name, QString *why) const {
    net::OnlineContext context;
    if (auto ini = app::IniFile::load(window_.startResult().dataFolder / app::kSettingsFile))
        context.sites = net::readSiteAddresses(*ini);
    const auto gbk = toGbk(name);
    const net::QueryOutcome o = net::runOnlineQuery("same-name", {{"name", gbk.value_or(std::string())}}, context);
    if (why)
        *why = fromGbk(o.refusal.empty() ? o.message : o.refusal);
    return QString::fromStdString(o.address);
}

void NameActions::searchName(const QString &name, bool checkOnline) {
    QString why;
    const QString url = searchUrl(name, &why);
    if (url.isEmpty()) {
        window_.setStatusText(1, why);
        return;
    }
    if (!checkOnline) {
        if (openUrl)
            openUrl(url);
        return;
    }
    // The online test runs off the window thread; a timer looks for its answer, so the window
    // goes on working meanwhile.
    auto online = std::make_shared<std::future<bool>>(
        std::async(std::launch::async, [u = url.toStdString()] { return net::hostReachable(u, 1500); }));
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

CompareWindow *NameActions::openComparison() {
    if (!compare_)
        compare_ = new CompareWindow(*this, &window_);
    compare_->show();
    compare_->raise();
    return compare_;
}

void NameActions::addToComparison(const QString &fullName) {
    openComparison()->addName(fullName);
}

QString NameActions::saveCard(const QString &fullName, const QString &surname, QWidget *from) {
    QWidget *parent = from ? from : &window_;
    const auto name = toGbkOrWarn(fullName, parent);
    if (!name)
        return {};
    std::string s = toGbk(surname.isEmpty() ? currentSurname() : surname).value_or(std::string());
    db::Database *db = window_.database();
    if (s.empty() || name->compare(0, s.size(), s) != 0)
        s = db ? tools::surnameOfName(*db, *name) : std::string();
    const QString file =
        chooseSaveFile(parent, QStringLiteral("生成名片"), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png"));
    if (file.isEmpty())
        return {};
    const profile::CardTexts t = profile::cardTextsOf(db, *name, s);
    card::NameCardContent c{fromGbk(t.fullName), fromGbk(t.pinyin), fromGbk(t.meaning),  fromGbk(t.verse),
                            fromGbk(t.source),   fromGbk(t.score),  fromGbk(t.elements), fromGbk(t.note)};
    card::NameCardLook look;
    if (currentSkin() != 0) {
        // The card takes the accent of the look on now; the paper stays light enough to read.
        look.accent = skinAccent(currentSkin()).darker(120);
        look.paper = skinBackground(currentSkin()).lighter(108);
    }
    // Written whole through a temporary file, never through a link at the name.
    const std::filesystem::path target = file.toStdString();
    if (!app::prepareTarget(target)) {
        QMessageBox::warning(parent, QStringLiteral("特别提示"), QStringLiteral("名片目标不是普通文件，未写入：") + file);
        return {};
    }
    const QByteArray png = card::nameCardPng(c, look);
    if (png.isEmpty() ||
        !app::writeFileBytes(target, std::string_view(png.constData(), static_cast<size_t>(png.size())))) {
        QMessageBox::warning(parent, QStringLiteral("特别提示"), QStringLiteral("无法写入文件：") + file);
        return {};
    }
    QMessageBox::information(parent, QStringLiteral("特别提示"), QStringLiteral("名片已保存：") + file);
    return file;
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
    return selectedNameIn(sourceList(source));
}

QAbstractItemView *NameActions::menuList(Source source) const {
    return menuList_ ? menuList_.data() : sourceList(source);
}

QString NameActions::selectedNameIn(const QAbstractItemView *list) {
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
    // Each action takes the name selected in the list the menu was opened on.
    const auto act = [this, source](std::function<void(const QString &, QWidget *)> f) {
        return [this, source, f] {
            QAbstractItemView *list = menuList(source);
            const QString name = selectedNameIn(list);
            if (!name.isEmpty())
                f(name, list ? list->window() : &window_);
        };
    };
    connect(menu->addAction(QStringLiteral("名字评分")), &QAction::triggered, this,
            act([this](const QString &n, QWidget *) { showReport(n); }));
    connect(menu->addAction(QStringLiteral("复制此名")), &QAction::triggered, this,
            act([this](const QString &n, QWidget *parent) { copyName(n, parent); }));
    connect(menu->addAction(QStringLiteral("加入自选")), &QAction::triggered, this,
            act([this](const QString &n, QWidget *parent) { addFavourite(n, true, parent); }));
    connect(menu->addAction(QStringLiteral("查看自选")), &QAction::triggered, this, [this] { openFavourites(); });
    connect(menu->addAction(QStringLiteral("so搜同名")), &QAction::triggered, this,
            act([this, source](const QString &n, QWidget *) { searchName(n, source == Source::MainWindow); }));
    connect(menu->addAction(QStringLiteral("加入对比")), &QAction::triggered, this,
            act([this](const QString &n, QWidget *) { addToComparison(n); }));
    slot = menu;
    return menu;
}

void NameActions::attachList(QAbstractItemView *list, Source source) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, source](const QPoint &at) {
        const QModelIndex index = list->indexAt(at);
        if (index.isValid())
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        menuList_ = list;
        contextMenu(source)->popup(list->viewport()->mapToGlobal(at));
    });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list](const QModelIndex &index) {
        const int column = list->model()->columnCount() == 1 ? 0 : 1;
        const QString name = list->model()->index(index.row(), column).data().toString();
        if (!name.isEmpty())
            showReport(name);
    });
    if (source == Source::MainWindow) {
        connect(list, &QAbstractItemView::clicked, this,
                [this, list](const QModelIndex &index) { showPanel(list, index); });
        // Once shown, the panel follows the current row (mouse, keys, scrolling) or hides.
        const auto follow = [this, list] {
            auto *panel = window_.findChild<QFrame *>(QStringLiteral("图片框1"));
            if (panel && panel->isVisible())
                showPanel(list, list->currentIndex());
        };
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, follow);
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(list->model(), &QAbstractItemModel::modelReset, this, [this] {
            if (auto *panel = window_.findChild<QFrame *>(QStringLiteral("图片框1")))
                panel->hide();
        });
    }
}

void NameActions::showPanel(QAbstractItemView *list, const QModelIndex &index) {
    auto *panel = window_.findChild<QFrame *>(QStringLiteral("图片框1"));
    if (!panel)
        return;
    QWidget *viewport = list->viewport();
    const QRect row = index.isValid() ? list->visualRect(index.siblingAtColumn(0)) : QRect();
    if (!index.isValid() || !list->isVisible() || row.bottom() < 0 || row.top() > viewport->height()) {
        panel->hide();
        return;
    }
    panel->adjustSize();
    // Right-aligned up to the score column (the eighth; notes may follow it), so the score stays in sight.
    int right = viewport->width();
    const int columns = list->model()->columnCount();
    if (auto *table = qobject_cast<QTableView *>(list); table && columns > 1)
        right = std::min(right, table->columnViewportPosition(std::min(columns - 1, 7)));
    const int x = std::max(0, right - panel->width() - 6);
    // Under the row, or over it when the list ends first.
    int y = row.bottom() + 2;
    if (y + panel->height() > viewport->height())
        y = std::max(0, row.top() - panel->height() - 2);
    panel->move(viewport->mapTo(&window_, QPoint(x, y)));
    panel->raise();
    panel->show();
}

void NameActions::exportListCsv(QAbstractItemView *list) {
    QWidget *parent = list->window(); // the window the user acted in
    const QString file =
        chooseSaveFile(parent, QStringLiteral("导出名字(电子表格)"),
                       QStringLiteral("电子表格 (*.csv);;Excel 工作簿 (*.xlsx)"), QStringLiteral("csv"));
    if (file.isEmpty())
        return;
    const std::filesystem::path path = file.toStdString();
    if (const auto refusal = lists::prepareExportTarget(path)) {
        QMessageBox::warning(parent, QStringLiteral("特别提示"), fromGbk(*refusal) + QStringLiteral("：") + file);
        return;
    }
    const bool ok =
        exportShownRows(window_, list->model(), path,
                        file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ? lists::ExportFormat::Workbook
                                                                                    : lists::ExportFormat::Csv,
                        {});
    if (ok)
        QMessageBox::information(parent, QStringLiteral("特别提示"), QStringLiteral("导出成功　　"));
    else
        QMessageBox::warning(parent, QStringLiteral("特别提示"), QStringLiteral("导出失败，无法写入文件：") + file);
}

void NameActions::exportListText(QAbstractItemView *list) {
    QWidget *parent = list->window(); // the window the user acted in
    const QString file = chooseSaveFile(parent, QStringLiteral("导出名字(文本)"), QStringLiteral("文本文件 (*.txt)"),
                                        QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    if (const auto refusal = lists::prepareExportTarget(file.toStdString())) {
        QMessageBox::warning(parent, QStringLiteral("特别提示"), fromGbk(*refusal) + QStringLiteral("：") + file);
        return;
    }
    const bool ok = exportShownRows(window_, list->model(), file.toStdString(), lists::ExportFormat::FixedWidth,
                                    shownTitles(list->model()));
    if (ok)
        QMessageBox::information(parent, QStringLiteral("特别提示"), QStringLiteral("导出成功　　"));
    else
        QMessageBox::warning(parent, QStringLiteral("特别提示"), QStringLiteral("导出失败，无法写入文件：") + file);
}

std::unique_ptr<QTextDocument> NameActions::printableDocument(const QTextDocument *page, QPagedPaintDevice *printer) {
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // Laid out at screen resolution on the page's size: the printer then scales it, so text sized
    // in pixels keeps its size on paper instead of shrinking to the printer's dots.
    std::unique_ptr<QTextDocument> doc(page->clone());
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96;
    const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Point);
    const QSizeF size(paint.width() * dpi / 72, paint.height() * dpi / 72);
    doc->documentLayout()->setPaintDevice(nullptr);
    doc->setPageSize(size);
    // Tables wider than the page are fitted to it.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextTable *table = QTextCursor(b).currentTable();
        if (!table)
            continue;
        QTextTableFormat f = table->format();
        bool changed = false;
        if (f.width().type() == QTextLength::FixedLength && f.width().rawValue() > size.width()) {
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            changed = true;
        }
        QList<QTextLength> columns = f.columnWidthConstraints();
        qreal fixed = 0;
        for (const QTextLength &c : columns)
            fixed += c.type() == QTextLength::FixedLength ? c.rawValue() : 0;
        if (fixed > size.width()) {
            for (QTextLength &c : columns)
                if (c.type() == QTextLength::FixedLength)
                    c = QTextLength(QTextLength::PercentageLength, 100 * c.rawValue() / fixed);
            f.setColumnWidthConstraints(columns);
            changed = true;
        }
        if (changed)
            table->setFormat(f);
    }
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setMargin(0);
    doc->rootFrame()->setFrameFormat(root);
    return doc;
}

void NameActions::printHtml(QTextBrowser *view, QPrinter *printer) {
    printableDocument(view->document(), printer)->print(printer);
}

bool NameActions::writePdf(QTextBrowser *view, const QString &file, QPageLayout::Orientation orientation) {
    const std::filesystem::path target = file.toStdString();
    if (!app::prepareTarget(target))
        return false;
    // Drawn into memory: the PDF engine does not report a failed write, the file writer does.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly))
            return false;
        QPdfWriter writer(&buffer);
        writer.setPageOrientation(orientation);
        printableDocument(view->document(), &writer)->print(&writer);
    }
    // A drawing that did not finish has no trailer.
    if (!pdf.trimmed().endsWith("%%EOF"))
        return false;
    return app::writeFileBytes(target, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
}

namespace {

// Prints a view's page on a printer the user set up; a printer set to print to a file (a PDF)
// writes that file whole instead, and a failure is said.
void printOrWriteFile(QTextBrowser *view, QPrinter *printer, QWidget *parent) {
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        if (!NameActions::writePdf(view, printer->outputFileName(), printer->pageLayout().orientation()))
            QMessageBox::warning(parent, QStringLiteral("特别提示"),
                                 QStringLiteral("打印失败，无法写入文件：") + printer->outputFileName());
        return;
    }
    NameActions::printHtml(view, printer);
}

} // namespace

void NameActions::printPreview(QTextBrowser *view, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview's own pages have no file name; its "export to PDF" sets one before it prints.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, view,
            [view, &dialog](QPrinter *p) { printOrWriteFile(view, p, &dialog); });
    dialog.resize(900, 700);
    dialog.exec();
}

void NameActions::printWithDialog(QTextBrowser *view, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        printOrWriteFile(view, &printer, parent);
}

} // namespace divuza::ui
