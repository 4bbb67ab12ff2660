#pragma once
// The report window "名字评分": a row of buttons over an HTML view showing the pages of the
// score report built last.
#include <QWidget>

#include <filesystem>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace divuza::ui {

class NameActions;

class ScoreWindow : public QWidget {
    Q_OBJECT
public:
    ScoreWindow(NameActions &actions, const std::filesystem::path &dataFolder, QWidget *parent = nullptr);

    /// Shows the full report of the name built last and labels the character buttons.
    void reload();
    /// Shows one of the report's files in the data folder.
    void showFile(const char *fileName);
    QTextBrowser *view() const { return view_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    NameActions &actions_;
    std::filesystem::path folder_;
    QTextBrowser *view_;
    QLabel *source_; // where a poetry name comes from
    QPushButton *characters_[3];
};

} // namespace divuza::ui
