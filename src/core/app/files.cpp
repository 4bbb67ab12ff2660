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

FileWriter::FileWriter(const std::filesystem::path &file) : file_(file), temporary_(temporarySibling(file)) {
    // A planted link at the temporary name is never followed; the target itself is replaced, not written.
    if (!temporary_.empty())
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        discard();
    buffer_.reserve(kBufferSize + 4096);
}

FileWriter::~FileWriter() {
    discard();
}

void FileWriter::write(std::string_view bytes) {
    if (bytes.size() < kBufferSize) {
        buffer_.append(bytes);
        flushIfFull();
        return;
    }
    // A whole file handed over at once goes straight out, not through a copy in the buffer.
    flush();
    writeAll(bytes);
}

void FileWriter::writeAll(std::string_view bytes) {
    size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            discard();
        else
            done += static_cast<size_t>(n);
    }
}

void FileWriter::flush() {
    writeAll(buffer_);
    buffer_.clear();
}

void FileWriter::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
        temporary_.clear();
    }
}

bool FileWriter::commit() {
    flush();
    if (fd_ < 0)
        return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        discard();
        return false;
    }
    const std::filesystem::path tmp = std::move(temporary_);
    temporary_.clear();
    return replaceWithFile(tmp, file_);
}

bool writeFileBytes(const std::filesystem::path &file, std::string_view bytes) {
    // Written beside the file and renamed over it: a full disk or a killed process never leaves
    // a truncated file in place of a good one, and a planted link at the name is replaced, not followed.
    FileWriter out(file);
    out.write(bytes);
    return out.commit();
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
