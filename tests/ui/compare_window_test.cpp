// The comparison window opened from the favourites with the chosen names, and the name card.
#include "card/name_card.h"
#include "generation/engine.h"
#include "ui/lists/compare_window.h"
#include "ui/lists/favourites_window.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_attributes_window.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace divuza;
using namespace divuza::ui;

class CompareWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

    // Runs `act`, answering every message box it shows.
    static void answering(const std::function<void()> &act) {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        timer.start(5);
        act();
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    void opensFromTheFavouritesWithTheChosenNames() {
        MainWindow w;
        w.show();
        w.firstActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.database()->exec(toGbk(QStringLiteral("DELETE FROM 自选列表")).value());
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("王"));
        NameActions *actions = NameActions::of(w);
        answering([&] {
            for (const char *n : {"王子轩", "王浩然", "王一诺"})
                actions->addFavourite(QString::fromUtf8(n), false);
        });
        FavouritesWindow *fav = actions->openFavourites();
        QCOMPARE(fav->list()->count(), 3);
        fav->list()->clearSelection();
        fav->list()->item(0)->setSelected(true);
        fav->list()->item(2)->setSelected(true);
        CompareWindow *cmp = fav->compareChosen();
        QVERIFY(cmp && cmp->isVisible());
        QCOMPARE(cmp->objectName(), QStringLiteral("名字对比"));
        QCOMPARE(cmp->names(), (QStringList{QStringLiteral("王子轩"), QStringLiteral("王一诺")}));
        const QString text = cmp->view()->toPlainText();
        for (const char *row : {"评分", "五格", "三才", "平仄", "寓意", "性别倾向", "热门", "出处", "★"})
            QVERIFY2(text.contains(QString::fromUtf8(row)), row);
        QVERIFY(text.contains(QStringLiteral("热门名字：2021年新生儿女孩第2位"))); // 一诺
        // The list's menu adds a third; a seventh is refused.
        actions->addToComparison(QStringLiteral("王浩然"));
        QCOMPARE(cmp->names().size(), 3);
        for (const char *n : {"王思远", "王雨泽", "王书瑶"})
            actions->addToComparison(QString::fromUtf8(n));
        answering([&] { QVERIFY(!cmp->addName(QStringLiteral("王梓涵"))); });
        QCOMPARE(cmp->names().size(), CompareWindow::kMaxNames);
        const QString pdf = home_.filePath(QStringLiteral("cmp.pdf"));
        QVERIFY(cmp->exportPdf(pdf));
        if (const QString dir = qEnvironmentVariable("DIVUZA_SCREENSHOTS"); !dir.isEmpty()) {
            QTest::qWait(100);
            cmp->grab().save(dir + QStringLiteral("/compare.png"));
            cmp->exportPdf(dir + QStringLiteral("/compare.pdf"));
            actions->showReport(QStringLiteral("王浩然"));
            QTest::qWait(100);
            if (QWidget *report = w.findChild<QWidget *>(QStringLiteral("名字评分")))
                report->grab().save(dir + QStringLiteral("/report.png"));
            for (const char *n : {"王子轩", "王若汐", "王一诺", "王思远"})
                generation::scoreAndStore(*w.database(), generation::scoreName(toGbk(QString::fromUtf8(n)).value(),
                                                                               toGbk(QStringLiteral("王")).value(),
                                                                               generation::Mode::Classic));
            NameAttributesWindow *attributes = actions->openNameAttributes();
            QTRY_VERIFY(!attributes->filling());
            attributes->list()->horizontalScrollBar()->setValue(attributes->list()->horizontalScrollBar()->maximum());
            attributes->grab().save(dir + QStringLiteral("/attributes.png"));
        }
    }

    // The comparison PDF and the card are written whole or not at all: a link at the name (its
    // target untouched), a folder there or a missing folder fail and leave nothing behind; a good
    // target is replaced by a finished file.
    void pdfAndCardAreWrittenWholeOrNotAtAll() {
        MainWindow w;
        w.show();
        w.firstActivate();
        NameActions *actions = NameActions::of(w);
        CompareWindow *cmp = actions->openComparison();
        cmp->setNames({QStringLiteral("王子轩"), QStringLiteral("王浩然")});
        QTemporaryDir dir;
        const auto path = [&dir](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
        const auto write = [](const QString &file, const QByteArray &bytes) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const auto read = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        write(path("target.txt"), "keep");
        QVERIFY(QFile::link(path("target.txt"), path("link.pdf")));
        QVERIFY(QFile::link(path("target.txt"), path("link.png")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.pdf/inside")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.png/inside")));
        QString chosen;
        actions->chooseSaveFile = [&](QWidget *, const QString &, const QString &, const QString &) { return chosen; };
        const auto card = [&](const QString &file) {
            chosen = file;
            QString saved;
            answering([&] { saved = actions->saveCard(QStringLiteral("王子轩"), QStringLiteral("王"), cmp); });
            return saved;
        };
        for (const char *bad : {"link", "folder", "missing/x"}) {
            QVERIFY2(!cmp->exportPdf(path(bad) + QStringLiteral(".pdf")), bad);
            QVERIFY2(card(path(bad) + QStringLiteral(".png")).isEmpty(), bad);
        }
        QCOMPARE(read(path("target.txt")), QByteArray("keep"));
        QVERIFY(QFileInfo(path("link.pdf")).isSymLink() && QFileInfo(path("link.png")).isSymLink());

        write(path("ok.pdf"), "old");
        write(path("ok.png"), "old");
        QVERIFY(cmp->exportPdf(path("ok.pdf")));
        const QByteArray pdf = read(path("ok.pdf"));
        QVERIFY(pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF"));
        QCOMPARE(card(path("ok.png")), path("ok.png"));
        QVERIFY(read(path("ok.png")).startsWith("\x89PNG"));

        // A nearly full disk (a file size limit, its signal ignored, so a write past it fails):
        // both fail and the files written before stay whole.
        const QByteArray goodPdf = read(path("ok.pdf")), goodPng = read(path("ok.png"));
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 16 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool pdfWritten = cmp->exportPdf(path("ok.pdf"));
        const QString cardWritten = card(path("ok.png"));
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!pdfWritten && cardWritten.isEmpty());
        QCOMPARE(read(path("ok.pdf")), goodPdf);
        QCOMPARE(read(path("ok.png")), goodPng);
        const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.p??.*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    // Names go into the window's page as text, never as markup.
    void namesAreEscapedInThePage() {
        MainWindow w;
        w.show();
        w.firstActivate();
        CompareWindow *cmp = NameActions::of(w)->openComparison();
        cmp->setNames({QStringLiteral("王<b>轩")});
        QVERIFY(cmp->view()->toPlainText().contains(QStringLiteral("王<b>轩")));
    }

    void cardHasItsSizeAndTheNameDrawn() {
        card::NameCardContent c;
        c.fullName = QStringLiteral("王浩然");
        c.pinyin = QStringLiteral("wáng hào rán");
        const card::NameCardLook look;
        const QImage image = card::drawNameCard(c, look);
        QCOMPARE(image.size(), QSize(card::kCardWidth, card::kCardHeight));
        QCOMPARE(image.size(), QSize(1080, 1440));
        const QRect box = card::nameCardNameBox();
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); y += 2)
            for (int x = box.left(); x <= box.right(); x += 2)
                inked += image.pixelColor(x, y) != look.paper;
        // Three large characters cover a good part of their box.
        QVERIFY2(inked > box.width() * box.height() / 4 / 20, qPrintable(QString::number(inked)));
        // An empty name leaves the box blank.
        c.fullName.clear();
        const QImage blank = card::drawNameCard(c, look);
        for (int y = box.top(); y <= box.bottom(); y += 7)
            for (int x = box.left(); x <= box.right(); x += 7)
                QCOMPARE(blank.pixelColor(x, y), look.paper);
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
