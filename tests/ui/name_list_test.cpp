// The name list model: appended rows packed and shown as they came, stored lists that show their
// first page at once and grow when their count arrives.
#include "db/database.h"
#include "generation/engine.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace divuza;
using namespace divuza::ui;

class NameListTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

    static QStringList cells(const NameListModel &m, int row) {
        QStringList out;
        for (int c = 0; c < m.columnCount(); ++c)
            out << m.index(row, c).data().toString();
        return out;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8()); }

    void appendedRowsShowAsTheyCame() {
        using generation::Mode;
        const auto scored = [](const char *name, const char *surname, Mode mode) {
            return generation::scoreName(toGbk(QString::fromUtf8(name)).value(),
                                         toGbk(QString::fromUtf8(surname)).value(), mode);
        };
        // A row read back from an older database keeps its own cells, even where today's tables differ.
        generation::NameCandidate old = scored("王一诺", "王", Mode::HighScore);
        old.pinyin = "wang yi nuo";
        old.grids = "1,2,3,4,5";
        old.score = 77;
        const std::vector<generation::NameCandidate> whole = {old, scored("欧阳子轩", "欧阳", Mode::Star)};
        const std::vector<generation::NameCandidate> fresh = {scored("李明轩", "李", Mode::Combination),
                                                              scored("司马光远", "司马", Mode::Poetry)};
        NameListModel m(false);
        m.setSourceColumn(true);
        m.append(whole, {QStringLiteral("甲"), QString()});
        m.appendScored(fresh, {QStringLiteral("乙"), QStringLiteral("甲")});
        QCOMPARE(m.rowCount(), 4);
        const std::vector<generation::NameCandidate> all = {whole[0], whole[1], fresh[0], fresh[1]};
        const QString sources[] = {QStringLiteral("甲"), QString(), QStringLiteral("乙"), QStringLiteral("甲")};
        for (int i = 0; i < 4; ++i) {
            const generation::NameCandidate &r = m.row(i);
            QCOMPARE(r.fullName, all[i].fullName);
            QCOMPARE(r.surname, all[i].surname);
            QCOMPARE(r.pinyin, all[i].pinyin);
            QCOMPARE(r.elements, all[i].elements);
            QCOMPARE(r.strokes, all[i].strokes);
            QCOMPARE(r.kangxiStrokes, all[i].kangxiStrokes);
            QCOMPARE(r.grids, all[i].grids);
            QCOMPARE(r.score, all[i].score);
            QCOMPARE(r.mode, all[i].mode);
            QCOMPARE(m.fullName(i), all[i].fullName);
            QCOMPARE(m.source(i), sources[i]);
            QCOMPARE(cells(m, i).value(8), sources[i]);
        }
        QCOMPARE(cells(m, 0).value(7), QStringLiteral("77"));
        m.clear();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.fullName(0), std::string());
    }

    void storedListsGrowWhenCounted() {
        MainWindow w;
        w.firstActivate();
        // 450 names of 李 (scores 0..449 apart) and 3 of 王.
        const auto sql = toGbk(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
            "INSERT INTO 生成名字 (名字, 姓氏, 模式, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分) "
            "SELECT '李' || i, '李', '高分', '', '', '', '', '', i FROM n "
            "UNION ALL SELECT '王' || i, '王', '高分', '', '', '', '', '', i FROM n WHERE i < 3"));
        QVERIFY(w.database()->exec(sql.value()));
        NameListModel m(false);
        QSignalSpy counted(&m, &NameListModel::storedCounted);

        // A short list is whole at once.
        m.showStored(w.database(), {"\xcd\xf5", {}, {}, {}});
        QVERIFY(!m.counting());
        QCOMPARE(m.rowCount(), 3);

        // A long one shows its first page, then its whole length; best score first.
        m.showStored(w.database(), {"\xc0\xee", {}, {}, {}});
        QCOMPARE(m.rowCount(), 200);
        QVERIFY(m.counting());
        QVERIFY(counted.wait(5000));
        QVERIFY(!m.counting());
        QCOMPARE(m.rowCount(), 450);
        QCOMPARE(m.row(0).score, 449);
        QCOMPARE(m.row(449).score, 0);

        // A count still on its way when the list changes is dropped.
        counted.clear();
        m.showStored(w.database(), {"\xc0\xee", {}, {}, {}});
        m.clear();
        QTest::qWait(300);
        QCOMPARE(counted.count(), 0);
        QCOMPARE(m.rowCount(), 0);
    }
};

QTEST_MAIN(NameListTest)
#include "name_list_test.moc"
