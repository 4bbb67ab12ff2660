#pragma once
// The small dialog "网络设置" that edits the site addresses of "[网络]" in divuza.ini.
#include <QDialog>

#include <filesystem>

class QLineEdit;

namespace divuza::ui {

class NetworkSettingsDialog : public QDialog {
    Q_OBJECT
public:
    /// Edits the addresses kept in `settingsFile` (other sections of the file are kept).
    NetworkSettingsDialog(std::filesystem::path settingsFile, QWidget *parent = nullptr);

    /// Writes the addresses typed; false (with a message) when the file cannot be written.
    bool save();

private:
    std::filesystem::path file_;
    QList<QLineEdit *> edits_;
};

} // namespace divuza::ui
