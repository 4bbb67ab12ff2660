#pragma once
// Birthplaces for true solar time: the prefecture-level cities of China with their longitudes
// (assets/calendar/cities.inc). Names are GBK.
#include <optional>
#include <string>
#include <vector>

namespace divuza::calendar {

struct City {
    std::string province;
    std::string name;
    double longitude = 0; ///< degrees east
};

/// Every city, grouped by province in the order of the table.
const std::vector<City> &chinaCities();
/// The provinces in table order.
std::vector<std::string> cityProvinces();
/// The cities of one province.
std::vector<City> citiesOf(const std::string &province);
/// A city by its name, or by province and name written together or apart ("新疆乌鲁木齐",
/// "新疆 乌鲁木齐"); a bare name that two provinces share gives the first in table order.
std::optional<City> findCity(const std::string &text);

} // namespace divuza::calendar
