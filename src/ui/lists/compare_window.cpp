#include "ui/lists/compare_window.h"

#include "app/program_state.h"
#include "profile/comparison.h"
#include "tools/surname_origin.h"
#include "ui/lists/name_actions.h"
#include "ui/shell/baby_page.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace divuza::ui {

CompareWindow::CompareWindow(NameActions &actions, QWidget *parent) : QWidget(parent, Qt::Window), actions_(actions) {
    setObjectName(QStringLiteral("名字对比"));
    setWindowTitle(QStringLiteral("名字对比"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 700);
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
    row->addWidget(new QLabel(QStringLiteral("名字："), this));
    chosen_ = new QComboBox(this);
    chosen_->setObjectName(QStringLiteral("组合框对比名字"));
    chosen_->setMinimumContentsLength(6);
    row->addWidget(chosen_);
    QPushButton *remove = add("移出对比");
    QPushButton *card = add("生成名片");
    row->addStretch();
    QPushButton *preview = add("打印预览");
    QPushButton *print = add("打印");
    QPushButton *pdf = add("导出PDF");
    layout->addLayout(row);
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("超文本浏览框名字对比"));
    view_->setOpenLinks(false);
    layout->addWidget(view_, 1);

    connect(remove, &QPushButton::clicked, this, [this] {
        const int i = chosen_->currentIndex();
        if (i < 0)
            return;
        names_.removeAt(i);
        refresh();
    });
    connect(card, &QPushButton::clicked, this, [this] {
        if (!chosen_->currentText().isEmpty())
            actions_.saveCard(chosen_->currentText(), {}, this);
    });
    connect(preview, &QPushButton::clicked, this, [this] { NameActions::printPreview(view_, this); });
    connect(print, &QPushButton::clicked, this, [this] { NameActions::printWithDialog(view_, this); });
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString file = actions_.chooseSaveFile(this, QStringLiteral("导出PDF"),
                                                     QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
        if (file.isEmpty())
            return;
        if (exportPdf(file))
            QMessageBox::information(this, QStringLiteral("特别提示"), QStringLiteral("导出成功　　"));
        else
            QMessageBox::warning(this, QStringLiteral("特别提示"), QStringLiteral("导出失败，无法写入文件：") + file);
    });
    refresh();
}

bool CompareWindow::addName(const QString &fullName) {
    const QString name = QString(fullName).remove(QLatin1Char(' '));
    if (name.isEmpty() || names_.contains(name))
        return true;
    if (names_.size() >= kMaxNames) {
        QMessageBox::information(this, QStringLiteral("提示"),
                                 QStringLiteral("最多对比 %1 个名字，请先移出一个。").arg(kMaxNames));
        return false;
    }
    names_ << name;
    refresh();
    return true;
}

void CompareWindow::setNames(const QStringList &names) {
    names_.clear();
    for (const QString &n : names) {
        const QString name = QString(n).remove(QLatin1Char(' '));
        if (!name.isEmpty() && !names_.contains(name) && names_.size() < kMaxNames)
            names_ << name;
    }
    refresh();
}

QString CompareWindow::pageHtml() const {
    return view_->toHtml();
}

bool CompareWindow::exportPdf(const QString &file) {
    return NameActions::writePdf(view_, file, names_.size() > 3 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void CompareWindow::refresh() {
    const QString current = chosen_->currentText();
    chosen_->clear();
    chosen_->addItems(names_);
    if (names_.contains(current))
        chosen_->setCurrentText(current);
    if (names_.size() < 2) {
        view_->setHtml(
            QStringLiteral(
                "<p style=\"color:#666\">请在名字列表的右键菜单中选“加入对比”，或在自选名字列表中选“名字对比”，"
                "把两到六个名字放在一起比较。</p>") +
            (names_.isEmpty() ? QString()
                              : QStringLiteral("<p>已加入：%1</p>").arg(names_.join(QStringLiteral("、")).toHtmlEscaped())));
        return;
    }
    db::Database *db = actions_.window().database();
    const app::BabyProfile baby = actions_.window().babyPage()->profile();
    const std::vector<std::string> listed = db ? tools::listedSurnames(*db) : std::vector<std::string>{};
    const std::string surname = toGbk(actions_.currentSurname()).value_or(std::string());
    std::vector<std::string> full, surnames;
    for (const QString &n : names_) {
        const std::string g = toGbk(n).value_or(std::string());
        full.push_back(g);
        const bool own = !surname.empty() && g.size() > surname.size() && g.compare(0, surname.size(), surname) == 0;
        surnames.push_back(own ? surname : tools::surnameOfName(listed, g));
    }
    const auto c =
        profile::compareNames(db, full, surnames, app::currentFavourable(), profile::parseElders(baby.elders, listed));
    QString html = QStringLiteral("<html><body style=\"font-size:13px\"><h3 align=\"center\">名字对比</h3>"
                                  "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"6\" "
                                  "bordercolor=\"#BBAC85\"><tr><td bgcolor=\"#F3EEDC\" width=\"9%\"></td>");
    for (const auto &n : c.names)
        html += QStringLiteral("<td bgcolor=\"#F3EEDC\" align=\"center\"><span style=\"font-size:22px;"
                               "font-weight:bold\">%1</span></td>")
                    .arg(fromGbk(n.fullName).toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < static_cast<int>(profile::Aspect::Count); ++r) {
        const auto a = static_cast<profile::Aspect>(r);
        html +=
            QStringLiteral("<tr><td bgcolor=\"#F3EEDC\" nowrap><b>%1</b></td>").arg(fromGbk(profile::aspectTitle(a)));
        const auto &best = c.best[static_cast<size_t>(r)];
        for (size_t i = 0; i < c.names.size(); ++i) {
            const QString text = fromGbk(profile::cellText(c, i, a)).toHtmlEscaped();
            const bool top = std::find(best.begin(), best.end(), i) != best.end();
            html += top ? QStringLiteral("<td bgcolor=\"#FFF0C0\" valign=\"top\"><font color=\"#B03A1E\">★</font> "
                                         "<b>%1</b></td>")
                              .arg(text)
                        : QStringLiteral("<td valign=\"top\">%1</td>").arg(text);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p style=\"color:#666\">★ 为该项最好的名字。");
    if (!c.favourable.empty())
        html += QStringLiteral("五行一行按宝宝生辰的喜用神“%1”计。").arg(fromGbk(c.favourable));
    html += QStringLiteral("热门一行以不在热门名单为好；寓意、性别倾向不分高下。</p></body></html>");
    view_->setHtml(html);
}

} // namespace divuza::ui
