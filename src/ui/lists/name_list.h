#pragma once
// The lists of generated names: a model of name rows (序号, 名字, 汉字拼音, 汉字五行, 汉字笔画,
// 康熙笔画, 五格, 评分, or the name alone) and the view that shows it.
#include "generation/engine.h"
#include "lists/name_rows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::ui {

/// Rows are held as they come (append, packed into one buffer) or read from the database a page at
/// a time (showStored); either way a row's cells are converted only when it is shown, and a few
/// hundred are kept.
class NameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// `nameOnly`: one column holding the name (the classic list).
    explicit NameListModel(bool nameOnly, QObject *parent = nullptr);
    ~NameListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void append(const generation::NameCandidate &row);
    void append(const std::vector<generation::NameCandidate> &rows);
    /// Rows with their "出处" texts (shown in a ninth column once setSourceColumn(true)).
    void append(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources);
    /// Rows just made by generation::scoreName (a run's own): only their names are kept and they are
    /// scored again when shown, so a million of them take tens of megabytes.
    void appendScored(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources = {});
    void setSourceColumn(bool on) { sourceColumn_ = on; }
    /// The "出处" text of a row ("" when none).
    QString source(int i) const;
    void clear();
    /// Lists the stored names of `selection` from `db` (the window thread's connection), best
    /// score first, the rows a page at a time as they are shown. The first page shows at once; a
    /// longer list is counted by a worker on a connection of its own, and grows to its whole length
    /// when the count arrives (storedCounted).
    void showStored(db::Database *db, lists::StoredNameSelection selection);
    bool showsStored() const { return storedDb_ != nullptr; }
    /// True while a stored list's count is still being read.
    bool counting() const { return counting_; }
    db::Database *storedDatabase() const { return storedDb_; }
    const lists::StoredNameSelection &storedSelection() const { return selection_; }
    /// A row (read from the database in stored mode; valid until the next call).
    const generation::NameCandidate &row(int i) const;
    /// The full name of a row, GBK (no scoring, no cells).
    std::string fullName(int i) const;
    bool nameOnly() const { return nameOnly_; }
    /// Header text of column 6 ("五格", or "五格_天人地外总" on the high-score list).
    void setGridHeader(const QString &text) { gridHeader_ = text; }
    /// Adds the columns "平仄" and "提示" (homophones, rare and unsuitable characters) to rows appended later.
    void setQualityColumns(bool on);
    bool qualityColumns() const { return quality_; }
    /// Adds the columns "性别倾向", "热门" and "寓意" (after the quality ones) to rows appended later.
    void setProfileColumns(bool on);

signals:
    /// A stored list's count arrived: the list has its whole length now.
    void storedCounted();

private:
    static constexpr int kPageRows = 200;
    static constexpr size_t kKeptPages = 8;
    static constexpr size_t kKeptCells = 600;
    struct Page {
        std::vector<generation::NameCandidate> rows;
        uint64_t used = 0;
    };
    // An appended row: its texts in its chunk's text from `at` (each a 2-byte length and its bytes:
    // the name, then for whole rows the other cells and the score), its surname and mode, its "出处".
    struct Kept {
        uint32_t at = 0;
        uint32_t source = 0; // index in sourceTexts_; 0 is none
        uint16_t kind = 0;   // index in kinds_
        bool whole = false;  // false: only the name, scored again when shown
    };
    // Rows kept in chunks of a fixed count: a growing list never copies what it holds already.
    static constexpr size_t kChunkBits = 14;
    struct Chunk {
        std::string text;
        std::vector<Kept> rows;
    };
    const Kept *kept(int i, const std::string **text) const;
    const QStringList &cells(int i) const;
    void forgetCached();
    void keep(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources, bool whole);
    void dropAppended();
    void stopCounting();
    void counted(uint64_t ticket, std::optional<int64_t> count);

    bool nameOnly_;
    bool sourceColumn_ = false;
    bool quality_ = false;
    bool profile_ = false;
    QString gridHeader_;
    std::vector<Chunk> chunks_;
    size_t keptCount_ = 0;
    std::vector<std::pair<std::string, std::string>> kinds_; // surname and 模式 of appended rows
    std::vector<QString> sourceTexts_;                       // the distinct "出处" texts, "" first
    std::unordered_map<QString, uint32_t> sourceIds_;
    mutable generation::NameCandidate scratch_; // the appended row last asked for
    // Stored mode: the connection, what it lists, its count and the pages read lately.
    db::Database *storedDb_ = nullptr;
    lists::StoredNameSelection selection_;
    int storedCount_ = 0;
    bool counting_ = false;
    uint64_t ticket_ = 0; // the listing a count belongs to
    std::thread counter_;
    mutable std::map<int, Page> pages_;
    mutable uint64_t clock_ = 0;
    mutable generation::NameCandidate missing_;
    // Converted cells of the rows shown lately (the whole list is never converted).
    mutable std::unordered_map<int, QStringList> cells_;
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
