#pragma once
// A Windows-style INI file whose bytes are kept as they are (GBK keys and values included).
// Reading is forgiving: lines that are not "[section]" or "key=value" are skipped, so a
// damaged file still gives whatever it holds. Writing keeps unknown sections and keys.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace divuza::app {

class IniFile {
public:
    static IniFile parse(std::string_view bytes);
    /// Empty optional when the file is missing or unreadable.
    static std::optional<IniFile> load(const std::filesystem::path &file);

    /// The value of a key ("" when the section or key is missing).
    std::string value(std::string_view section, std::string_view key) const;
    bool contains(std::string_view section, std::string_view key) const;
    /// Sets a key: replaced in place when present, else appended to its section (created at the end).
    void set(std::string_view section, std::string_view key, std::string_view value);

    /// The file's bytes, CR LF line ends.
    std::string serialize() const;
    bool save(const std::filesystem::path &file) const;

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index; ///< lower-cased key -> entry
    };
    Section *find(std::string_view section);
    Section *findOrAdd(std::string_view section);
    const Section *find(std::string_view section) const;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionIndex_; ///< lower-cased name -> section
};

} // namespace divuza::app
