/*
 * Drives a MainWindow through its name-scoring, list, favourites, export and name-attribute
 * features, and checks the results through object names, widget state, clipboard text, written
 * files and database rows. Each slot builds its own window, and open() empties the favourites and
 * generated-names tables, so no slot sees rows left by another. The file-scope helpers convert
 * text to the GBK bytes that the database and generation::scoreName take, seed the database with
 * scored names, and answer modal message boxes from a timer while an action runs. Modal dialogs
 * therefore neither block a slot nor go unchecked. NameActions::of(w) gives the object whose
 * menus, reports, favourites, searches and exports most slots drive.
 */
#include "ui/generation/generation_pages.h"
#include "ui/lists/favourites_window.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/numerology/score_window.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include "app/ini_file.h"
#include "app/startup.h"
#include "generation/engine.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

#include <functional>

using namespace divuza;
using namespace divuza::ui;

namespace {

// Unwraps toGbk's result with value(), so each string passed here must be convertible; a failed
// conversion does not fall back to an empty string.
std::string gbk(const QString &s) {
    return toGbk(s).value();
}

// Runs `act` and answers every message box it shows (OK where there is one); gives their texts.
QStringList withMessages(const std::function<void()> &act) {
    // Box texts are collected in the order the boxes appear, one entry per box answered.
    QStringList texts;
    QTimer timer;
    // Polls every 5 ms for the active modal widget; a box without an OK button, such as a yes/no
    // question, is accepted instead, and the deleteSurname check expects that to let the deletion
    // go ahead.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->text();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->accept();
        }
    });
    // The timeout is only delivered while act() spins an event loop, as a modal exec does; an
    // action that shows no box returns an empty list. The timer dies with this frame, so no later
    // box is answered.
    timer.start(5);
    act();
    return texts;
}

// Returns an empty string when the file cannot be opened, so the callers' startsWith checks fail
// instead of crashing; GB18030 decoding also covers every GBK byte sequence.
QString readGbk(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("GB18030");
    return decode.decode(f.readAll());
}

// Scores the name in HighScore mode, taking its first character as the surname, then overwrites
// mode and score before saving. For example, store(w, "李二", "明星", 95) is saved as a 明星 row with
// score 95, whatever score the engine computed.
void store(MainWindow &w, const QString &name, const QString &mode, int score) {
    auto c = generation::scoreName(gbk(name), gbk(name.left(1)), generation::Mode::HighScore);
    c.mode = gbk(mode);
    c.score = score;
    generation::scoreAndStore(*w.database(), c);
}

} // namespace

// Each private slot is one independent scenario; home_ lives as long as the test object, so the
// data folder set in initTestCase stays valid across all slots.
class NameActionsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

    // Finds a descendant by object name anywhere under w; a missing control stops the whole run
    // with qFatal instead of returning null for a later dereference.
    template <class T> T *child(QObject &w, const char *name) {
        auto *c = w.findChild<T *>(QString::fromUtf8(name));
        if (!c)
            qFatal("missing control %s", name);
        return c;
    }

    // Shows and activates the window and waits until it is exposed, then empties 自选列表 and 生成名字 so
    // counts and list contents start from zero.
    void open(MainWindow &w) {
        w.show();
        w.firstActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.database()->exec(gbk(QStringLiteral("DELETE FROM 自选列表")));
        w.database()->exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
    }

private slots:
    // Runs once before any slot builds a window, pointing XDG_DATA_HOME at a folder inside home_.
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    // Covers refusals on a missing surname and a missing given name, the per-character buttons,
    // report switching and printing to PDF.
    void scoreFormRefusesThenShowsTheReport() {
        MainWindow w;
        open(w);
        w.showPage(3);
        auto *surname = child<QLineEdit>(w, "编辑框名字评分姓");
        auto *given = child<QLineEdit>(w, "编辑框名字评分名");
        auto *go = child<QPushButton>(w, "名字评分");
        // An empty surname triggers the first refusal, which also switches tab 高级选择夹1 to index 1
        // and focuses the settings surname field.
        surname->clear();
        QCOMPARE(withMessages([&] { go->click(); }),
                 QStringList{QStringLiteral("请先在宝宝信息设置里，设置好宝宝姓氏与生日，再评分！")});
        QCOMPARE(w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"))->currentIndex(), 1);
        QCOMPARE(w.focusWidget(), child<QLineEdit>(w, "编辑框姓氏"));

        // The refusal moved the window away from page 3, so it is shown again before the next
        // click.
        w.showPage(3);
        surname->setText(QStringLiteral("李"));
        QCOMPARE(withMessages([&] { go->click(); }), QStringList{QStringLiteral("请设置名！")});
        QCOMPARE(w.focusWidget(), given);

        // The character buttons follow the given name: three, two, one characters.
        const struct Case {
            // Given-name text typed into the field; spaces in it are dropped from the full name.
            const char *given;
            // How many of the three character buttons should be visible.
            int buttons;
        } cases[] = {{"明轩 宇", 3}, {"明轩", 2}, {"明", 1}};
        // Each click reuses the same ScoreWindow, looked up by its object name every pass.
        for (const Case &c : cases) {
            given->setText(QString::fromUtf8(c.given));
            QVERIFY(withMessages([&] { go->click(); }).isEmpty());
            auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
            QVERIFY(report && report->isVisible());
            QCOMPARE(report->windowTitle(), QStringLiteral("名字评分  双击此处可 最大化/标准显示  切换"));
            // For "明轩 宇" the space is removed, giving "李明轩宇", so the buttons read 明, 轩, 宇.
            const QString full = QStringLiteral("李") + QString::fromUtf8(c.given).remove(QLatin1Char(' '));
            QCOMPARE(child<QLabel>(w, "完整名字")->text(), full);
            const char *names[] = {"名一", "名二", "名三"};
            for (int i = 0; i < 3; ++i) {
                auto *b = child<QPushButton>(*report, names[i]);
                // isVisibleTo(report) checks the button's own visibility relative to the report,
                // independent of whether the report window itself is on screen.
                QCOMPARE(b->isVisibleTo(report), i < c.buttons);
                if (i < c.buttons)
                    QCOMPARE(b->text(), full.mid(1 + i, 1));
            }
        }
        // After the loop the report is rebuilt for the two-character name used by the content
        // checks below.
        given->setText(QStringLiteral("明轩"));
        go->click();
        auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
        const QString shown = report->view()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("姓名五格评分：100")));
        QVERIFY(shown.contains(QStringLiteral("天格-> 8(金)")));
        QVERIFY(!shown.contains(QStringLiteral("本页由"))); // the hidden credit stays hidden
        // The condensed summary leaves out the 对三才数理的影响 sections that the full report has.
        child<QPushButton>(*report, "精简总评")->click();
        QVERIFY(!report->view()->toPlainText().contains(QStringLiteral("对三才数理的影响")));
        child<QPushButton>(*report, "关于女性不宜")->click();
        QVERIFY(report->view()->toPlainText().startsWith(QStringLiteral("关于女性不宜数理:")));
        // The page for the second character, 轩, includes its traditional form 軒.
        child<QPushButton>(*report, "名二")->click();
        QVERIFY(report->view()->toPlainText().contains(QStringLiteral("軒")));
        // Switches back to the full summary so the printed PDF holds the whole report.
        child<QPushButton>(*report, "总评")->click();

        // Printing works without a printer: to a PDF file.
        QTemporaryDir out;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("report.pdf")));
        NameActions::printHtml(report->view(), &printer);
        // More than 1000 bytes is taken as a sign that page content, not just an empty PDF shell,
        // was written.
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("report.pdf"))).size() > 1000);
    }

    // Checks that the printed report spans several A4 pages and that the layout sent to the paper
    // keeps text legible and tables within the page width.
    void printedReportIsPagedAndReadable() {
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        QVERIFY(actions->showReport(QStringLiteral("李明轩"), QStringLiteral("李")));
        auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
        QTemporaryDir out;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("report.pdf")));
        NameActions::printHtml(report->view(), &printer);
        QFile pdf(out.filePath(QStringLiteral("report.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // Counts /Type /Page objects; the [^s] excludes the /Pages tree node, so only real pages
        // are counted.
        const qsizetype pages =
            QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);

        // The text as laid out for the paper: no smaller than 7 pt, tables inside the page.
        const auto doc = NameActions::printableDocument(report->view()->document(), &printer);
        QCOMPARE(doc->pageCount(), int(pages));
        // Falls back to the screen's DPI when the layout has no paint device, for converting
        // pixel-sized fonts.
        const qreal dpi = doc->documentLayout()->paintDevice() ? doc->documentLayout()->paintDevice()->logicalDpiY()
                                                               : QGuiApplication::primaryScreen()->logicalDotsPerInch();
        qreal smallest = 1000;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Whitespace-only fragments are skipped, since their size does not affect what can
                // be read.
                if (f.text().trimmed().isEmpty())
                    continue;
                const QFont font = f.charFormat().font();
                // Pixel-sized fonts are converted to points: 14 px at 96 dpi gives 14 * 72 / 96 =
                // 10.5 pt.
                smallest =
                    std::min(smallest, font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dpi);
            }
            // One pixel of slack absorbs rounding in the frame rectangle.
            if (QTextTable *t = QTextCursor(b).currentTable())
                QVERIFY(doc->documentLayout()->frameBoundingRect(t).right() <= doc->pageSize().width() + 1);
        }
        QVERIFY2(smallest >= 7, qPrintable(QString::number(smallest)));
    }

    // Checks that re-sorting scrolls back to the top, and that the detail panel follows the
    // selected row without covering the score column.
    void sortedListStartsAtTheTopAndThePanelFollowsTheRow() {
        MainWindow w;
        open(w);
        w.resize(1100, 700);
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
        const QString chars = QStringLiteral("明浩子宇轩然涵泽思远");
        // Builds 60 distinct names from two digits of i: i = 23 gives 李子宇 with score 83, so scores
        // cycle through 80 to 99.
        for (int i = 0; i < 60; ++i)
            store(w, QStringLiteral("李") + chars[i / 10] + chars[i % 10], QStringLiteral("高分"), 80 + i % 20);
        w.showPage(5);
        auto *high = w.findChild<GenerationPages *>()->list(generation::Mode::HighScore);
        // The first sort fills the list; the second runs after scrolling to the bottom and must
        // reset the scroll position to 0.
        child<QPushButton>(*w.page(5), "按钮高分排序")->click();
        high->scrollToBottom();
        child<QPushButton>(*w.page(5), "按钮高分排序")->click();
        QCOMPARE(high->names()->rowCount(), 60);
        QCOMPARE(high->verticalScrollBar()->value(), 0);

        auto *panel = child<QFrame>(w, "图片框1");
        high->setFocus();
        high->selectRow(0);
        // Emitting clicked stands in for a mouse click on column 1 of row 0, which shows the 图片框1
        // panel.
        emit high->clicked(high->names()->index(0, 1));
        QVERIFY(panel->isVisible());
        // Rectangle of column 7 over the whole viewport height, mapped into window coordinates for
        // comparison with the panel's geometry.
        const auto scoreColumn = [&] {
            const int x = high->columnViewportPosition(7);
            return QRect(high->viewport()->mapTo(&w, QPoint(x, 0)),
                         QSize(high->columnWidth(7), high->viewport()->height()));
        };
        QVERIFY(!panel->geometry().intersects(scoreColumn()));
        const int firstTop = panel->y();
        // Three Down presses move the selection from row 0 to row 3, so the panel must move lower.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(high, Qt::Key_Down);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->y() > firstTop);
        QVERIFY(!panel->geometry().intersects(scoreColumn()));
        // Scrolling to the end takes row 0 out of view, and the panel hides with it.
        high->verticalScrollBar()->setValue(high->verticalScrollBar()->maximum());
        QVERIFY(!panel->isVisible()); // its row went out of sight
    }

    // Checks that a message box raised from the report window has that window as its parent.
    void messagesBelongToTheWindowActedIn() {
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        QVERIFY(actions->showReport(QStringLiteral("李明轩"), QStringLiteral("李")));
        auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
        QWidget *owner = nullptr;
        QTimer timer;
        // Records the box's parent and accepts it, without checking its text.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                box->accept();
            }
        });
        timer.start(5);
        child<QPushButton>(*report, "加入自选")->click();
        QCOMPARE(owner, static_cast<QWidget *>(report));
    }

    // Checks which list selectedName reads for each page and source, then the context menu,
    // double-click, and same-name search.
    void selectedNameFollowsTheSourceOrder() {
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        QVERIFY(actions);
        auto *pages = w.findChild<GenerationPages *>();
        // Appends a freshly scored name to the list of that mode and selects the new last row.
        auto put = [&](generation::Mode mode, const QString &name) {
            auto c = generation::scoreName(gbk(name), gbk(QStringLiteral("李")), mode);
            NameListView *list = pages->list(mode);
            list->names()->append(c);
            list->selectRow(list->names()->rowCount() - 1);
        };
        put(generation::Mode::Star, QStringLiteral("李明星"));
        put(generation::Mode::Classic, QStringLiteral("李经典"));
        const struct Case {
            int page;
            const char *name;
        } cases[] = {{9, "李明星"}, {7, "李经典"}, {5, ""}, {3, ""}};
        for (const Case &c : cases) {
            w.showPage(c.page);
            QCOMPARE(actions->selectedName(NameActions::Source::MainWindow), QString::fromUtf8(c.name));
        }
        // "复制此名" on the star list copies the name, not the sequence number.
        w.showPage(9);
        QMenu *menu = actions->contextMenu(NameActions::Source::MainWindow);
        QCOMPARE(menu->objectName(), QStringLiteral("右键菜单"));
        QStringList items;
        for (QAction *a : menu->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"名字评分", "复制此名", "加入自选", "查看自选", "so搜同名", "加入对比"}));
        // Action 1 is 复制此名; it must copy the name column, not column 0's sequence number.
        QCOMPARE(withMessages([&] { menu->actions()[1]->trigger(); }), QStringList{QStringLiteral("复制成功")});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("李明星"));

        // An open super-filter window comes first; once closed, the main list again.
        QWidget filter;
        filter.setObjectName(QStringLiteral("超级筛选"));
        // A bare widget named 超级筛选 with a NameListView child stands in for the filter window;
        // while it is shown, both sources read its selection.
        auto *filterList = new NameListView(QStringLiteral("超级列表框超级生成"), false, &filter);
        filterList->names()->append(
            generation::scoreName(gbk(QStringLiteral("李筛选")), gbk(QStringLiteral("李")), generation::Mode::Classic));
        filterList->selectRow(0);
        filter.show();
        QCOMPARE(actions->selectedName(NameActions::Source::MainWindow), QStringLiteral("李筛选"));
        QCOMPARE(actions->selectedName(NameActions::Source::Attributes), QStringLiteral("李筛选"));
        // The menu opened on a row of the main window's list acts on that row, not on the open
        // filter window's selection.
        w.show();
        w.showPage(9);
        NameListView *starList = pages->list(generation::Mode::Star);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Requests the menu at the centre of row 0's name cell and waits until the menu is
        // visible.
        emit starList->customContextMenuRequested(starList->visualRect(starList->names()->index(0, 1)).center());
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        // Clearing the clipboard first proves that the copy checked next came from this trigger.
        QApplication::clipboard()->clear();
        QCOMPARE(withMessages([&] { menu->actions()[1]->trigger(); }), QStringList{QStringLiteral("复制成功")});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("李明星"));
        filter.hide();
        QCOMPARE(actions->selectedName(NameActions::Source::MainWindow), QStringLiteral("李明星"));
        // The Attributes source reads only an open name-attributes or filter window, and none is
        // showing now.
        QCOMPARE(actions->selectedName(NameActions::Source::Attributes), QString()); // window not open

        // Double-click opens the report of that row.
        NameListView *star = pages->list(generation::Mode::Star);
        w.show();
        w.showPage(9);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect cell = star->visualRect(star->names()->index(0, 1));
        // A real double-click: a click, then the second press arriving as a double-click.
        QTest::mouseClick(star->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // mouseClick followed by mouseDClick reproduces the press, release, double-click order of
        // a real double-click.
        QTest::mouseDClick(star->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTRY_VERIFY(w.findChild<ScoreWindow *>(QStringLiteral("名字评分")));
        QCOMPARE(actions->reportName(), QStringLiteral("李明星"));

        // The same-name search: percent-encoded address, opened without the online test here;
        // nothing is opened while no search address is set.
        QString opened;
        // Replacing openUrl captures the address instead of opening a browser.
        actions->openUrl = [&](const QString &url) { opened = url; };
        // No search address is set yet, so nothing is opened and the status label reports it.
        actions->searchName(QStringLiteral("李明 星&"), false);
        QCOMPARE(opened, QString());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("状态条1_1"))->text(), QStringLiteral("未设置搜索地址"));
        // Loads the settings file, or starts an empty one if loading fails, then saves the address
        // under 网络/搜索地址.
        app::IniFile ini = app::IniFile::load(w.startResult().dataFolder / app::kSettingsFile).value_or(app::IniFile());
        ini.set(gbk(QStringLiteral("网络")), gbk(QStringLiteral("搜索地址")), "https://www.so.com/");
        QVERIFY(ini.save(w.startResult().dataFolder / app::kSettingsFile));
        actions->searchName(QStringLiteral("李明 星&"), false);
        // The query is the UTF-8 bytes, percent-encoded: 李 is %E6%9D%8E, the space is %20 and & is
        // %26, appended after "s?q=".
        QCOMPARE(opened, QStringLiteral("https://www.so.com/s?q=%E6%9D%8E%E6%98%8E%20%E6%98%9F%26"));
        QVERIFY(QUrl(opened, QUrl::StrictMode).isValid());
    }

    // Adds favourites from the report, then views, deletes and bulk-deletes them in the favourites
    // window.
    void favouritesFromTheReportToTheWindow() {
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
        QVERIFY(actions->showReport(QStringLiteral("李明轩")));
        auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
        auto *keep = child<QPushButton>(*report, "加入自选");
        QCOMPARE(withMessages([&] { keep->click(); }), QStringList{QStringLiteral("名字  李明轩  加入成功！")});
        // A second add of the same name still shows exactly one box and stores a second row, yet
        // the window below lists a single entry.
        QVERIFY(withMessages([&] { keep->click(); }).size() == 1);
        QCOMPARE(w.database()->queryOne(gbk(QStringLiteral("SELECT count(*) FROM 自选列表")))->integer(0), 2);

        // Triggering the 自选列表 action opens the same FavouritesWindow that the report's button
        // leads to.
        w.findChild<QAction *>(QStringLiteral("自选列表"))->trigger(); // the toolbar opens it too
        FavouritesWindow *fav = w.findChild<FavouritesWindow *>(QStringLiteral("自选名字列表"));
        QVERIFY(fav && fav->isVisible());
        QCOMPARE(fav->objectName(), QStringLiteral("自选名字列表"));
        QCOMPARE(fav->list()->count(), 1);
        QVERIFY(fav->list()->item(0)->text().startsWith(QStringLiteral("李明轩_l")));
        QVERIFY(fav->view()->toPlainText().contains(QStringLiteral("姓名五格评分：100")));
        QMenu *menu = fav->prepareMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("自选右键"));
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("删除 李明轩"));
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("删除本姓氏下所有自选名字"));
        // Deleting the one listed entry removes both stored rows and clears the preview.
        fav->deleteSelected();
        QCOMPARE(fav->list()->count(), 0);
        QCOMPARE(w.database()->queryOne(gbk(QStringLiteral("SELECT count(*) FROM 自选列表")))->integer(0), 0);
        QVERIFY(fav->view()->toPlainText().isEmpty());

        // Deleting the surname's favourites asks first.
        QVERIFY(actions->addFavourite(QStringLiteral("李明"), false));
        // refill reloads the list, because the favourite was added outside the window.
        fav->refill();
        QCOMPARE(fav->list()->count(), 1);
        // withMessages accepts the confirmation, so the deletion proceeds and the list empties.
        const QStringList asked = withMessages([&] { fav->deleteSurname(); });
        QCOMPARE(asked, QStringList{QStringLiteral("删除后，姓氏【李】下的所有自选名字将清空，是否继续？")});
        QCOMPARE(fav->list()->count(), 0);
    }

    // Covers star-list sorting, text and spreadsheet exports with their failure cases, and the
    // name-attributes window.
    void listsSortExportAndAttributes() {
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
        store(w, QStringLiteral("李一"), QStringLiteral("明星"), 80);
        store(w, QStringLiteral("李二"), QStringLiteral("明星"), 95);
        store(w, QStringLiteral("李三"), QStringLiteral("高分"), 99);
        // 王四 has another surname and 李三 another mode, so only 李一 and 李二 reach the star list.
        store(w, QStringLiteral("王四"), QStringLiteral("明星"), 100);
        w.showPage(9);
        auto *starPage = w.page(9);
        child<QPushButton>(*starPage, "按钮明星排序")->click();
        auto *star = w.findChild<GenerationPages *>()->list(generation::Mode::Star);
        QCOMPARE(star->names()->rowCount(), 2);
        // The list is sorted by score, highest first: 李二 (95) is row 0 with sequence number 1,
        // then 李一 (80).
        QCOMPARE(star->names()->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(star->names()->index(0, 1).data().toString(), QStringLiteral("李二"));
        QCOMPARE(star->names()->index(1, 1).data().toString(), QStringLiteral("李一"));

        // Exports: the chosen file gets the rows; a file that cannot be written is an error.
        QTemporaryDir out;
        QString target;
        // Replacing the file dialog makes each export write to target, or cancel when target is
        // empty.
        actions->chooseSaveFile = [&](QWidget *, const QString &, const QString &, const QString &) { return target; };
        const struct Case {
            QString file;
            bool text, ok;
        } cases[] = {
            {out.filePath(QStringLiteral("names.csv")), false, true},
            {out.filePath(QStringLiteral("names.xlsx")), false, true},
            {out.filePath(QStringLiteral("names.txt")), true, true},
            {out.filePath(QStringLiteral("missing/names.csv")), false, false},
            {QString(), false, false}, // cancelled: no message
        };
        for (const Case &c : cases) {
            target = c.file;
            const QStringList shown = withMessages([&] {
                if (c.text)
                    child<QPushButton>(*starPage, "导出名字(文本)")->click();
                else
                    child<QPushButton>(*starPage, "导出名字(电子表格)")->click();
            });
            if (c.file.isEmpty()) {
                QVERIFY(shown.isEmpty());
                continue;
            }
            QCOMPARE(shown.size(), 1);
            // The success text ends in two full-width spaces; a path in a missing folder shows a
            // different single message and leaves no file.
            QCOMPARE(shown[0] == QStringLiteral("导出成功　　"), c.ok);
            QCOMPARE(QFileInfo::exists(c.file), c.ok);
        }
        const QString csv = readGbk(out.filePath(QStringLiteral("names.csv")));
        // The CSV has a GBK header with CRLF line ends, and its first data row is the best star
        // name.
        QVERIFY(csv.startsWith(
            QStringLiteral("序号,名字,汉字拼音,汉字五行,汉字笔画,康熙笔画,天格,人格,地格,外格,总格,评分\r\n1,李二,")));
        QVERIFY(
            readGbk(out.filePath(QStringLiteral("names.txt"))).startsWith(QStringLiteral("序号              名字")));

        // "查看各名字属性" lists every stored name of the surname, best first.
        w.showPage(6);
        // The window lists all three 李 names across modes, best first, so 李三 (99) leads.
        child<QPushButton>(*w.page(6), "按钮查看各名字五行属性")->click();
        auto *attributes = w.findChild<NameAttributesWindow *>(QStringLiteral("查看各名字属性"));
        QVERIFY(attributes);
        // Filling finishes asynchronously; QTRY_VERIFY polls until it is done before rows are
        // read.
        QTRY_VERIFY(!attributes->filling());
        QCOMPARE(attributes->list()->objectName(), QStringLiteral("超级列表框查看各名字属性"));
        QCOMPARE(attributes->list()->names()->rowCount(), 3);
        QCOMPARE(attributes->list()->names()->index(0, 1).data().toString(), QStringLiteral("李三"));
        QCOMPARE(attributes->list()->names()->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("平仄"));
        // Column 8 holds the tone pattern of the given name, 仄平 for 李三.
        QCOMPARE(attributes->list()->names()->index(0, 8).data().toString(), QStringLiteral("仄平"));
        for (const char *b : {"超吉筛选", "超级筛选", "导出名字(电子表格)", "导出名字(文本)"})
            QVERIFY(attributes->findChild<QPushButton *>(QString::fromUtf8(b)));
        // Row 1 is 李二; selecting it makes the Attributes source report that name.
        attributes->list()->selectRow(1);
        QCOMPARE(actions->selectedName(NameActions::Source::Attributes), QStringLiteral("李二"));
        attributes->close();
    }

    // Not a check: with DIVUZA_SCREENSHOTS set to a folder, saves pictures of the report, the
    // score page, the favourites and the name-attributes windows for review.
    void screenshots() {
        const QString dir = qEnvironmentVariable("DIVUZA_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("DIVUZA_SCREENSHOTS not set");
        MainWindow w;
        open(w);
        NameActions *actions = NameActions::of(w);
        child<QLineEdit>(w, "编辑框姓氏")->setText(QStringLiteral("李"));
        // ensurePage(3) comes before the score-page fields are looked up, because child() aborts
        // on any control it cannot find.
        w.ensurePage(3);
        child<QLineEdit>(w, "编辑框名字评分姓")->setText(QStringLiteral("李"));
        child<QLineEdit>(w, "编辑框名字评分名")->setText(QStringLiteral("明轩"));
        w.showPage(3);
        child<QPushButton>(w, "名字评分")->click();
        auto *report = w.findChild<ScoreWindow *>(QStringLiteral("名字评分"));
        // The short waits let layout and painting settle before each grab.
        QTest::qWait(100);
        w.grab().save(QStringLiteral("%1/score-page.png").arg(dir));
        report->grab().save(QStringLiteral("%1/report.png").arg(dir));
        report->view()->verticalScrollBar()->setValue(report->view()->verticalScrollBar()->maximum());
        report->grab().save(QStringLiteral("%1/report-end.png").arg(dir));
        child<QPushButton>(*report, "精简总评")->click();
        report->grab().save(QStringLiteral("%1/report-condensed.png").arg(dir));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("%1/report.pdf").arg(dir));
        child<QPushButton>(*report, "总评")->click();
        NameActions::printHtml(report->view(), &printer);
        // Both adds show success boxes; withMessages answers them so the slot is not blocked.
        withMessages([&] {
            actions->addFavourite(QStringLiteral("李明轩"), false);
            actions->addFavourite(QStringLiteral("李浩然"), false);
        });
        FavouritesWindow *fav = actions->openFavourites();
        QTest::qWait(100);
        fav->grab().save(QStringLiteral("%1/favourites.png").arg(dir));
        // Extra names are stored after the favourites and before the attributes window opens, so
        // that window lists them.
        for (const char *n : {"李子涵", "李雨泽", "李思远"})
            store(w, QString::fromUtf8(n), QStringLiteral("高分"), 90);
        NameAttributesWindow *attributes = actions->openNameAttributes();
        QTRY_VERIFY(!attributes->filling());
        attributes->grab().save(QStringLiteral("%1/attributes.png").arg(dir));
        w.showPage(5);
        child<QPushButton>(*w.page(5), "按钮高分排序")->click();
        auto *high = w.findChild<GenerationPages *>()->list(generation::Mode::HighScore);
        high->selectRow(0);
        emit high->clicked(high->names()->index(0, 1));
        QTest::qWait(50);
        w.grab().save(QStringLiteral("%1/high-score-panel.png").arg(dir));
    }
};

// Creates the application, runs the slots in declaration order, and needs the moc output included
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(NameActionsTest)
#include "name_actions_test.moc"
