#pragma once
// The name rows of the lists: the stored names of a surname read back from "生成名字", and the
// eight cells a row shows (序号, 名字, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分). GBK.
#include "generation/engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::lists {

/// One shown row: its cells as text, GBK.
using NameRow = std::vector<std::string>;

/// The stored names of a surname (spaces removed), best score first; `mode` (经典, 高分, ... as
/// stored in 模式) narrows them to one mode when not empty. Equal scores keep the stored order.
std::vector<generation::NameCandidate> storedNames(db::Database &db, std::string_view surname,
                                                   std::string_view mode = {});

/// The eight cells of a candidate shown at position `sequence` (from 1).
NameRow nameRow(int sequence, const generation::NameCandidate &candidate);

/// The eight column titles (GBK); `gridTitle` replaces the title of column 6 when given.
std::vector<std::string> nameRowTitles(std::string_view gridTitle = {});

} // namespace divuza::lists
