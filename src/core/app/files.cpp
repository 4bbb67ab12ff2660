#include "app/files.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace divuza::app {

std::filesystem::path temporarySibling(const std::filesystem::path &file) {
    std::string pattern = file.string() + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    // mkstemp creates 0600; a finished file gets the usual permissions the user's umask allows.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return pattern;
}

bool replaceWithFile(const std::filesystem::path &temporary, const std::filesystem::path &file) {
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
    return !ec;
}

bool writeFileBytes(const std::filesystem::path &file, std::string_view bytes) {
    // Written beside the file and renamed over it: a full disk or a killed process never leaves
    // a truncated file in place of a good one, and a planted link at the name is replaced, not followed.
    const std::filesystem::path tmp = temporarySibling(file);
    if (tmp.empty())
        return false;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return replaceWithFile(tmp, file);
}

std::optional<std::string> readFileBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace divuza::app
