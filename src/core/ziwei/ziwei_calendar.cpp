// Requests from the outside: checking them and taking the calendar facts from the Chinese calendar.
#include "ziwei/ziwei.h"

#include "calendar/birth_moment.h"
#include "calendar/chinese_calendar.h"

namespace divuza::ziwei {
// The field ranges are checked before the date, so a request with a bad hour gets InvalidRequest
// even when its date is also impossible; chartLevel and starDetail must each lie in 0..3.
ZiweiRefusal checkZiweiRequest(const ZiweiRequest &r) {
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.chartLevel < 0 || r.chartLevel > 3 ||
        r.starDetail < 0 || r.starDetail > 3)
        return ZiweiRefusal::InvalidRequest;
    // Each DateCheck value maps to one refusal; only Ok lets the request through.
    switch (calendar::checkCalendarDate(r.year, r.month, r.day)) {
    case calendar::DateCheck::Impossible:
        return ZiweiRefusal::ImpossibleDate;
    case calendar::DateCheck::OutOfRange:
        return ZiweiRefusal::OutOfRange;
    case calendar::DateCheck::Ok:
        break;
    }
    return ZiweiRefusal::None;
}

// An empty string is returned for None and for any value the switch does not list.
std::string refusalMessage(ZiweiRefusal refusal) {
    switch (refusal) {
    case ZiweiRefusal::None:
        return "";
    case ZiweiRefusal::InvalidRequest:
        return "时辰、分钟或详细度超出范围，无法排盘。";
    case ZiweiRefusal::ImpossibleDate:
        return "没有这一天，请检查出生的年、月、日。";
    case ZiweiRefusal::OutOfRange:
        return "只能排1900年1月31日至2100年12月31日之间出生的命盘。";
    }
    return "";
}

// Works in two stages: the request is checked first, and only then converted to lunar date and
// four pillars, which feed the two-argument overload.
ZiweiResult computeZiweiChart(const ZiweiRequest &request) {
    ZiweiResult result;
    result.refusal = checkZiweiRequest(request);
    if (result.refusal != ZiweiRefusal::None)
        return result;
    calendar::LunarDate lunar;
    const calendar::FourPillars pillars =
        calendar::fourPillarsOf({request.year, request.month, request.day, request.hour, request.minute, 0});
    // A failed lunar conversion or an hour pillar of 0 is reported as OutOfRange. Valid pillar
    // indices run from 1 to 60, as the renderer's pillarName expects.
    if (!calendar::solarToLunar(request.year, request.month, request.day, lunar) || pillars.hour == 0) {
        result.refusal = ZiweiRefusal::OutOfRange;
        return result;
    }
    const ZiweiCalendarFacts facts{
        lunar.year, lunar.month, lunar.day, lunar.leap, {pillars.year, pillars.month, pillars.day, pillars.hour}};
    // The overload receives the request alongside the precomputed facts, so it does no calendar
    // work of its own.
    result.chart = computeZiweiChart(request, facts);
    return result;
}

// The note is cleared first, so the caller sees an empty note whenever the request comes back
// unchanged.
ZiweiRequest withoutSummerTime(const ZiweiRequest &request, std::string *note) {
    if (note)
        note->clear();
    if (checkZiweiRequest(request) != ZiweiRefusal::None)
        return request; // refused as it stands
    const calendar::DateTime clock{request.year, request.month, request.day, request.hour, request.minute, 0};
    calendar::MomentOptions options;
    // Summer time is asked for, and m.summerTime then says whether it applied to this clock time;
    // only then are the date and time replaced by the Beijing moment.
    options.summerTime = true;
    const calendar::BirthMoment m = calendar::resolveBirthMoment(clock, options);
    if (!m.summerTime)
        return request;
    ZiweiRequest r = request;
    r.year = m.beijing.year;
    r.month = m.beijing.month;
    r.day = m.beijing.day;
    r.hour = m.beijing.hour;
    r.minute = m.beijing.minute;
    if (note) {
        const calendar::MomentNotes n = calendar::momentNotes(m, false);
        *note = n.summerTime + "（" + n.moments + "）";
    }
    return r;
}

} // namespace divuza::ziwei
