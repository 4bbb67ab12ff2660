#include "ui/net/network_settings.h"

#include "app/ini_file.h"
#include "net/online_queries.h"
#include "ui/widgets/text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace divuza::ui {

NetworkSettingsDialog::NetworkSettingsDialog(std::filesystem::path settingsFile, QWidget *parent)
    : QDialog(parent), file_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("网络设置"));
    setWindowTitle(QStringLiteral("网络设置"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("在线查询所用网站的地址，例如 http://127.0.0.1:8123 。"
                                            "留空的网站不会被访问。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout();
    const auto ini = app::IniFile::load(file_);
    const net::SiteAddresses sites = ini ? net::readSiteAddresses(*ini) : net::SiteAddresses();
    for (net::Site s : net::kAllSites) {
        const QString key = fromGbk(net::siteKey(s));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(key);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        edit->setPlaceholderText(QStringLiteral("未设置"));
        if (const auto it = sites.find(s); it != sites.end())
            edit->setText(fromGbk(it->second));
        form->addRow(key + QStringLiteral("："), edit);
        edits_.append(edit);
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool NetworkSettingsDialog::save() {
    app::IniFile ini = app::IniFile::load(file_).value_or(app::IniFile());
    net::SiteAddresses sites;
    int i = 0;
    for (net::Site s : net::kAllSites) {
        const auto gbk = toGbk(edits_[i++]->text().trimmed());
        if (gbk && !gbk->empty())
            sites[s] = *gbk;
    }
    net::writeSiteAddresses(ini, sites);
    if (file_.empty() || !ini.save(file_)) {
        QMessageBox::warning(this, QStringLiteral("网络设置"), QStringLiteral("设置文件无法写入，网址没有保存。"));
        return false;
    }
    return true;
}

} // namespace divuza::ui
