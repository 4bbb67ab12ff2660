#pragma once
// The page viewer ("新华字典"): one HTML view with back, forward, print and close, and the
// search panel "分组框1" that looks a character up in the dictionary.
#include <QWidget>

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace divuza::ui {

class MainWindow;

/// Looks a text up as the dictionary box does: the table "字典" first; a character the table
/// lacks is fetched from the online dictionary (off the window thread) when that site is set.
/// `show` receives the page (HTML) once it is there; `trigger` rests meanwhile.
void lookUpCharacter(MainWindow &window, const QString &text, QWidget *trigger,
                     std::function<void(const QString &html)> show);

class PageViewer : public QWidget {
    Q_OBJECT
public:
    explicit PageViewer(MainWindow &window);

    /// Shows a page and adds it to the history.
    void showPage(const QString &html);
    /// Shows or hides the search panel (shown puts the focus into its box).
    void showSearch(bool shown);

private:
    void go(int step);
    void updateButtons();

    MainWindow &window_;
    QTextBrowser *view_;
    QGroupBox *search_;
    QLineEdit *input_;
    QPushButton *back_, *forward_, *ok_;
    QStringList history_;
    int current_ = -1;
};

} // namespace divuza::ui
