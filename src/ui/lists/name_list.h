#pragma once
// The lists of generated names: a model of name rows (序号, 名字, 汉字拼音, 汉字五行, 汉字笔画,
// 康熙笔画, 五格, 评分, or the name alone) and the view that shows it.
#include "generation/engine.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

namespace divuza::ui {

class NameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// `nameOnly`: one column holding the name (the classic list).
    explicit NameListModel(bool nameOnly, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void append(const generation::NameCandidate &row);
    void append(const std::vector<generation::NameCandidate> &rows);
    /// Rows with their "出处" texts (shown in a ninth column once setSourceColumn(true)).
    void append(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources);
    void setSourceColumn(bool on) { sourceColumn_ = on; }
    /// The "出处" text of a row ("" when none).
    QString source(int i) const;
    void clear();
    const generation::NameCandidate &row(int i) const { return rows_[static_cast<size_t>(i)]; }
    bool nameOnly() const { return nameOnly_; }
    /// Header text of column 6 ("五格", or "五格_天人地外总" on the high-score list).
    void setGridHeader(const QString &text) { gridHeader_ = text; }
    /// Adds the columns "平仄" and "提示" (homophones, rare and unsuitable characters) to rows appended later.
    void setQualityColumns(bool on);
    bool qualityColumns() const { return quality_; }
    /// Adds the columns "性别倾向", "热门" and "寓意" (after the quality ones) to rows appended later.
    void setProfileColumns(bool on);

private:
    bool nameOnly_;
    bool sourceColumn_ = false;
    bool quality_ = false;
    bool profile_ = false;
    QString gridHeader_;
    std::vector<generation::NameCandidate> rows_;
    std::vector<QStringList> cells_; // the rows as shown, converted once
};

/// A list view of name rows with its model.
class NameListView : public QTableView {
    Q_OBJECT
public:
    NameListView(const QString &objectName, bool nameOnly, QWidget *parent);
    NameListModel *names() const { return model_; }
    /// The name of the selected row ("" when none).
    QString selectedName() const;

private:
    NameListModel *model_;
};

} // namespace divuza::ui
