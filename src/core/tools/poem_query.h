#pragma once
// The poem query of the poetry window: the poets of a dynasty, the titles of a poet, or a poem.
#include "db/database.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::tools {

struct Poem {
    std::string dynasty, poet, title, verse; // GBK; verse keeps its punctuation and CR LF line breaks
};

/// Distinct poets of a dynasty ("全部" for all), in table order; when the exact dynasty has none,
/// those whose dynasty contains the text.
std::vector<std::string> poetsOf(db::Database &db, const std::string &dynasty);

/// Distinct titles of a poet, in table order; when the exact poet has none, those of poets
/// whose name contains the text.
std::vector<std::string> titlesOf(db::Database &db, const std::string &poet);

/// The poem with this title: by this poet when one is given, else the first with the title;
/// failing both, the first whose title begins with `title` and whose poet contains `poet`.
std::optional<Poem> poemOf(db::Database &db, const std::string &poet, const std::string &title);

} // namespace divuza::tools
