#include "ui/lists/favourites_window.h"

#include "db/database.h"
#include "lists/favourites.h"
#include "ui/lists/compare_window.h"
#include "ui/lists/name_actions.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace divuza::ui {

namespace {
// An entry is the name, "_" and its reading.
QString entryNameOf(const QString &entry) {
    return fromGbk(lists::entryName(toGbk(entry).value_or(std::string())));
}
} // namespace

FavouritesWindow::FavouritesWindow(NameActions &actions, const std::filesystem::path &dataFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), actions_(actions), folder_(dataFolder) {
    setObjectName(QStringLiteral("自选名字列表"));
    setWindowTitle(QStringLiteral("自选名字列表"));
    resize(1012, 605);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout();
    const auto add = [&](const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *reset = add("重设姓氏");
    QPushButton *preview = add("打印预览");
    QPushButton *print = add("打印");
    QPushButton *compare = add("名字对比");
    QPushButton *card = add("生成名片");
    row->addStretch();
    layout->addLayout(row);
    auto *split = new QSplitter(Qt::Horizontal, this);
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("列表框自选"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection); // several names go to the comparison
    view_ = new QTextBrowser(split);
    view_->setObjectName(QStringLiteral("超文本浏览框自选"));
    view_->setOpenLinks(false);
    split->addWidget(list_);
    split->addWidget(view_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 780});
    layout->addWidget(split, 1);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("自选右键"));
    deleteOne_ = menu_->addAction(QStringLiteral("删除 "));
    QAction *deleteAll = menu_->addAction(QStringLiteral("删除本姓氏下所有自选名字"));
    connect(deleteOne_, &QAction::triggered, this, &FavouritesWindow::deleteSelected);
    connect(deleteAll, &QAction::triggered, this, &FavouritesWindow::deleteSurname);
    QAction *toCompare = menu_->addAction(QStringLiteral("加入对比"));
    connect(toCompare, &QAction::triggered, this, [this] {
        for (const QString &n : chosenNames())
            actions_.addToComparison(n);
    });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QListWidgetItem *item = list_->itemAt(at))
            list_->setCurrentItem(item); // the click selects the entry first
        QMenu *m = prepareMenu();
        m->popup(list_->viewport()->mapToGlobal(at));
    });
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString &entry) {
        if (!entry.isEmpty())
            showEntry(entry);
    });
    connect(reset, &QPushButton::clicked, this, &FavouritesWindow::resetSurname);
    connect(preview, &QPushButton::clicked, this, [this] { NameActions::printPreview(view_, this); });
    connect(print, &QPushButton::clicked, this, [this] { NameActions::printWithDialog(view_, this); });
    connect(compare, &QPushButton::clicked, this, &FavouritesWindow::compareChosen);
    connect(card, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = list_->currentItem())
            actions_.saveCard(entryNameOf(item->text()), {}, this);
    });
    refill();
}

QStringList FavouritesWindow::chosenNames() const {
    QStringList names;
    for (const QListWidgetItem *item : list_->selectedItems())
        names << entryNameOf(item->text());
    return names;
}

CompareWindow *FavouritesWindow::compareChosen() {
    // Two or more chosen names are compared; otherwise the first six favourites.
    QStringList names = chosenNames();
    if (names.size() < 2) {
        names.clear();
        for (int i = 0; i < list_->count() && names.size() < CompareWindow::kMaxNames; ++i)
            names << entryNameOf(list_->item(i)->text());
    }
    CompareWindow *w = actions_.openComparison();
    w->setNames(names);
    return w;
}

void FavouritesWindow::refill() {
    list_->clear();
    db::Database *db = actions_.window().database();
    if (!db) {
        view_->clear();
        return;
    }
    const auto surname = toGbk(actions_.currentSurname()).value_or(std::string());
    for (const std::string &entry : lists::favouriteEntries(*db, surname))
        list_->addItem(fromGbk(entry));
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
        showEntry(list_->item(0)->text());
    } else {
        showBlank(); // no entry left: the page of a name no longer listed must not stay
    }
}

void FavouritesWindow::showEntry(const QString &entry) {
    db::Database *db = actions_.window().database();
    const auto gbk = toGbk(entry);
    if (!db || !gbk)
        return;
    if (const auto page = lists::favouritePage(*db, folder_, *gbk))
        showGbkPage(view_, *page);
    else
        view_->clear();
}

void FavouritesWindow::showBlank() {
    showGbkPage(view_, lists::writeBlankPage(folder_));
}

QMenu *FavouritesWindow::prepareMenu() {
    const QListWidgetItem *item = list_->currentItem();
    const QString name = item ? fromGbk(lists::entryName(toGbk(item->text()).value_or(std::string()))) : QString();
    if (!name.isEmpty())
        deleteOne_->setText(QStringLiteral("删除 ") + name);
    deleteOne_->setEnabled(!name.isEmpty());
    return menu_;
}

void FavouritesWindow::deleteSelected() {
    const QListWidgetItem *item = list_->currentItem();
    db::Database *db = actions_.window().database();
    const auto entry = item ? toGbk(item->text()) : std::nullopt;
    if (!db || !entry)
        return;
    if (!lists::removeFavourite(*db, folder_, *entry))
        QMessageBox::warning(this, QStringLiteral("特别提示"),
                             QStringLiteral("删除失败：") +
                                 fromGbk(db::failureText(db->lastErrorCode(), db->lastError())));
    refill();
    showBlank();
}

void FavouritesWindow::deleteSurname() {
    db::Database *db = actions_.window().database();
    if (!db)
        return;
    const QString surname = actions_.currentSurname();
    if (QMessageBox::question(this, QStringLiteral("特别提示"),
                              QStringLiteral("删除后，姓氏【") + surname +
                                  QStringLiteral("】下的所有自选名字将清空，是否继续？"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    lists::removeSurnameFavourites(*db, toGbk(surname).value_or(std::string()));
    refill();
    showBlank();
}

void FavouritesWindow::resetSurname() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("重设姓氏"), QStringLiteral("请输入你的姓氏"),
                                               QLineEdit::Normal, actions_.currentSurname(), &ok);
    if (!ok)
        return;
    if (auto *box = actions_.window().findChild<QLineEdit *>(QStringLiteral("编辑框姓氏")))
        box->setText(text);
    refill();
}

} // namespace divuza::ui
