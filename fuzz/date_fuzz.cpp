// The birth-time boxes' texts as typed: any year, month, day and hour text is either refused or
// accepted as a moment inside the calendar's range; no crash.
#include "calendar/birth_chart.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string fields[5];
    size_t f = 0;
    for (size_t i = 0; i < size && f < 5; ++i) {
        if (data[i] == '|')
            ++f;
        else
            fields[f] += static_cast<char>(data[i]);
    }
    using namespace divuza::calendar;
    const auto moment = birthClockFromTexts(fields[0], fields[1], fields[2], fields[3], fields[4]);
    const std::string refusal = birthDateRefusal(fields[0], fields[1], fields[2], fields[3]);
    if (refusal.empty() && moment &&
        (moment->year < 1900 || moment->year > 2100 || moment->month < 1 || moment->month > 12 || moment->day < 1 ||
         moment->day > 31 || moment->minute < 0 || moment->minute > 59))
        std::abort();
    if (refusal.empty())
        buildChartPieces(fields[0], fields[1], fields[2], fields[3], false);
    return 0;
}
