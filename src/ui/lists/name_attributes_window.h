#pragma once
// The window "查看各名字属性": every stored name of the current surname, best score first, read
// from the database a page at a time as the list shows them; the filter and export buttons below.
#include <QWidget>

#include "generation/engine.h"

#include <vector>

class QLabel;
class QTimer;

namespace divuza::ui {

class NameActions;
class NameListView;

class NameAttributesWindow : public QWidget {
    Q_OBJECT
public:
    NameAttributesWindow(NameActions &actions, QWidget *parent = nullptr);
    ~NameAttributesWindow() override;

    NameListView *list() const { return list_; }
    /// True until the list has its rows (it reads them as they are shown, so only briefly).
    bool filling() const;

signals:
    void filled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fitColumns();

    NameActions &actions_;
    NameListView *list_;
    QTimer *timer_;
    QLabel *progress_;
};

} // namespace divuza::ui
