#include "ui/numerology/score_window.h"

#include "numerology/score_report.h"
#include "tools/nowomen.h"
#include "ui/lists/name_actions.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace divuza::ui {

ScoreWindow::ScoreWindow(NameActions &actions, const std::filesystem::path &dataFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), actions_(actions), folder_(dataFolder) {
    setObjectName(QStringLiteral("名字评分"));
    setWindowTitle(QStringLiteral("名字评分  双击此处可 最大化/标准显示  切换"));
    resize(966, 565);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout();
    row->setSpacing(4);
    const auto add = [&](const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *overall = add("总评");
    QPushButton *origin = add("姓氏起源");
    characters_[0] = add("名一");
    characters_[1] = add("名二");
    characters_[2] = add("名三");
    QPushButton *noWomen = add("关于女性不宜");
    QPushButton *keep = add("加入自选");
    QPushButton *condensed = add("精简总评");
    QPushButton *card = add("生成名片");
    row->addStretch();
    QPushButton *preview = add("打印预览");
    QPushButton *print = add("打印");
    layout->addLayout(row);
    source_ = new QLabel(this);
    source_->setObjectName(QStringLiteral("出处"));
    source_->setWordWrap(true);
    source_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    source_->hide();
    layout->addWidget(source_);
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("超文本浏览框名字评分"));
    view_->setOpenLinks(false);
    layout->addWidget(view_, 1);

    connect(overall, &QPushButton::clicked, this, [this] { showFile(numerology::kFullReportFile); });
    connect(origin, &QPushButton::clicked, this, [this] { showFile(numerology::kSurnameOriginFile); });
    connect(condensed, &QPushButton::clicked, this, [this] { showFile(numerology::kCondensedReportFile); });
    connect(noWomen, &QPushButton::clicked, this, [this] {
        // A plain text, not markup: shown as text.
        QFile file(QString::fromStdString(tools::writeNoWomenPage(folder_).string()));
        if (file.open(QIODevice::ReadOnly)) {
            QStringDecoder decode("GB18030");
            view_->setPlainText(decode.decode(file.readAll()));
        }
    });
    for (QPushButton *b : characters_)
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (actions_.characterPage)
                view_->setHtml(actions_.characterPage(b->text()));
        });
    connect(keep, &QPushButton::clicked, this, [this] { actions_.addFavourite(actions_.reportName(), true, this); });
    connect(card, &QPushButton::clicked, this,
            [this] { actions_.saveCard(actions_.reportName(), actions_.reportSurname(), this); });
    connect(preview, &QPushButton::clicked, this, [this] { NameActions::printPreview(view_, this); });
    connect(print, &QPushButton::clicked, this, [this] { NameActions::printWithDialog(view_, this); });
}

void ScoreWindow::reload() {
    showFile(numerology::kFullReportFile);
    const QString source = actions_.reportSource();
    source_->setText(QStringLiteral("出处：") + source);
    source_->setVisible(!source.isEmpty());
    // The given name: the full name after the surname that split it.
    const QString name = actions_.reportName();
    const QString given = name.mid(actions_.reportSurname().size(), 3);
    for (int i = 0; i < 3; ++i) {
        characters_[i]->setVisible(i < given.size());
        characters_[i]->setText(i < given.size() ? given.mid(i, 1) : QString::fromUtf8(i == 1 ? "名二" : "名三"));
    }
}

void ScoreWindow::showFile(const char *fileName) {
    showGbkPage(view_, folder_ / fileName);
}

void ScoreWindow::mouseDoubleClickEvent(QMouseEvent *event) {
    QWidget::mouseDoubleClickEvent(event);
    setWindowState(windowState() ^ Qt::WindowMaximized);
}

} // namespace divuza::ui
