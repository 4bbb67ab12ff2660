#pragma once
// The name-profile fields shared by `check`, `score --json`, `compare` and `card`: 寓意, 性别倾向,
// 热门, 避讳, 出处 and 搭配, and the --avoid option naming the elders.
#include "cli/commands.h"
#include "profile/name_profile.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::cli {

/// `"寓意": [..], "名字寓意": "..", "性别倾向": "..", "热门": {..}|null, "避讳": [..], "出处": {..}|null,
/// "搭配": {..}` (no braces), UTF-8.
std::string profileJsonFields(const profile::NameProfile &p);
std::string popularityJson(const std::optional<profile::Popularity> &p);
std::string meaningsJson(const std::vector<profile::CharacterMeaning> &meanings);
std::string sourceJson(const std::optional<profile::VerseSource> &s);
/// `{"通顺": true|false, "说明": ".."}`.
std::string pairingJson(const quality::Pairing &p);

/// Tab-separated lines 搭配, 寓意, 性别倾向, 热门, 避讳 and 出处 of the text reports, UTF-8.
std::string profileTextLines(const profile::NameProfile &p);

/// The elders of --avoid (empty without the option); nothing after printing why when the text
/// is not GBK or names nobody.
std::optional<std::vector<profile::Elder>> avoidOption(const Args &args, Context &ctx,
                                                       const std::vector<std::string> &listedSurnames = {});

} // namespace divuza::cli
