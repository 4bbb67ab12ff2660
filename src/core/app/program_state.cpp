#include "app/program_state.h"

#include <chrono>

namespace divuza::app {
namespace {
std::mutex favourableMutex;
std::string favourable;
std::mutex originMutex;
std::string surnameOrigin;
} // namespace

std::mutex &programLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<bool> &cancelFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::mt19937 &randomEngine() {
    static std::mt19937 engine;
    return engine;
}

void seedRandom() {
    static std::once_flag once;
    std::call_once(once, [] {
        randomEngine().seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    });
}

std::string currentFavourable() {
    std::lock_guard g(favourableMutex);
    return favourable;
}

void setCurrentFavourable(std::string gbk) {
    std::lock_guard g(favourableMutex);
    favourable = std::move(gbk);
}

std::string surnameOriginText() {
    std::lock_guard g(originMutex);
    return surnameOrigin;
}

void setSurnameOriginText(std::string gbk) {
    std::lock_guard g(originMutex);
    surnameOrigin = std::move(gbk);
}

} // namespace divuza::app
