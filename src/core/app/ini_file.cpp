/*
 * Reads, edits and writes INI text held in memory as sections in file order, each with its entries
 * in order. Indexes map the ASCII-lowered section and key names to positions in those vectors.
 * parse fills them from bytes, and value and contains look entries up through the indexes. set
 * adds or replaces an entry, and serialize writes every section back in order for save to hand to
 * writeFileBytes.
 */
#include "app/ini_file.h"

#include "app/files.h"
#include "text/gbk_text.h"

namespace divuza::app {
namespace {

// Blanks around keys and values are not part of them, as with the Windows profile functions.
std::string_view trim(std::string_view s) {
    // Carriage returns count as blanks, so CRLF lines lose their '\r' here.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

IniFile IniFile::parse(std::string_view bytes) {
    IniFile ini;
    // A leading UTF-8 byte-order mark is skipped so it does not become part of the first line.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    Section *current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = trim(bytes.substr(pos, end - pos));
        // When the last line has no newline, pos passes the end and the loop stops.
        pos = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) {
                current = nullptr; // a broken header: its keys belong to no section
                continue;
            }
            // The name is the trimmed text between '[' and the first ']', and anything after the
            // bracket is ignored. A repeated header, in any ASCII case, reopens the existing
            // section.
            const std::string_view name = trim(line.substr(1, close - 1));
            current = ini.findOrAdd(name);
            continue;
        }
        const size_t eq = line.find('=');
        // Lines without '=' and keys before any header are dropped. The value is everything after
        // the first '=', so k=a=b gives a=b.
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty())
            continue;
        // The first occurrence wins, as on Windows.
        if (current->index.emplace(text::asciiLower(key), current->entries.size()).second)
            current->entries.push_back({std::string(key), std::string(trim(line.substr(eq + 1)))});
    }
    return ini;
}

std::optional<IniFile> IniFile::load(const std::filesystem::path &file) {
    const auto bytes = readFileBytes(file);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

// Section and key names compare without regard to ASCII case: the indexes hold them with their
// ASCII letters lowered.
IniFile::Section *IniFile::find(std::string_view section) {
    const auto it = sectionIndex_.find(text::asciiLower(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// push_back may move sections_, so a Section pointer is only good until another section is added.
IniFile::Section *IniFile::findOrAdd(std::string_view section) {
    const auto [it, added] = sectionIndex_.emplace(text::asciiLower(section), sections_.size());
    if (added)
        sections_.push_back({std::string(section), {}, {}});
    return &sections_[it->second];
}

const IniFile::Section *IniFile::find(std::string_view section) const {
    return const_cast<IniFile *>(this)->find(section);
}

// A missing section or key gives "", the same as an empty value; contains tells them apart.
std::string IniFile::value(std::string_view section, std::string_view key) const {
    if (const Section *s = find(section))
        if (const auto it = s->index.find(text::asciiLower(key)); it != s->index.end())
            return s->entries[it->second].value;
    return {};
}

bool IniFile::contains(std::string_view section, std::string_view key) const {
    const Section *s = find(section);
    return s && s->index.count(text::asciiLower(key)) != 0;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section *s = findOrAdd(section);
    // Line breaks would split the entry; they cannot be stored in an INI value.
    std::string v;
    for (char c : value)
        if (c != '\r' && c != '\n')
            v += c;
    // A key already present keeps its position and its first spelling, and only its value changes.
    const auto [it, added] = s->index.emplace(text::asciiLower(key), s->entries.size());
    if (added)
        s->entries.push_back({std::string(key), std::move(v)});
    else
        s->entries[it->second].value = std::move(v);
}

std::string IniFile::serialize() const {
    std::string out;
    // Comments and blank lines read by parse are not kept, and every line ends in CRLF with no
    // blanks around '='.
    for (const Section &s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const Entry &e : s.entries)
            out += e.key + "=" + e.value + "\r\n";
    }
    return out;
}

bool IniFile::save(const std::filesystem::path &file) const {
    return writeFileBytes(file, serialize());
}

} // namespace divuza::app
