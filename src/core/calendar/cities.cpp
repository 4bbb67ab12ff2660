#include "calendar/cities.h"

namespace divuza::calendar {
namespace {

struct Row {
    const char *province;
    const char *name;
    double longitude;
};
const Row kRows[] = {
#include "../../../assets/calendar/cities.inc"
};

} // namespace

const std::vector<City> &chinaCities() {
    static const std::vector<City> all = [] {
        std::vector<City> v;
        for (const Row &r : kRows)
            v.push_back(City{r.province, r.name, r.longitude});
        return v;
    }();
    return all;
}

std::vector<std::string> cityProvinces() {
    std::vector<std::string> out;
    for (const City &c : chinaCities())
        if (out.empty() || out.back() != c.province)
            out.push_back(c.province);
    return out;
}

std::vector<City> citiesOf(const std::string &province) {
    std::vector<City> out;
    for (const City &c : chinaCities())
        if (c.province == province)
            out.push_back(c);
    return out;
}

std::optional<City> findCity(const std::string &text) {
    std::string t;
    for (char ch : text)
        if (ch != ' ')
            t += ch;
    for (const City &c : chinaCities())
        if (t == c.province + c.name)
            return c;
    for (const City &c : chinaCities())
        if (t == c.name)
            return c;
    return std::nullopt;
}

} // namespace divuza::calendar
