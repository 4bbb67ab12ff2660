#pragma once
// The festivals of a Gregorian year: mainland China's public holidays, the traditional lunar
// festivals, the 24 solar terms with their moments and the fixed-date observances, in date order.
// Texts are GBK bytes.
#include "calendar/chinese_calendar.h"

#include <string>
#include <vector>

namespace divuza::calendar {

enum class FestivalKind {
    PublicHoliday, ///< 公休
    Traditional,   ///< 传统
    SolarTerm,     ///< 节气
    Observance     ///< 纪念日
};

struct Festival {
    GregorianDate date;
    std::string name; ///< GBK
    FestivalKind kind = FestivalKind::Traditional;
    DateTime moment; ///< the term's moment (Beijing time); solar terms only
};

/// The festivals of a Gregorian year sorted by date (on one date: holidays, traditional festivals,
/// terms, observances); empty outside kFirstLunarYear .. kLastLunarYear. Lunar festivals that fall
/// outside the calendar's range (the 腊月 of 2100 reaches into 2101) are left out.
std::vector<Festival> festivalsOfYear(int year);
/// 公休, 传统, 节气 or 纪念日 (GBK).
std::string festivalKindName(FestivalKind kind);

} // namespace divuza::calendar
