#pragma once
// Sorting the rows of a report-style list by one column, through a text key per row (used by
// the nickname window).
#include <QString>
#include <QVariant>

class QTreeWidget;

namespace divuza::ui {

/// How a row's sort key is formed from its cell.
enum class SortKeyKind {
    Text,      ///< the cell text unchanged
    Number,    ///< the cell as a number, 30 decimals, padded to 61 characters
    DateTime,  ///< the cell as a date-time: yyyyMMddhhmmss
    ItemValue, ///< the row's item value (the first column's user data), padded to 31 characters
};

/// The sort key of a value. Keys of one kind compare as texts in the order of their values;
/// negative numbers carry "-" and the nines' complement of their digits, so they sort below the
/// positive ones and among themselves by value.
QString sortKey(const QVariant &value, SortKeyKind kind);

/// Sorts the top-level rows of `list` by `column` (rows with equal keys keep their order when
/// ascending). Every row moves whole: texts, icons, check states, data. False, and the list
/// unchanged, when the list is empty, the column is out of range or the list is a tree.
bool sortReportList(QTreeWidget *list, int column, bool ascending, SortKeyKind kind = SortKeyKind::Text);

} // namespace divuza::ui
