#pragma once
// Program-wide state shared by the windows and the workers, kept in one place.
#include <atomic>
#include <mutex>
#include <random>
#include <string>

namespace divuza::app {

/// Serialises the worker threads' database work. The window thread never waits for it.
std::mutex &programLock();

/// Ends long list-building loops: a loop clears it when it starts and runs while it stays clear.
std::atomic<bool> &cancelFlag();

/// The program's random generator; seedRandom() seeds it once from the clock.
std::mt19937 &randomEngine();
void seedRandom();

/// The favourable elements of the current baby's birth chart (GBK, spaces removed).
std::string currentFavourable();
void setCurrentFavourable(std::string gbk);

/// The origin text (an HTML fragment, GBK) of the surname looked up last; the score report shows it.
std::string surnameOriginText();
void setSurnameOriginText(std::string gbk);

} // namespace divuza::app
