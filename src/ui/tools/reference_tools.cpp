// The tools page's dictionary box ("汉字字典") and surname-origin page ("姓氏起源").
#include "ui/shell/pages.h"

#include "tools/dictionary.h"
#include "tools/surname_origin.h"
#include "ui/net/page_viewer.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

constexpr int kDictionaryEntry = 8;
constexpr int kSurnameOriginEntry = 11;

void buildDictionaryPage(MainWindow &window) {
    QWidget *page = window.toolPage(kDictionaryEntry);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());

    auto *box = new QGroupBox(QStringLiteral("汉字字典"), page);
    box->setObjectName(QStringLiteral("分组框20"));
    auto *row = new QHBoxLayout(box);
    auto *input = new QLineEdit(box);
    input->setObjectName(QStringLiteral("编辑框2"));
    input->setPlaceholderText(QStringLiteral("输入要查的汉字"));
    auto *lookUp = new QPushButton(QStringLiteral("查字典"), box);
    lookUp->setObjectName(QStringLiteral("查字典"));
    row->addWidget(input, 1);
    row->addWidget(lookUp);
    layout->addWidget(box);

    auto *view = new NetworkPageView(page);
    view->setObjectName(QStringLiteral("超文本浏览框2"));
    layout->addWidget(view, 1);

    // The table first; a character it lacks comes from the online dictionary when one is set.
    auto run = [&window, input, view, lookUp] {
        QPointer<QTextBrowser> shown(view);
        lookUpCharacter(window, input->text(), lookUp, [shown](const QString &html) {
            if (shown)
                shown->setHtml(html);
        });
    };
    QObject::connect(lookUp, &QPushButton::clicked, view, run);
    QObject::connect(input, &QLineEdit::returnPressed, view, run);

    // The box belongs to the entry "汉字字典" only.
    auto *menu = window.findChild<QListWidget *>(QStringLiteral("卷帘式菜单1"));
    box->setVisible(menu && menu->currentRow() == kDictionaryEntry);
    if (menu)
        QObject::connect(menu, &QListWidget::currentRowChanged, box,
                         [box](int entry) { box->setVisible(entry == kDictionaryEntry); });
}

void buildSurnameOriginPage(MainWindow &window) {
    QWidget *page = window.toolPage(kSurnameOriginEntry);
    auto *view = new NetworkPageView(page);
    view->setObjectName(QStringLiteral("超文本浏览框6"));
    view->setOpenLinks(true);
    page->layout()->addWidget(view);
    // The origins shipped with the program: the page first start wrote into the data folder.
    auto *menu = window.findChild<QListWidget *>(QStringLiteral("卷帘式菜单1"));
    const auto show = [&window, view](int entry) {
        if (entry != kSurnameOriginEntry || !view->document()->isEmpty())
            return;
        const auto folder = window.startResult().dataFolder;
        if (!folder.empty())
            showGbkPage(view, folder / tools::surnameOriginPageName());
    };
    if (menu) {
        QObject::connect(menu, &QListWidget::currentRowChanged, view, show);
        show(menu->currentRow()); // built as its entry is chosen
    }
}

} // namespace

void installReferenceTools(MainWindow &window) {
    window.onToolPageBuild(kDictionaryEntry, [&window] { buildDictionaryPage(window); });
    window.onToolPageBuild(kSurnameOriginEntry, [&window] { buildSurnameOriginPage(window); });
}

} // namespace divuza::ui
