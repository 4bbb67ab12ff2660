#pragma once
// The window "名字对比": two to six candidate names in columns, one row per aspect (score, grids,
// three talents, elements against the favourable element, tones, homophones, character levels,
// meaning, sex lean, popularity, elders' names, verse), the best of each row marked; printing, PDF
// export and the name card of a chosen name.
#include <QStringList>
#include <QWidget>

class QComboBox;
class QTextBrowser;

namespace divuza::ui {

class NameActions;

class CompareWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxNames = 6;

    CompareWindow(NameActions &actions, QWidget *parent = nullptr);

    /// Adds a name (a repeat is ignored); false, after saying so, when six are compared already.
    bool addName(const QString &fullName);
    void setNames(const QStringList &names);
    QStringList names() const { return names_; }
    QTextBrowser *view() const { return view_; }
    /// The comparison page as shown (HTML).
    QString pageHtml() const;
    /// Writes the page as an A4 PDF; false when the file cannot be written.
    bool exportPdf(const QString &file);

private:
    void refresh();
    NameActions &actions_;
    QStringList names_;
    QTextBrowser *view_;
    QComboBox *chosen_;
};

} // namespace divuza::ui
