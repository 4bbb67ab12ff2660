#include "app/ini_file.h"

#include "app/files.h"


namespace divuza::app {
namespace {

// Blanks around keys and values are not part of them, as with the Windows profile functions.
std::string_view trim(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Section and key names compare without regard to ASCII case (GBK bytes compare as they are).
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

IniFile IniFile::parse(std::string_view bytes) {
    IniFile ini;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    Section *current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = trim(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) {
                current = nullptr; // a broken header: its keys belong to no section
                continue;
            }
            const std::string_view name = trim(line.substr(1, close - 1));
            current = ini.find(name);
            if (!current) {
                ini.sections_.push_back({std::string(name), {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty())
            continue;
        bool replaced = false;
        for (Entry &e : current->entries)
            if (sameName(e.key, key)) {
                replaced = true; // the first occurrence wins, as on Windows
                break;
            }
        if (!replaced)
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

IniFile::Section *IniFile::find(std::string_view section) {
    for (Section &s : sections_)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(std::string_view section) const {
    return const_cast<IniFile *>(this)->find(section);
}

std::string IniFile::value(std::string_view section, std::string_view key) const {
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return {};
}

bool IniFile::contains(std::string_view section, std::string_view key) const {
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return true;
    return false;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section *s = find(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    // Line breaks would split the entry; they cannot be stored in an INI value.
    std::string v;
    for (char c : value)
        if (c != '\r' && c != '\n')
            v += c;
    for (Entry &e : s->entries)
        if (sameName(e.key, key)) {
            e.value = std::move(v);
            return;
        }
    s->entries.push_back({std::string(key), std::move(v)});
}

std::string IniFile::serialize() const {
    std::string out;
    for (const Section &s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const Entry &e : s.entries)
            out += e.key + "=" + e.value + "\r\n";
    }
    return out;
}

bool IniFile::save(const std::filesystem::path &file) const {
    // Written beside and renamed over, so a failed write never leaves half a file.
    const auto tmp = std::filesystem::path(file.string() + ".tmp");
    if (!writeFileBytes(tmp, serialize()))
        return false;
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

} // namespace divuza::app
