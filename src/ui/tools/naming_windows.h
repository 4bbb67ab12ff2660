#pragma once
// The windows "取英文名" and "取小名", opened by "3、生成名字" in the modes 取英文名 and 起小名.
// Both fill their lists a few rows per timer tick, so they stay usable and the rows appear as made.
#include "tools/nicknames.h"

#include <QWidget>

#include <random>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace divuza::ui {

class EnglishNameWindow : public QWidget {
    Q_OBJECT
public:
    /// `surname` fills the surname box; `male` preselects the sex.
    EnglishNameWindow(const QString &surname, bool male, QWidget *parent = nullptr);
    ~EnglishNameWindow() override;

    QListWidget *list() const { return list_; }
    /// True while suggestions are still being added.
    bool listing() const;
    /// "生成".
    void generate();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addSlice();

    QLineEdit *surname_;
    QLineEdit *given_;
    QRadioButton *male_;
    QRadioButton *female_;
    QListWidget *list_;
    QTimer *timer_;
    std::vector<std::string> pending_;
    size_t next_ = 0;
};

class NicknameWindow : public QWidget {
    Q_OBJECT
public:
    /// `surname` is the current surname (GBK) the strokes are rated with.
    NicknameWindow(std::string surname, QWidget *parent = nullptr);
    ~NicknameWindow() override;

    QTableWidget *table() const { return table_; }
    /// True while a generation runs (the window cannot be closed then).
    bool busy() const;
    /// "生成" and "自定义测算".
    void generate();
    void evaluate();
    /// Seeds the draws (tests).
    void seed(unsigned value) { rng_.seed(value); }

signals:
    void closed();
    void generated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addRow();
    void finish();
    void showRows();
    void appendRow(const tools::NicknameRow &row);
    void copyRow(int row);

    std::string surname_;
    QButtonGroup *patterns_;
    QCheckBox *anyCharacter_; ///< "从全部常用字中抽取"
    QPushButton *generate_;
    QLineEdit *input_;
    QTableWidget *table_;
    QTimer *timer_;
    std::mt19937 rng_;
    std::vector<tools::NicknameRow> rows_;
    tools::NicknamePattern pattern_ = tools::NicknamePattern::Double;
    bool drawAny_ = false; ///< the run draws from all GB2312 characters
};

} // namespace divuza::ui
