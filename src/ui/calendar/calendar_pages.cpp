#include "ui/calendar/calendar_pages.h"

#include "app/baby_profile.h"
#include "app/program_state.h"
#include "calendar/birth_chart.h"
#include "calendar/signs.h"
#include "ui/calendar/almanac_tools.h"
#include "ui/calendar/lunar_clock_window.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

namespace cal = divuza::calendar;

constexpr int kChartPage = 2;
constexpr int kChartBrowserPage = 10;
constexpr int kScorePage = 3;
constexpr int kGenderTool = 2;
constexpr int kFortuneTool = 4;

std::string gbk(const QString &s) { return toGbk(s).value_or(std::string()); }

QColor colourOf(cal::ChartColour c) {
    switch (c) {
    case cal::ChartColour::Red:
        return QColor(255, 0, 0);
    case cal::ChartColour::Orange:
        return QColor(255, 128, 0);
    case cal::ChartColour::Blue:
        break;
    }
    return QColor(0, 0, 255);
}

QString comboText(const MainWindow &w, const char *name, const QString &fallback) {
    if (auto *box = w.findChild<QComboBox *>(QString::fromUtf8(name)))
        return box->currentText();
    return fallback;
}

// Connects a control found by name once (controls of other pages may be built later).
template <typename T, typename F> void hookOnce(MainWindow &w, const char *name, F connectIt) {
    T *control = w.findChild<T *>(QString::fromUtf8(name));
    if (!control || control->property("divuzaCalendarHooked").toBool())
        return;
    control->setProperty("divuzaCalendarHooked", true);
    connectIt(control);
}

void hookLateControls(MainWindow &w) {
    hookOnce<QPushButton>(w, "查看生辰八字", [&w](QPushButton *b) {
        QObject::connect(b, &QPushButton::clicked, &w, [&w] { showBirthChart(w); });
    });
    for (const char *name : {"组合框名字评分月", "组合框名字评分日"})
        hookOnce<QComboBox>(w, name, [&w](QComboBox *box) {
            QObject::connect(box, &QComboBox::activated, &w, [&w] { refreshSignLabels(w); });
            QObject::connect(box, &QComboBox::currentIndexChanged, &w, [&w] { refreshSignLabels(w); });
        });
}

// Check boxes of the chart page that mirror the baby page's moment options both ways.
void buildChartOptions(MainWindow &w) {
    QWidget *page = w.page(kChartPage);
    auto *row = new QHBoxLayout();
    const struct {
        const char *name, *text, *source, *tip;
    } mirrors[] = {
        {"选择框八字夏令时", "夏令时减1小时", "选择框夏令时", "1986–1991年夏令时期间的钟表时间按北京时间减去1小时"},
        {"选择框八字真太阳时", "真太阳时", "选择框真太阳时", "出生地在宝宝信息页选择或填写"},
        {"选择框八字时辰不详", "时辰不详", "选择框时辰不详", "只排年、月、日三柱"},
    };
    for (const auto &m : mirrors) {
        if (QCheckBox *box = mirrorMomentOption(w, m.source, QString::fromUtf8(m.text), page)) {
            box->setObjectName(QString::fromUtf8(m.name));
            box->setToolTip(QString::fromUtf8(m.tip));
            row->addWidget(box);
        }
    }
    row->addStretch(1);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
}

void buildChartPages(MainWindow &w) {
    w.onPageBuild(kChartPage, [&w] {
        if (w.babyPage())
            buildChartOptions(w);
        auto *view = new QTextEdit(w.page(kChartPage));
        view->setObjectName(QStringLiteral("生辰八字2"));
        view->setReadOnly(true);
        w.page(kChartPage)->layout()->addWidget(view);
    });
    w.onPageBuild(kChartBrowserPage, [&w] {
        auto *browser = new NetworkPageView(w.page(kChartBrowserPage));
        browser->setObjectName(QStringLiteral("超文本浏览框生辰八字"));
        w.page(kChartBrowserPage)->layout()->addWidget(browser);
    });
}

void buildSignLabels(MainWindow &w) {
    auto *row = new QHBoxLayout();
    auto *sign = new QLabel(w.page(kScorePage));
    sign->setObjectName(QStringLiteral("标签今日运程1"));
    auto *english = new QLabel(w.page(kScorePage));
    english->setObjectName(QStringLiteral("标签星座英文"));
    // Beside the birth date of the score form that they depend on.
    auto *form = w.page(kScorePage)->findChild<QGroupBox *>(QStringLiteral("分组框名字评分"));
    auto *grid = form ? qobject_cast<QGridLayout *>(form->layout()) : nullptr;
    QLayoutItem *dateItem = grid ? grid->itemAtPosition(1, 0) : nullptr;
    if (auto *date = dateItem ? qobject_cast<QHBoxLayout *>(dateItem->layout()) : nullptr) {
        date->insertSpacing(date->count() - 1, 12);
        date->insertWidget(date->count() - 1, sign);
        date->insertSpacing(date->count() - 1, 4);
        date->insertWidget(date->count() - 1, english);
        delete row;
        return;
    }
    row->addWidget(sign);
    row->addWidget(english);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(w.page(kScorePage)->layout())->addLayout(row);
}

// Appends the items to a list when it is still empty; the choice of `current` is kept or set.
void fillOnce(QComboBox *box, int from, int to, const QString &current = {}) {
    if (!box || box->count() > 0)
        return;
    for (int i = from; i <= to; ++i)
        box->addItem(QString::number(i));
    if (!current.isEmpty())
        box->setCurrentText(current);
}

void buildGenderTool(MainWindow &w) {
    QWidget *page = w.toolPage(kGenderTool);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *title = new QLabel(QStringLiteral("生男生女:"), page);
    title->setObjectName(QStringLiteral("标签生男生女"));
    auto *intro = new QLabel(QStringLiteral("想预测一下，你们会生个男宝宝或是女宝宝吗？\n\n测算数据来自《清宫珍藏的生男生女预测表》，"
                                            "仅供参考，请勿太信！ 怀孕月份以\n\n农历为准。遇闰月，上半月以上个月份计算，"
                                            "下半月以下个月份计算。"),
                             page);
    intro->setObjectName(QStringLiteral("标签生男生女说明"));
    intro->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(intro);

    layout->addWidget(new QLabel(QStringLiteral("我要查询适合怀孕的月份："), page));
    auto *row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("我的芳名叫："), page));
    auto *name = new QLineEdit(page);
    name->setObjectName(QStringLiteral("编辑框生男生女名字1"));
    row->addWidget(name);
    row->addWidget(new QLabel(QStringLiteral("，今年芳龄(虚岁)是:"), page));
    auto *age = new QComboBox(page);
    age->setObjectName(QStringLiteral("组合框生男生女岁数1"));
    age->setEditable(true);
    age->setEditText(QStringLiteral("22"));
    row->addWidget(age);
    row->addWidget(new QLabel(QStringLiteral("，我计划生个："), page));
    auto *wish = new QComboBox(page);
    wish->setObjectName(QStringLiteral("组合框生男生女男女"));
    wish->addItems({QStringLiteral("小王子"), QStringLiteral("小公主")});
    row->addWidget(wish);
    auto *run = new QPushButton(QStringLiteral("开始推算"), page);
    run->setObjectName(QStringLiteral("开始推算"));
    row->addWidget(run);
    row->addStretch(1);
    layout->addLayout(row);

    auto *note = new QLabel(QStringLiteral("年龄为母亲虚岁，月份指怀孕月份，农历为准。遇闰月，上半月以上个月份计算，"
                                           "下半月以下个月份计算。"),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *result = new QPlainTextEdit(page);
    result->setObjectName(QStringLiteral("编辑框生男生女查询结果"));
    layout->addWidget(result, 1);

    QObject::connect(run, &QPushButton::clicked, page, [name, age, wish, result] {
        result->clear();
        const std::string reply =
            cal::conceptionReply(gbk(name->text()), gbk(age->currentText()), gbk(wish->currentText()));
        result->setPlainText(fromGbk(reply).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

void fillGenderLists(MainWindow &w) {
    fillOnce(w.findChild<QComboBox *>(QStringLiteral("组合框生男生女月")), 1, 12);
    fillOnce(w.findChild<QComboBox *>(QStringLiteral("组合框生男生女岁数")), 18, 45, QStringLiteral("22"));
    fillOnce(w.findChild<QComboBox *>(QStringLiteral("组合框生男生女岁数1")), 18, 45, QStringLiteral("22"));
}

void buildFortuneTool(MainWindow &w) {
    QWidget *page = w.toolPage(kFortuneTool);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *choose = new QComboBox(page);
    choose->setObjectName(QStringLiteral("组合框生肖人士运程"));
    choose->setPlaceholderText(QStringLiteral("请选择生肖"));
    for (const std::string &item : cal::yearlyFortuneItems())
        choose->addItem(fromGbk(item));
    choose->setCurrentIndex(-1);
    auto *text = new QPlainTextEdit(page);
    text->setObjectName(QStringLiteral("编辑框龙年总体运势"));
    text->setReadOnly(true);
    layout->addWidget(choose);
    layout->addWidget(text, 1);
    QObject::connect(choose, &QComboBox::currentTextChanged, page, [text](const QString &item) {
        if (const auto t = cal::yearlyFortuneText(gbk(item)))
            text->setPlainText(fromGbk(*t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

} // namespace

QCheckBox *mirrorMomentOption(MainWindow &w, const char *sourceName, const QString &text, QWidget *parent) {
    auto *source = w.findChild<QCheckBox *>(QString::fromUtf8(sourceName));
    if (!source || !w.babyPage())
        return nullptr;
    auto *box = new QCheckBox(text, parent);
    auto sync = [box, source] {
        const QSignalBlocker block(box);
        box->setChecked(source->isChecked());
        box->setEnabled(source->isEnabled());
    };
    sync();
    QObject::connect(source, &QCheckBox::toggled, box, sync);
    QObject::connect(w.babyPage(), &BabyPage::momentOptionsChanged, box, sync);
    QObject::connect(box, &QCheckBox::clicked, source, [source](bool on) { source->setChecked(on); });
    return box;
}

BirthBoxes readBirthBoxes(const MainWindow &w) {
    BirthBoxes b;
    b.year = comboText(w, "组合框年1", b.year);
    b.month = comboText(w, "组合框月1", b.month);
    b.day = comboText(w, "组合框日1", b.day);
    b.hour = comboText(w, "组合框时1", b.hour);
    if (auto *option = w.findChild<QCheckBox *>(QStringLiteral("选择框1")))
        b.lunarNextDayAt23 = option->isChecked();
    b.minute = comboText(w, "组合框分1", QString());
    if (auto *option = w.findChild<QCheckBox *>(QStringLiteral("选择框夏令时")))
        b.summerTime = option->isChecked();
    if (auto *option = w.findChild<QCheckBox *>(QStringLiteral("选择框时辰不详")))
        b.hourUnknown = option->isChecked();
    auto *trueSolar = w.findChild<QCheckBox *>(QStringLiteral("选择框真太阳时"));
    auto *longitude = w.findChild<QLineEdit *>(QStringLiteral("编辑框出生经度"));
    if (trueSolar && trueSolar->isChecked() && longitude)
        b.longitude = app::longitudeOf(gbk(longitude->text()));
    b.trueSolarWithoutPlace = trueSolar && trueSolar->isChecked() && !b.longitude;
    return b;
}

cal::ChartRequest chartRequestOf(const BirthBoxes &b) {
    cal::ChartRequest r{gbk(b.year), gbk(b.month), gbk(b.day), gbk(b.hour), gbk(b.minute), b.lunarNextDayAt23, {}};
    r.moment.summerTime = b.summerTime;
    r.moment.hourKnown = !b.hourUnknown;
    r.moment.longitude = b.longitude;
    return r;
}

void refreshCurrentFavourable(const MainWindow &w) {
    app::setCurrentFavourable(cal::favourableFor(chartRequestOf(readBirthBoxes(w))));
}

void rebuildChartView(MainWindow &w) {
    // The chart is laid out in page 2's view, which page 10 copies.
    w.ensurePage(kChartPage);
    auto *view = w.findChild<QTextEdit *>(QStringLiteral("生辰八字2"));
    if (!view)
        return;
    const BirthBoxes boxes = readBirthBoxes(w);
    auto pieces = cal::buildChartPieces(chartRequestOf(boxes));
    if (boxes.trueSolarWithoutPlace && !boxes.hourUnknown)
        pieces.push_back(cal::ChartPiece{gbk(QStringLiteral("真太阳时：尚未选择出生城市或填写经度，暂按北京时间排盘")), true,
                                         12, cal::ChartColour::Red});
    view->clear();
    QTextCursor cursor(view->document());
    bool first = true;
    for (const cal::ChartPiece &p : pieces) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                           QStringLiteral("Noto Sans CJK SC")});
        f.setFontPointSize(p.size);
        f.setForeground(colourOf(p.colour));
        QString text = fromGbk(p.text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (p.newLine && !first)
            text.prepend(QLatin1Char('\n'));
        cursor.insertText(text, f);
        first = false;
    }
    if (auto *browser = w.findChild<QTextBrowser *>(QStringLiteral("超文本浏览框生辰八字")))
        browser->setHtml(view->toHtml());
}

void showBirthChart(MainWindow &w) {
    w.showPage(kChartBrowserPage);
    rebuildChartView(w);
}

void refreshSignLabels(MainWindow &w) {
    auto *month = w.findChild<QComboBox *>(QStringLiteral("组合框名字评分月"));
    auto *day = w.findChild<QComboBox *>(QStringLiteral("组合框名字评分日"));
    auto *sign = w.findChild<QLabel *>(QStringLiteral("标签今日运程1"));
    auto *english = w.findChild<QLabel *>(QStringLiteral("标签星座英文"));
    if (!month || !day || !sign || !english)
        return;
    const cal::Constellation c = cal::ConstellationOf(month->currentText().toInt(), day->currentText().toInt());
    sign->setText(fromGbk(c.name));
    sign->setProperty("tag", QString::number(c.number));
    english->setText(QString::fromStdString(c.english));
}

void buildCalendarPages(MainWindow &w) {
    buildChartPages(w);
    w.onPageBuild(kScorePage, [&w] {
        buildSignLabels(w);
        hookLateControls(w);
        refreshSignLabels(w);
    });
    w.onToolPageBuild(kGenderTool, [&w] { buildGenderTool(w); });
    w.onToolPageBuild(kFortuneTool, [&w] { buildFortuneTool(w); });
    buildAlmanacTools(w);
    installLunarClock(w);

    // Created: the favourable elements of the birth time the boxes hold (their built-in values).
    refreshCurrentFavourable(w);

    if (auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1")))
        QObject::connect(tabs, &QTabWidget::currentChanged, &w, [&w](int index) {
            hookLateControls(w);
            refreshSignLabels(w);
            if (index == kChartPage || index == kChartBrowserPage)
                rebuildChartView(w);
        });
    w.onPageBuild(4, [&w] {
        if (auto *toolTabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹2")))
            QObject::connect(toolTabs, &QTabWidget::currentChanged, &w, [&w](int index) {
                if (index == kGenderTool)
                    fillGenderLists(w);
            });
    });
    if (auto *chart = w.findChild<QAction *>(QStringLiteral("生辰八字")))
        QObject::connect(chart, &QAction::triggered, &w, [&w] { rebuildChartView(w); });
    hookLateControls(w);
    if (w.babyPage())
        QObject::connect(w.babyPage(), &BabyPage::momentOptionsChanged, &w, [&w] {
            auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
            if (tabs && (tabs->currentIndex() == kChartPage || tabs->currentIndex() == kChartBrowserPage))
                rebuildChartView(w);
        });
}

} // namespace divuza::ui
