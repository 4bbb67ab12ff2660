#pragma once
// The window "查看各名字属性": every stored name of the current surname, best score first, added
// a slice at a time so the window stays usable; the filter and export buttons below.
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
    /// True while rows are still being added.
    bool filling() const;

signals:
    void filled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addSlice();
    void fitColumns();

    NameActions &actions_;
    NameListView *list_;
    QTimer *timer_;
    QLabel *progress_;
    std::vector<generation::NameCandidate> pending_;
    size_t next_ = 0;
    bool loaded_ = false; // the stored names are read on the first tick, once the window is up
};

} // namespace divuza::ui
