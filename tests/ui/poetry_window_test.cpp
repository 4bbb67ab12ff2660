#include "ui/generation/poetry_window.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include "db/database.h"
#include "generation/engine.h"
#include "tools/poem_query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace divuza::ui;

namespace {
std::string gbk(const QString &s) {
    return toGbk(s).value();
}

// Answers every message box as it opens (Yes or OK) and keeps its text.
struct BoxAnswerer {
    QStringList texts;
    QTimer timer;
    BoxAnswerer() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        });
        timer.start(20);
    }
};

// Opens the poetry window with the surname 李 and the whole of 白居易《长恨歌》 collected (about 860 characters).
PoetryWindow *openWithLongPoem(MainWindow &w) {
    w.firstActivate();
    w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
    w.findChild<QRadioButton *>(QStringLiteral("单选框诗词模式"))->setChecked(true);
    w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
    auto *p = w.findChild<PoetryWindow *>(QStringLiteral("诗词模式"));
    const auto poem = divuza::tools::poemOf(*w.database(), toGbk(QStringLiteral("白居易")).value(),
                                            toGbk(QStringLiteral("长恨歌")).value());
    if (p && poem)
        p->findChild<QLineEdit *>(QStringLiteral("编辑框诗内容"))->setText(fromGbk(poem->verse));
    return p;
}

size_t storedPoetryNames(divuza::db::Database &db) {
    return db
        .query(toGbk(QStringLiteral("SELECT 名字 FROM 生成名字 WHERE 模式 = ?")).value(),
               {toGbk(QStringLiteral("诗词")).value()})
        .size();
}

int rowOf(QTableWidget *t, const QString &text) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 1) && t->item(r, 1)->text() == text)
            return r;
    return -1;
}
} // namespace

class PoetryWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    void dynastyPoetPoemTickConfirmGenerate() {
        MainWindow w;
        w.firstActivate();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("李"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框诗词模式"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        auto *p = w.findChild<PoetryWindow *>(QStringLiteral("诗词模式"));
        QVERIFY(p && p->isVisible());
        QVERIFY(!p->findChild<QPushButton *>(QStringLiteral("按钮5"))->isEnabled());

        // The window opens on the poets of 唐; another dynasty and back.
        auto *poets = p->findChild<QTableWidget *>(QStringLiteral("超级列表框诗人"));
        QVERIFY(rowOf(poets, QStringLiteral("李白")) >= 0);
        p->findChild<QPushButton *>(QStringLiteral("1.先秦"))->click();
        QCOMPARE(rowOf(poets, QStringLiteral("李白")), -1);
        QVERIFY(rowOf(poets, QStringLiteral("屈原")) >= 0);
        p->findChild<QPushButton *>(QStringLiteral("6.唐"))->click();
        const int libai = rowOf(poets, QStringLiteral("李白"));
        QVERIFY(libai >= 0);
        poets->setCurrentCell(libai, 1);
        QCOMPARE(p->windowTitle(), QStringLiteral("诗词模式") + QString(23, QLatin1Char(' ')) + QStringLiteral("李白"));
        auto *titles = p->findChild<QTableWidget *>(QStringLiteral("超级列表框诗词标题"));
        const int poem = rowOf(titles, QStringLiteral("静夜思"));
        QVERIFY(poem >= 0);
        titles->setCurrentCell(poem, 1);
        auto *group = p->findChild<QGroupBox *>(QStringLiteral("分组框3"));
        QVERIFY(group->isVisibleTo(p));

        // Twenty boxes, five a row; a click ticks, marks and reddens; "全选" ticks without marking.
        const auto boxes = p->tickBoxes();
        QCOMPARE(boxes.size(), 20);
        QCOMPARE(boxes[2]->text(), QStringLiteral("明"));
        QTRY_VERIFY(boxes[5]->y() > boxes[0]->y()); // once laid out: one row a line
        QCOMPARE(boxes[4]->y(), boxes[0]->y());
        QCOMPARE(boxes[5]->x(), boxes[0]->x());
        QTest::mouseClick(boxes[2], Qt::LeftButton);
        QTest::mouseClick(boxes[3], Qt::LeftButton);
        QVERIFY(boxes[2]->isChecked() && boxes[2]->property("mark").toString() == QStringLiteral("真"));
        QVERIFY(boxes[2]->styleSheet().contains(QStringLiteral("#ff0000")));
        QTest::mouseClick(boxes[3], Qt::LeftButton); // unticked again
        QVERIFY(!boxes[3]->isChecked() && boxes[3]->styleSheet().isEmpty());
        QTest::mouseClick(boxes[3], Qt::LeftButton);
        p->findChild<QPushButton *>(QStringLiteral("5、确认选中"))->click();
        auto *collection = p->findChild<QLineEdit *>(QStringLiteral("编辑框诗内容"));
        QCOMPARE(collection->text(), QStringLiteral("明月"));
        QVERIFY(!group->isVisibleTo(p));
        QVERIFY(!boxes[2]->isChecked());

        // Every pair of 明 and 月 is listed once the baby page lets names that do not pair through.
        w.findChild<QCheckBox *>(QStringLiteral("只列出搭配通顺的名字"))->setChecked(false);
        QSignalSpy finished(p, &PoetryWindow::generationFinished);
        p->findChild<QPushButton *>(QStringLiteral("按钮_诗词模式生成"))->click();
        QTRY_COMPARE(finished.count(), 1);
        const auto *m = p->results()->names();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->data(m->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("李明月"));
        QCOMPARE(m->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("出处"));
        QCOMPARE(m->source(1), QStringLiteral("李白《静夜思》 床前明月光"));
        QCOMPARE(
            w.database()
                ->query(gbk(QStringLiteral("SELECT 名字 FROM 生成名字 WHERE 模式 = ?")), {gbk(QStringLiteral("诗词"))})
                .size(),
            size_t(4));

        // Closing hides the window with its collection and list.
        p->close();
        QVERIFY(!p->isVisible());
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        QVERIFY(p->isVisible());
        QCOMPARE(w.findChild<PoetryWindow *>(QStringLiteral("诗词模式")), p);
        QCOMPARE(p->results()->names()->rowCount(), 4);
    }

    // A run of about 740,000 pairs: asked first, stopped by "停止" after a batch, its rows listed and stored;
    // more than 1,000 characters are refused.
    void longRunsAskStopAndRefuse() {
        MainWindow w;
        PoetryWindow *p = openWithLongPoem(w);
        QVERIFY(p);
        w.database()->exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
        BoxAnswerer answers;
        QSignalSpy finished(p, &PoetryWindow::generationFinished);
        auto *stop = p->findChild<QPushButton *>(QStringLiteral("停止"));
        QVERIFY(stop && !stop->isEnabled());
        p->findChild<QPushButton *>(QStringLiteral("按钮_诗词模式生成"))->click();
        QCOMPARE(answers.texts, QStringList{QStringLiteral("将生成约74万个名字，需要约一分钟，继续吗？")});
        QTRY_VERIFY(p->results()->names()->rowCount() >= 1000);
        QVERIFY(stop->isEnabled());
        stop->click();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!p->generating() && !stop->isEnabled());
        const auto *m = p->results()->names();
        QVERIFY(m->rowCount() < 100000);
        std::set<std::string> listed;
        for (int r = 0; r < m->rowCount(); ++r)
            listed.insert(m->row(r).fullName);
        QCOMPARE(storedPoetryNames(*w.database()), listed.size());
        // Progress counts the pairs looked at; names with a fault are passed over, so it may run ahead of the list.
        const int progress = p->findChild<QProgressBar *>(QStringLiteral("进度条1"))->value();
        QVERIFY(progress >= m->rowCount() && progress < 744769);

        // 1,001 characters: refused with the combination mode's message, nothing run.
        answers.texts.clear();
        p->findChild<QLineEdit *>(QStringLiteral("编辑框诗内容"))->setText(QStringLiteral("明").repeated(1001));
        p->findChild<QPushButton *>(QStringLiteral("按钮_诗词模式生成"))->click();
        QCOMPARE(answers.texts,
                 QStringList{QStringLiteral("诗词模式最多使用 1000 个汉字（1000000 个名字），现在有 1001 个。")});
        QVERIFY(!p->generating());
        QCOMPARE(p->results()->names()->rowCount(), m->rowCount());
    }

    // Closing the program during a run stops it at once and keeps what was stored.
    void closingTheProgramStopsARun() {
        auto *w = new MainWindow;
        PoetryWindow *p = openWithLongPoem(*w);
        QVERIFY(p);
        const auto file = w->startResult().databaseFile;
        w->database()->exec(gbk(QStringLiteral("DELETE FROM 生成名字")));
        BoxAnswerer answers;
        p->findChild<QPushButton *>(QStringLiteral("按钮_诗词模式生成"))->click();
        QTRY_VERIFY(p->results()->names()->rowCount() >= 1000);
        QVERIFY(p->generating());
        QElapsedTimer clock;
        clock.start();
        delete w;
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        auto db = divuza::db::Database::open(file);
        QVERIFY(db);
        const size_t stored = storedPoetryNames(*db);
        QVERIFY(stored > 0 && stored < 753424);
    }

    void verseNamesListTheirMarkedLine() {
        MainWindow w;
        w.firstActivate();
        w.findChild<QLineEdit *>(QStringLiteral("编辑框姓氏"))->setText(QStringLiteral("王"));
        w.findChild<QRadioButton *>(QStringLiteral("单选框诗词模式"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("按钮生成"))->click();
        auto *p = w.findChild<PoetryWindow *>(QStringLiteral("诗词模式"));
        p->findChild<QComboBox *>(QStringLiteral("组合框诗集"))->setCurrentText(QStringLiteral("唐诗"));
        p->findChild<QSpinBox *>(QStringLiteral("调节框名字数"))->setValue(8);
        QSignalSpy finished(p, &PoetryWindow::verseNamesFinished);
        p->findChild<QPushButton *>(QStringLiteral("按钮诗句取名"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QTableWidget *list = p->verseList();
        QCOMPARE(list->rowCount(), 8);
        for (int r = 0; r < 8; ++r) {
            const QString name = list->item(r, 1)->text();
            const QString line = list->item(r, 4)->text();
            QVERIFY(name.startsWith(QStringLiteral("王")));
            QVERIFY(list->item(r, 2)->text().toInt() >= 85);
            QVERIFY(list->item(r, 3)->text().contains(QStringLiteral("《")));
            const int a = line.indexOf(name.at(1));
            QVERIFY(a >= 0 && line.indexOf(name.at(2), a + 1) > a);
            QVERIFY(qobject_cast<QLabel *>(list->cellWidget(r, 4))->text().contains(QStringLiteral("#ff0000")));
        }
    }
};

QTEST_MAIN(PoetryWindowTest)
#include "poetry_window_test.moc"
