#include "app/files.h"

#include "text/gbk_text.h"

#include <cctype>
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

bool isReplaceableTarget(const std::filesystem::path &file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

int removeStaleTemporaries(const std::filesystem::path &folder, const std::function<bool(const std::string &)> &isOurs,
                           std::chrono::seconds age) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    const auto staleBefore = fs::file_time_type::clock::now() - age;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // temporarySibling's names: the target's name, "." and mkstemp's six letters or digits.
        if (name.size() < 8 || name[name.size() - 7] != '.')
            continue;
        bool sixAlnum = true;
        for (size_t i = name.size() - 6; i < name.size(); ++i)
            sixAlnum = sixAlnum && std::isalnum(static_cast<unsigned char>(name[i]));
        if (!sixAlnum || !isOurs(name.substr(0, name.size() - 7)))
            continue;
        struct stat t {};
        if (::lstat(it->path().c_str(), &t) != 0 || !S_ISREG(t.st_mode) || t.st_uid != ::geteuid())
            continue;
        std::error_code timeError;
        if (fs::last_write_time(it->path(), timeError) <= staleBefore && !timeError &&
            fs::remove(it->path(), timeError))
            ++removed;
    }
    return removed;
}

bool prepareTarget(const std::filesystem::path &file) {
    if (!isReplaceableTarget(file))
        return false;
    const std::string extension = text::asciiLower(file.extension().string());
    if (extension.size() > 1)
        removeStaleTemporaries(file.parent_path(), [&extension](const std::string &target) {
            return text::asciiLower(std::filesystem::path(target).extension().string()) == extension;
        });
    return true;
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
