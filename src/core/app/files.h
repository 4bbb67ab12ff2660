#pragma once
// Whole-file reads and writes of bytes (the pages and databases the program writes).
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace divuza::app {

/// Writes bytes to a file, replacing it as a whole (through a temporary file beside it and a
/// rename). False when it could not be written whole; the previous file then stays as it was.
bool writeFileBytes(const std::filesystem::path &file, std::string_view bytes);

/// A new, empty, uniquely named file beside `file` for writers that produce the file themselves;
/// empty path when the folder cannot be written. Finish with replaceWithFile.
std::filesystem::path temporarySibling(const std::filesystem::path &file);

/// Renames a finished temporary file over `file`; on failure the temporary file is removed.
bool replaceWithFile(const std::filesystem::path &temporary, const std::filesystem::path &file);

/// A file written through a buffer into a temporary file beside `file`, which replaces `file` only
/// on commit(): a long export never leaves a half-written file in place of the previous one, and
/// holds no more than its buffer however many rows go through it.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path &file);
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    /// False once the temporary file could not be made or a write failed.
    bool ok() const { return fd_ >= 0; }
    void write(std::string_view bytes);
    /// The buffer itself, for appending a line in place; call flushIfFull() after.
    std::string &buffer() { return buffer_; }
    void flushIfFull() {
        if (buffer_.size() >= kBufferSize)
            flush();
    }
    /// Writes what is left and renames the file over the target. False when anything failed; the
    /// temporary file is then gone and the target as it was.
    bool commit();

private:
    static constexpr size_t kBufferSize = 1 << 16;
    void flush();
    void writeAll(std::string_view bytes);
    void discard();
    std::filesystem::path file_, temporary_;
    std::string buffer_;
    int fd_ = -1;
};

/// False when something other than a regular file lies at `file` (a link, a device, a folder):
/// such a target is refused, never written through nor replaced. A missing file is fine.
bool isReplaceableTarget(const std::filesystem::path &file);

/// Removes the temporary files that writers killed mid-way left in `folder`: temporarySibling's
/// names ("<target>.XXXXXX"), regular files of this user last written at least `age` ago, whose
/// target name `isOurs` accepts. Gives how many went.
int removeStaleTemporaries(const std::filesystem::path &folder, const std::function<bool(const std::string &)> &isOurs,
                           std::chrono::seconds age = std::chrono::minutes(10));

/// Ready to write `file` as a whole: false when isReplaceableTarget refuses it; else stale
/// temporaries of earlier writes of files with its extension are removed from its folder.
bool prepareTarget(const std::filesystem::path &file);

/// The bytes of a file; empty optional when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

} // namespace divuza::app
