// The controls of the online queries: the horoscope buttons of the score page, the online tool
// pages of "4趣味工具", the online birth chart of page 2, the toolbar's "新华字典" and the
// "网络设置" dialog.
#include "ui/net/online_tools.h"

#include "app/startup.h"
#include "text/gbk_text.h"
#include "ui/calendar/calendar_pages.h"
#include "ui/net/network_settings.h"
#include "ui/net/online_runner.h"
#include "ui/net/page_viewer.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <functional>
#include <variant>

namespace divuza::ui {
namespace {

constexpr int kScorePage = 3;
constexpr int kChartPage = 2;
enum ToolEntry { Gender = 2, Blood = 3, Fingerprint = 6, Constellation = 7, Number = 9, Zodiac = 10, Origin = 11 };

std::string gbk(const QString &s) {
    return toGbk(s).value_or(std::string());
}

template <typename T> T *named(QWidget *parent, const char *name, T *w) {
    w->setParent(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

QPushButton *button(QWidget *parent, const char *text) {
    return named(parent, text, new QPushButton(QString::fromUtf8(text)));
}

QComboBox *list(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = named(parent, name, new QComboBox());
    c->addItems(items);
    return c;
}

QPlainTextEdit *resultBox(QWidget *parent, const char *name) {
    auto *box = named(parent, name, new QPlainTextEdit());
    box->setReadOnly(true);
    return box;
}

QLabel *wrappedLabel(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = named(parent, name, new QLabel(text));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QVBoxLayout *toolLayout(MainWindow &w, int entry) {
    return static_cast<QVBoxLayout *>(w.toolPage(entry)->layout());
}

// A row of widgets (labels given as text).
QHBoxLayout *row(QWidget *parent, std::initializer_list<std::variant<const char *, QWidget *>> items) {
    auto *r = new QHBoxLayout();
    for (const auto &item : items) {
        if (const auto *text = std::get_if<const char *>(&item))
            r->addWidget(new QLabel(QString::fromUtf8(*text), parent));
        else
            r->addWidget(std::get<QWidget *>(item));
    }
    r->addStretch(1);
    return r;
}

const QStringList kSigns = {"白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座",
                            "天平座", "天蝎座", "射手座", "魔蝎座", "水瓶座", "双鱼座"};
const QStringList kAnimals = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const QStringList kBloodTypes = {"A", "B", "O", "AB"};

void pairTool(MainWindow &w, int entry, const char *title, const char *what, const char *my, const char *other,
              const QStringList &items, const char *go, const std::function<void(QWidget *, QVBoxLayout *)> &results,
              const std::string &query) {
    QWidget *page = w.toolPage(entry);
    QVBoxLayout *layout = toolLayout(w, entry);
    auto *heading = new QLabel(QString::fromUtf8(title), page);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    QComboBox *mine = list(page, my, items), *theirs = list(page, other, items);
    QPushButton *run = button(page, go);
    auto *r = row(page, {mine, theirs, run});
    r->insertWidget(0, new QLabel(QStringLiteral("我的%1：").arg(QString::fromUtf8(what)), page));
    r->insertWidget(2, new QLabel(QStringLiteral("对方的%1：").arg(QString::fromUtf8(what)), page));
    layout->addLayout(r);
    results(page, layout);
    QObject::connect(run, &QPushButton::clicked, page, [&w, mine, theirs, run, query] {
        OnlineRunner::of(w).run(query, {{"my", gbk(mine->currentText())}, {"other", gbk(theirs->currentText())}}, run);
    });
}

void buildConstellationTool(MainWindow &w) {
    pairTool(
        w, Constellation, "星座配对", "星座", "组合框星座", "组合框星座1", kSigns, "开始配对",
        [](QWidget *page, QVBoxLayout *layout) {
            layout->addWidget(wrappedLabel(page, "标签星座配对结果", QStringLiteral("星座配对结果：")));
            layout->addWidget(wrappedLabel(page, "标签星座配对结果1"));
            layout->addWidget(resultBox(page, "编辑框星座配对结果"), 1);
        },
        "constellation");
}

void buildBloodTool(MainWindow &w) {
    pairTool(
        w, Blood, "血型配对", "血型", "组合框血型", "组合框血型1", kBloodTypes, "查看",
        [](QWidget *page, QVBoxLayout *layout) { layout->addWidget(resultBox(page, "编辑框血型配对"), 1); },
        "blood-type");
}

void buildZodiacTool(MainWindow &w) {
    pairTool(
        w, Zodiac, "生肖配对", "生肖", "组合框生肖", "组合框生肖1", kAnimals, "查看配对",
        [](QWidget *page, QVBoxLayout *layout) { layout->addWidget(resultBox(page, "编辑框生肖查看"), 1); }, "zodiac");
}

void buildFingerprintTool(MainWindow &w) {
    QWidget *page = w.toolPage(Fingerprint);
    QVBoxLayout *layout = toolLayout(w, Fingerprint);
    layout->addWidget(wrappedLabel(page, "标签指纹说明",
                                   QStringLiteral("从左手拇指到小指，每个手指的指纹是斗形就写 o，是箕形就写 x，"
                                                  "共 5 个字母，例如 xxoox。")));
    auto *code = named(page, "编辑框指纹代码", new QLineEdit());
    code->setMaxLength(10);
    QPushButton *run = button(page, "立刻测算");
    layout->addLayout(row(page, {"指纹代码：", code, run}));
    auto *codeIs = wrappedLabel(page, "标签指纹代码为", QStringLiteral("您的指纹代码为：\n"));
    auto *shownCode = wrappedLabel(page, "标签指纹代码");
    layout->addLayout(row(page, {codeIs, shownCode}));
    layout->addWidget(wrappedLabel(page, "标签性格解析"), 1, Qt::AlignTop);
    const auto go = [&w, code, run, codeIs] {
        codeIs->setText(QStringLiteral("您的指纹代码为：\n"));
        OnlineRunner::of(w).run("fingerprint", {{"code", gbk(code->text())}}, run);
    };
    QObject::connect(run, &QPushButton::clicked, page, go);
    QObject::connect(code, &QLineEdit::returnPressed, page, go);
}

void buildNumberTool(MainWindow &w) {
    QWidget *page = w.toolPage(Number);
    QVBoxLayout *layout = toolLayout(w, Number);
    auto *number = named(page, "编辑框分析号码", new QLineEdit());
    auto *kinds = new QButtonGroup(page);
    QRadioButton *first = nullptr;
    auto *kindRow = new QHBoxLayout();
    for (const char *kind : {"QQ号", "手机号", "其它号码"}) {
        auto *r = named(page, kind, new QRadioButton(QString::fromUtf8(kind)));
        r->setObjectName(QStringLiteral("单选框") + QString::fromUtf8(kind));
        kinds->addButton(r);
        kindRow->addWidget(r);
        if (!first)
            first = r;
    }
    first->setChecked(true);
    QPushButton *run = button(page, "开始分析");
    kindRow->addWidget(run);
    kindRow->addStretch(1);
    layout->addLayout(row(page, {"要分析的号码：", number}));
    layout->addLayout(kindRow);
    for (const char *box : {"编辑框分析号码结果", "编辑框分析号码结果1", "编辑框分析号码结果2"})
        layout->addWidget(resultBox(page, box), 1);
    const auto go = [&w, number, kinds, run] {
        QAbstractButton *kind = kinds->checkedButton();
        OnlineRunner::of(w).run(
            "number", {{"number", gbk(number->text())}, {"kind", kind ? gbk(kind->text()) : std::string()}}, run);
    };
    QObject::connect(run, &QPushButton::clicked, page, go);
    QObject::connect(number, &QLineEdit::returnPressed, page, go);
}

void buildGenderRow(MainWindow &w) {
    QWidget *page = w.toolPage(Gender);
    QVBoxLayout *layout = toolLayout(w, Gender);
    auto *name = named(page, "编辑框生男生女名字", new QLineEdit());
    auto *age = named(page, "组合框生男生女岁数", new QComboBox());
    age->setEditable(true);
    auto *month = named(page, "组合框生男生女月", new QComboBox());
    auto *run = new QPushButton(QStringLiteral("开始推算"), page);
    run->setObjectName(QStringLiteral("开始推算"));
    run->setToolTip(QStringLiteral("在线预测宝宝性别"));
    // Above the local row "我要查询适合怀孕的月份：".
    int at = 0;
    for (; at < layout->count(); ++at)
        if (auto *l = qobject_cast<QLabel *>(layout->itemAt(at)->widget()))
            if (l->text() == QStringLiteral("我要查询适合怀孕的月份："))
                break;
    layout->insertWidget(at, new QLabel(QStringLiteral("要预测宝宝性别："), page));
    layout->insertLayout(
        at + 1, row(page, {"母亲姓名：", name, "，受孕时岁数(虚岁)：", age, "，受孕月份(农历)：", month, run}));
    QObject::connect(run, &QPushButton::clicked, page, [&w, name, age, month, run] {
        if (auto *box = w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框生男生女查询结果")))
            box->clear();
        OnlineRunner::of(w).run(
            "baby-sex",
            {{"name", gbk(name->text())}, {"age", gbk(age->currentText())}, {"month", gbk(month->currentText())}}, run);
    });
}

void buildOriginEntry(MainWindow &w) {
    QWidget *page = w.toolPage(Origin);
    auto *menu = w.findChild<QListWidget *>(QStringLiteral("卷帘式菜单1"));
    if (!menu)
        return;
    QObject::connect(menu, &QListWidget::currentRowChanged, page, [&w](int entry) {
        if (entry != Origin)
            return;
        OnlineRunner &runner = OnlineRunner::of(w);
        if (!runner.context().sites.count(net::Site::SurnameOrigin)) {
            w.setStatusText(1, QStringLiteral("未设置") + fromGbk(net::siteKey(net::Site::SurnameOrigin)) +
                                   QStringLiteral("，显示本机的姓氏起源"));
            return;
        }
        runner.run("surname-origin", {}, nullptr);
    });
}

void buildHoroscopes(MainWindow &w) {
    QWidget *page = w.page(kScorePage);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    // The view takes the room the form left empty.
    for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem())
            delete layout->takeAt(i);
    auto *body = new QHBoxLayout();
    auto *view = named(page, "超文本浏览框1", new NetworkPageView());
    view->setOpenExternalLinks(true);
    body->addWidget(view, 1);
    auto *group = named(page, "分组框21", new QGroupBox(QStringLiteral("星座运程")));
    auto *buttons = new QVBoxLayout(group);
    for (const std::string &caption : net::horoscopeButtons()) {
        const QString text = fromGbk(caption);
        auto *b = new QPushButton(text, group);
        b->setObjectName(text);
        buttons->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, group, [&w, b, caption] {
            refreshSignLabels(w); // the sign of the month and day chosen now
            auto *english = w.findChild<QLabel *>(QStringLiteral("标签星座英文"));
            OnlineRunner::of(w).run("horoscope",
                                    {{"button", caption}, {"sign", english ? gbk(english->text()) : std::string()}}, b);
        });
    }
    buttons->addStretch(1);
    body->addWidget(group);
    layout->addLayout(body, 1);
}

void hookTodayHoroscope(MainWindow &w) {
    // The toolbar's "名字评分" also brings today's horoscope (the action shows the page first).
    if (auto *action = w.findChild<QAction *>(QStringLiteral("名字评分")))
        QObject::connect(action, &QAction::triggered, &w, [&w] {
            if (auto *group = w.ensurePage(kScorePage)->findChild<QGroupBox *>(QStringLiteral("分组框21")))
                if (auto *today = group->findChild<QPushButton *>(QStringLiteral("今日运程")))
                    today->click();
        });
}

void buildOnlineChart(MainWindow &w) {
    auto *first = w.findChild<QPushButton *>(QStringLiteral("按钮测试八字"));
    if (!first)
        return;
    first->setObjectName(QStringLiteral("按钮_开始算命"));
    first->setEnabled(true);
    first->setToolTip(QStringLiteral("在线测试八字（简明结果）"));
    auto *second = new QPushButton(QStringLiteral("测试八字(详细)"), first->parentWidget());
    second->setObjectName(QStringLiteral("按钮3"));
    second->setToolTip(QStringLiteral("在线测试八字（详细结果）"));
    if (auto *row = qobject_cast<QHBoxLayout *>(first->parentWidget()->layout()))
        row->insertWidget(row->indexOf(first) + 1, second);
    for (QPushButton *b : {first, second}) {
        const char *variant = b == first ? "1" : "3";
        QObject::connect(b, &QPushButton::clicked, b, [&w, b, variant] {
            const auto text = [&w](const char *name) -> std::string {
                if (auto *e = w.findChild<QLineEdit *>(QString::fromUtf8(name)))
                    return gbk(e->text());
                if (auto *c = w.findChild<QComboBox *>(QString::fromUtf8(name)))
                    return gbk(c->currentText());
                return {};
            };
            net::QueryParams p = {{"surname", text("编辑框生辰八字姓")},
                                  {"given", text("编辑框生辰八字名字")},
                                  {"sex", text("组合框生辰八字性别")},
                                  {"year", text("组合框生辰八字年")},
                                  {"month", text("组合框生辰八字月")},
                                  {"day", text("组合框生辰八字日")},
                                  {"hour", text("组合框生辰八字时")},
                                  {"minute", text("组合框生辰八字分")},
                                  {"variant", variant}};
            const std::string baby = text::withoutSpaces(text("编辑框姓氏"));
            if (!baby.empty())
                p["score-surname"] = baby;
            OnlineRunner::of(w).run("birth-chart", std::move(p), b, {},
                                    QStringLiteral("正在查询生辰八字，请稍后....."));
        });
    }
}

void buildToolbarAndSettings(MainWindow &w) {
    auto *viewer = new QPointer<PageViewer>();
    if (auto *action = w.findChild<QAction *>(QStringLiteral("新华字典"))) {
        action->setToolTip(QStringLiteral("打开新华字典，查汉字"));
        QObject::connect(action, &QAction::triggered, &w, [&w, viewer] {
            if (!*viewer)
                *viewer = new PageViewer(w);
            (*viewer)->show();
            (*viewer)->raise();
            (*viewer)->activateWindow();
            (*viewer)->showSearch(true);
        });
        QObject::connect(&w, &QObject::destroyed, [viewer] { delete viewer; });
    }
}

void buildSettingsButton(MainWindow &w) {
    // "网络设置" under the tools menu: the addresses of the sites the online tools ask.
    QWidget *tools = w.page(4);
    auto *settings = new QPushButton(QStringLiteral("网络设置…"), tools);
    settings->setObjectName(QStringLiteral("按钮网络设置"));
    settings->setToolTip(QStringLiteral("设置在线查询所用网站的地址"));
    auto *bottom = new QHBoxLayout();
    bottom->addWidget(settings);
    bottom->addStretch(1);
    static_cast<QVBoxLayout *>(tools->layout())->addLayout(bottom);
    QObject::connect(settings, &QPushButton::clicked, &w, [&w] { openNetworkSettings(w); });
}

} // namespace

void openNetworkSettings(MainWindow &w) {
    const auto folder = w.startResult().dataFolder;
    if (folder.empty()) {
        w.setStatusText(1, QStringLiteral("数据文件夹不可用，无法保存网络设置"));
        return;
    }
    auto *dialog = new NetworkSettingsDialog(folder / app::kSettingsFile, &w);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void installOnlineTools(MainWindow &w) {
    w.onPageBuild(kScorePage, [&w] { buildHoroscopes(w); });
    hookTodayHoroscope(w);
    w.onToolPageBuild(Constellation, [&w] { buildConstellationTool(w); });
    w.onToolPageBuild(Blood, [&w] { buildBloodTool(w); });
    w.onToolPageBuild(Zodiac, [&w] { buildZodiacTool(w); });
    w.onToolPageBuild(Fingerprint, [&w] { buildFingerprintTool(w); });
    w.onToolPageBuild(Number, [&w] { buildNumberTool(w); });
    w.onToolPageBuild(Gender, [&w] { buildGenderRow(w); });
    w.onPageBuild(4, [&w] { buildOriginEntry(w); });
    w.onPageBuild(2, [&w] { buildOnlineChart(w); });
    buildToolbarAndSettings(w);
    w.onPageBuild(4, [&w] { buildSettingsButton(w); });
}

} // namespace divuza::ui
