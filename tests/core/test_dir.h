#pragma once
// A fresh folder for one test, removed afterwards.
#include "app/files.h"

#include <filesystem>
#include <random>
#include <string>

namespace divuza::testing {

class TestDir {
public:
    TestDir() {
        const char *tmp = std::getenv("TMPDIR");
        std::random_device rd;
        path_ = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("divuza-test-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &s) const { return path_ / s; }

private:
    std::filesystem::path path_;
};

/// The bytes of a file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path &file) {
    return app::readFileBytes(file).value_or(std::string());
}

} // namespace divuza::testing
