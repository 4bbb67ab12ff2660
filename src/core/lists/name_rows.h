#pragma once
// The name rows of the lists: the stored names of a surname read back from "生成名字", and the
// eight cells a row shows (序号, 名字, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分). GBK.
#include "generation/engine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::lists {

/// One shown row: its cells as text, GBK.
using NameRow = std::vector<std::string>;

/// Which stored names a list or a pass reads: those of a surname (spaces removed), narrowed to one
/// mode (经典, 高分, ... as stored in 模式), to modes containing a text, or to scores above a floor.
struct StoredNameSelection {
    std::string surname;
    std::string mode;                 ///< 模式 equal to it, when not empty
    std::string modeContaining;       ///< 模式 containing it, when not empty
    std::optional<double> scoreAbove; ///< only scores above it
};

/// Hands the selected names to `f` as they are read, best score first and equal scores in stored
/// order, over the index that has that order (no sort, nothing held); `f` returning false stops.
/// False when the read failed (see the database's lastError()).
bool forEachStoredName(db::Database &db, const StoredNameSelection &selection,
                       const std::function<bool(generation::NameCandidate &row)> &f);

/// One page of the selected names in that order: `limit` rows from position `offset` (from 0).
std::vector<generation::NameCandidate> storedNamesPage(db::Database &db, const StoredNameSelection &selection,
                                                       int64_t offset, int64_t limit);

/// How many names the selection has; nothing when the read failed.
std::optional<int64_t> storedNameCount(db::Database &db, const StoredNameSelection &selection);

/// The stored names of a surname (spaces removed), best score first; `mode` (经典, 高分, ... as
/// stored in 模式) narrows them to one mode when not empty. Equal scores keep the stored order.
/// Holds them all: lists of any size read pages (storedNamesPage) or stream (forEachStoredName).
std::vector<generation::NameCandidate> storedNames(db::Database &db, std::string_view surname,
                                                   std::string_view mode = {});

/// The eight cells of a candidate shown at position `sequence` (from 1).
NameRow nameRow(int sequence, const generation::NameCandidate &candidate);

/// The eight column titles (GBK); `gridTitle` replaces the title of column 6 when given.
std::vector<std::string> nameRowTitles(std::string_view gridTitle = {});

} // namespace divuza::lists
