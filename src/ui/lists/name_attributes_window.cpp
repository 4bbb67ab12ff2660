/*
 * Shows the window "查看各名字属性": the names stored in the database for the current surname, listed
 * with their quality and profile columns, beside two filter buttons, two export buttons and a
 * progress label. The shared NameActions object provides the main window, the exports, and the
 * context menu and double-click handling given to the list. The first page of names appears at
 * once. The signal filled comes either on the next event-loop turn or, while the model is still
 * counting, when it emits storedCounted; filling() stays true until then. Closing the window shows
 * the main window again.
 */
#include "ui/lists/name_attributes_window.h"

#include "lists/name_rows.h"
#include "ui/lists/filter_buttons.h"
#include "ui/lists/name_actions.h"
#include "ui/lists/name_list.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace divuza::ui {

NameAttributesWindow::NameAttributesWindow(NameActions &actions, QWidget *parent)
    : QWidget(parent, Qt::Window), actions_(actions) {
    setObjectName(QStringLiteral("查看各名字属性"));
    setWindowTitle(QStringLiteral("查看各名字属性"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    list_ = new NameListView(QStringLiteral("超级列表框查看各名字属性"), false, this);
    list_->names()->setQualityColumns(true);
    list_->names()->setProfileColumns(true);
    list_->setColumnWidth(8, list_->fontMetrics().horizontalAdvance(QStringLiteral("平平平平")) + 12);
    // The width of one wide character sets columns 9 to 12; column 12, for example, is 30 such
    // widths.
    const int unit = list_->fontMetrics().horizontalAdvance(QStringLiteral("汉"));
    list_->setColumnWidth(9, unit * 12);
    list_->setColumnWidth(10, unit * 5);
    list_->setColumnWidth(11, unit * 10);
    list_->setColumnWidth(12, unit * 30);
    layout->addWidget(list_, 1);
    auto *row = new QHBoxLayout();
    const auto add = [&](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        row->addWidget(b);
        return b;
    };
    connectFilterButton(add("超吉筛选", "超[吉]筛选"), actions_.window(), FilterKind::Auspicious);
    connectFilterButton(add("超级筛选", "超级筛选"), actions_.window(), FilterKind::Super);
    QPushButton *sheet = add("导出名字(电子表格)", "导出名字(电子表格)");
    QPushButton *text = add("导出名字(文本)", "导出名字(文本)");
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("列出进度"));
    progress_->setText(QStringLiteral("正在读取已生成的名字……"));
    row->addWidget(progress_);
    row->addStretch();
    layout->addLayout(row);
    connect(sheet, &QPushButton::clicked, this, [this] { actions_.exportListCsv(list_); });
    connect(text, &QPushButton::clicked, this, [this] { actions_.exportListText(list_); });
    actions_.attachList(list_, NameActions::Source::Attributes);
    // Must follow the column widths above, since fitColumns() sums them.
    fitColumns();

    // The first page at once, whatever the number of names; the count follows from a worker.
    timer_ = new QTimer(this);
    // A zero-interval single shot emits filled after the constructor has returned, so a connection
    // the caller makes after construction still receives it.
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &NameAttributesWindow::filled);
    // Runs when the worker finishes counting; in that case the timer is never started, so filled
    // is emitted once.
    connect(list_->names(), &NameListModel::storedCounted, this, [this] {
        progress_->setText(QStringLiteral("共 %1 个名字").arg(list_->names()->rowCount()));
        emit filled();
    });
    lists::StoredNameSelection selection;
    // A surname that cannot be converted to GBK is passed as an empty string.
    selection.surname = toGbk(actions_.currentSurname()).value_or(std::string());
    list_->names()->showStored(actions_.window().database(), std::move(selection));
    // Counting is still running after showStored(), so only the rows listed so far can be
    // reported.
    if (list_->names()->counting()) {
        progress_->setText(QStringLiteral("已列出前 %1 个，正在统计名字总数……").arg(list_->names()->rowCount()));
    } else {
        progress_->setText(QStringLiteral("共 %1 个名字").arg(list_->names()->rowCount()));
        timer_->start();
    }
}

NameAttributesWindow::~NameAttributesWindow() = default;

bool NameAttributesWindow::filling() const {
    return timer_->isActive() || list_->names()->counting();
}

void NameAttributesWindow::fitColumns() {
    // Wide enough for every column, the score included, as far as the screen allows.
    int width = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width() + 8;
    for (int c = 0; c < list_->names()->columnCount(); ++c)
        width += list_->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    // With columns summing to 900 and margins of 9 on each side, the size is 918 by 573; anything
    // under 786 wide is raised to 786. The screen's available area, less 16 by 48, then caps it.
    QSize size(std::max(786, width + m.left() + m.right()), 573);
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void NameAttributesWindow::closeEvent(QCloseEvent *event) {
    actions_.window().show();
    QWidget::closeEvent(event);
}

} // namespace divuza::ui
