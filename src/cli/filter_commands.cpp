// divuza-cli filter super|auspicious: one pass of the windows "超级筛选" and "超吉筛选" over the
// stored names, with the windows' settings read from a JSON file.
#include "app/files.h"
#include "cli/commands.h"
#include "lists/filters.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace divuza::cli {
namespace {

using lists::AuspiciousSettings;
using lists::SuperFilterSettings;

/// A parsed JSON value (strings in UTF-8).
struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
};

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : s_(text) {}

    /// The whole text as one value; `error` says where it went wrong.
    std::optional<Json> parse(std::string &error) {
        auto v = value();
        space();
        if (v && i_ != s_.size())
            fail("unexpected text after the value");
        if (!v || !error_.empty()) {
            error = error_ + " at byte " + std::to_string(i_ + 1);
            return std::nullopt;
        }
        return v;
    }

private:
    void fail(const char *why) {
        if (error_.empty())
            error_ = why;
    }
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }
    static void appendUtf8(std::string &out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::optional<unsigned> hex4() {
        if (i_ + 4 > s_.size())
            return std::nullopt;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return std::nullopt;
            v = v * 16 + static_cast<unsigned>(d);
        }
        return v;
    }
    std::optional<std::string> string() {
        ++i_; // the opening quote
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            const char c = s_[i_++];
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                break;
            const char e = s_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto cp = hex4();
                if (cp && *cp >= 0xD800 && *cp < 0xDC00 && literal("\\u")) {
                    const auto low = hex4();
                    cp = low && *low >= 0xDC00 && *low < 0xE000
                             ? std::optional(0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00))
                             : std::nullopt;
                }
                if (!cp) {
                    fail("bad \\u escape");
                    return std::nullopt;
                }
                appendUtf8(out, *cp);
                break;
            }
            default:
                fail("bad escape in a string");
                return std::nullopt;
            }
        }
        if (i_ >= s_.size()) {
            fail("unterminated string");
            return std::nullopt;
        }
        ++i_;
        return out;
    }
    std::optional<Json> value() {
        if (++depth_ > 64) {
            fail("nested too deeply");
            return std::nullopt;
        }
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{depth_};
        space();
        Json v;
        if (i_ >= s_.size()) {
            fail("unexpected end");
            return std::nullopt;
        }
        const char c = s_[i_];
        if (c == '{') {
            v.type = Json::Type::Object;
            ++i_;
            space();
            if (i_ < s_.size() && s_[i_] == '}') {
                ++i_;
                return v;
            }
            while (true) {
                space();
                if (i_ >= s_.size() || s_[i_] != '"') {
                    fail("expected a key");
                    return std::nullopt;
                }
                auto key = string();
                space();
                if (!key || i_ >= s_.size() || s_[i_] != ':') {
                    fail("expected ':'");
                    return std::nullopt;
                }
                ++i_;
                auto member = value();
                if (!member)
                    return std::nullopt;
                v.members.emplace_back(std::move(*key), std::move(*member));
                space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == '}') {
                    ++i_;
                    return v;
                }
                fail("expected ',' or '}'");
                return std::nullopt;
            }
        }
        if (c == '[') {
            v.type = Json::Type::Array;
            ++i_;
            space();
            if (i_ < s_.size() && s_[i_] == ']') {
                ++i_;
                return v;
            }
            while (true) {
                auto item = value();
                if (!item)
                    return std::nullopt;
                v.items.push_back(std::move(*item));
                space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == ']') {
                    ++i_;
                    return v;
                }
                fail("expected ',' or ']'");
                return std::nullopt;
            }
        }
        if (c == '"') {
            auto text = string();
            if (!text)
                return std::nullopt;
            v.type = Json::Type::String;
            v.string = std::move(*text);
            return v;
        }
        if (literal("true")) {
            v.type = Json::Type::Bool;
            v.boolean = true;
            return v;
        }
        if (literal("false")) {
            v.type = Json::Type::Bool;
            return v;
        }
        if (literal("null"))
            return v;
        if (c == '-' || (c >= '0' && c <= '9')) {
            const std::string rest(s_.substr(i_, 64));
            char *end = nullptr;
            v.number = std::strtod(rest.c_str(), &end);
            if (end == rest.c_str()) {
                fail("bad number");
                return std::nullopt;
            }
            i_ += static_cast<size_t>(end - rest.c_str());
            v.type = Json::Type::Number;
            return v;
        }
        fail("unexpected character");
        return std::nullopt;
    }

    std::string_view s_;
    size_t i_ = 0;
    int depth_ = 0;
    std::string error_;
};

/// Applies one settings value; gives why it does not fit (UTF-8), or nothing.
using Apply = std::function<std::optional<std::string>(const Json &)>;

std::optional<std::string> gbkOf(const Json &v, std::string &out) {
    if (v.type != Json::Type::String)
        return "应为文字";
    auto g = text::utf8ToGbk(v.string);
    if (!g)
        return "含有 GBK 以外的字符“" + text::firstNonGbkCharacter(v.string) + "”";
    out = std::move(*g);
    return std::nullopt;
}

Apply flag(bool &target) {
    return [&target](const Json &v) -> std::optional<std::string> {
        if (v.type != Json::Type::Bool)
            return "应为 true 或 false";
        target = v.boolean;
        return std::nullopt;
    };
}

Apply textOf(std::string &target) {
    return [&target](const Json &v) { return gbkOf(v, target); };
}

Apply elementBoxes(lists::ElementFilter &target) {
    return [&target](const Json &v) -> std::optional<std::string> {
        std::string g;
        if (auto why = gbkOf(v, g))
            return why;
        std::array<bool, 5> boxes{};
        for (size_t i = 0; i < g.size(); i += 2) {
            const auto &names = lists::elementNames();
            const auto at = std::find(names.begin(), names.end(), g.substr(i, 2));
            if (at == names.end())
                return std::string("只能包含 金木水火土");
            boxes[static_cast<size_t>(at - names.begin())] = true;
        }
        target.boxes = boxes;
        return std::nullopt;
    };
}

Apply strokeRange(lists::StrokeRange &target) {
    return [&target](const Json &v) -> std::optional<std::string> {
        if (v.type != Json::Type::Array || v.items.size() != 2)
            return "应为两个数字文字的数组，如 [\"5\",\"10\"]";
        int bounds[2];
        for (int k = 0; k < 2; ++k) {
            const Json &item = v.items[static_cast<size_t>(k)];
            char *end = nullptr;
            const long n = item.type == Json::Type::String ? std::strtol(item.string.c_str(), &end, 10) : 0;
            if (item.type != Json::Type::String || item.string.empty() || *end || n < 0 || n > 1000)
                return "应为两个数字文字的数组，如 [\"5\",\"10\"]";
            bounds[k] = static_cast<int>(n);
        }
        target.from = bounds[0];
        target.to = bounds[1];
        return std::nullopt;
    };
}

/// Reads the settings file into the appliers; prints a one-line refusal naming the key and gives false.
bool readSettings(Context &ctx, const std::string &file, const std::map<std::string, Apply> &keys) {
    const auto bytes = app::readFileBytes(file);
    if (!bytes) {
        std::fprintf(ctx.err, "无法读取设置文件: %s\n", file.c_str());
        return false;
    }
    std::string error;
    const auto json = JsonParser(*bytes).parse(error);
    if (!json || json->type != Json::Type::Object) {
        std::fprintf(ctx.err, "设置文件不是 JSON 对象: %s%s%s\n", file.c_str(), error.empty() ? "" : ": ",
                     error.c_str());
        return false;
    }
    for (const auto &[key, value] : json->members) {
        const auto it = keys.find(key);
        if (it == keys.end()) {
            std::fprintf(ctx.err, "未知的设置项: %s\n", key.c_str());
            return false;
        }
        if (const auto why = it->second(value)) {
            std::fprintf(ctx.err, "设置项 %s 不对: %s\n", key.c_str(), why->c_str());
            return false;
        }
    }
    return true;
}

void addElementKeys(std::map<std::string, Apply> &keys, lists::ElementFilters &f) {
    keys["second_element_on"] = flag(f.second.on);
    keys["second_elements"] = elementBoxes(f.second);
    keys["third_element_on"] = flag(f.third.on);
    keys["third_elements"] = elementBoxes(f.third);
    keys["all_must_on"] = flag(f.allMust.on);
    keys["all_must_elements"] = elementBoxes(f.allMust);
    keys["all_not_on"] = flag(f.allNot.on);
    keys["all_not_elements"] = elementBoxes(f.allNot);
}

std::map<std::string, Apply> superKeys(SuperFilterSettings &s) {
    std::map<std::string, Apply> keys;
    addElementKeys(keys, s.elements);
    keys["floor"] = textOf(s.floor);
    keys["mode_restrict"] = flag(s.modeRestrict);
    keys["mode_name"] = textOf(s.modeName);
    keys["stroke_kind"] = [&s](const Json &v) -> std::optional<std::string> {
        using Kind = SuperFilterSettings::StrokeKind;
        if (v.type == Json::Type::Null)
            s.strokeKind = Kind::None;
        else if (v.type == Json::Type::String && v.string == "简体")
            s.strokeKind = Kind::Simplified;
        else if (v.type == Json::Type::String && v.string == "康熙")
            s.strokeKind = Kind::Kangxi;
        else
            return "应为 \"简体\"、\"康熙\" 或 null";
        return std::nullopt;
    };
    keys["second_stroke_on"] = flag(s.secondStrokes.on);
    keys["second_stroke_range"] = strokeRange(s.secondStrokes);
    keys["third_stroke_on"] = flag(s.thirdStrokes.on);
    keys["third_stroke_range"] = strokeRange(s.thirdStrokes);
    keys["total_stroke_on"] = flag(s.totalStrokes.on);
    keys["total_stroke_range"] = strokeRange(s.totalStrokes);
    keys["second_pinyin_on"] = flag(s.secondPinyin.on);
    keys["second_pinyin_text"] = textOf(s.secondPinyin.text);
    keys["third_pinyin_on"] = flag(s.thirdPinyin.on);
    keys["third_pinyin_text"] = textOf(s.thirdPinyin.text);
    keys["all_pinyin_on"] = flag(s.allPinyin.on);
    keys["all_pinyin_text"] = textOf(s.allPinyin.text);
    keys["must_contain_text"] = textOf(s.mustContain);
    keys["generation_choice"] = [&s](const Json &v) -> std::optional<std::string> {
        using Choice = SuperFilterSettings::Generation;
        if (v.type == Json::Type::Null)
            s.generation = Choice::None;
        else if (v.type == Json::Type::String && v.string == "second")
            s.generation = Choice::Second;
        else if (v.type == Json::Type::String && v.string == "third")
            s.generation = Choice::Third;
        else
            return "应为 null、\"second\" 或 \"third\"";
        return std::nullopt;
    };
    keys["generation_second_text"] = textOf(s.generationSecond);
    keys["generation_third_text"] = textOf(s.generationThird);
    keys["tone_patterns"] = [&s](const Json &v) -> std::optional<std::string> {
        const char *why = "应为平仄格式的数组，如 [\"仄平平\"]";
        if (v.type != Json::Type::Array)
            return why;
        s.quality.tonePatterns.clear();
        for (const Json &item : v.items) {
            std::string g;
            if (gbkOf(item, g) || !quality::isTonePattern(g))
                return why;
            s.quality.tonePatterns.push_back(g);
        }
        return std::nullopt;
    };
    keys["no_bad_homophones"] = flag(s.quality.noBadHomophones);
    keys["common_chars_only"] = flag(s.quality.commonCharsOnly);
    return keys;
}

std::map<std::string, Apply> auspiciousKeys(AuspiciousSettings &s) {
    std::map<std::string, Apply> keys;
    addElementKeys(keys, s.elements);
    keys["renge_box"] = textOf(s.renge);
    keys["dige_box"] = textOf(s.dige);
    keys["waige_box"] = textOf(s.waige);
    keys["zongge_box"] = textOf(s.zongge);
    keys["sancai_box"] = textOf(s.sancai);
    return keys;
}

/// The output of a pass, one row at a time as the pass hands them over (numbered from 1).
class RowPrinter {
public:
    RowPrinter(FILE *out, bool json) : file_(out), json_(json) {
        if (json_)
            out_ = "{\"rows\": [";
    }
    void add(const generation::NameCandidate &r) {
        ++count_;
        // Written in pieces: one buffer for a hundred thousand rows would be copied again and again.
        if (out_.size() > 1 << 16) {
            std::fwrite(out_.data(), 1, out_.size(), file_);
            out_.clear();
        }
        if (!json_) {
            out_ += std::to_string(count_);
            for (const std::string *cell :
                 {&r.fullName, &r.pinyin, &r.elements, &r.strokes, &r.kangxiStrokes, &r.grids}) {
                out_ += '\t';
                out_ += utf8(*cell);
            }
            out_ += '\t';
            out_ += std::to_string(r.score);
            out_ += '\n';
            return;
        }
        out_ += count_ > 1 ? ",\n  " : "\n  ";
        out_ += "{\"序号\": " + std::to_string(count_) + ", \"名字\": " + jsonString(r.fullName) +
                ", \"汉字拼音\": " + jsonString(r.pinyin) + ", \"汉字五行\": " + jsonString(r.elements) +
                ", \"汉字笔画\": " + jsonString(r.strokes) + ", \"康熙笔画\": " + jsonString(r.kangxiStrokes) +
                ", \"五格\": " + jsonString(r.grids) + ", \"评分\": " + std::to_string(r.score) + "}";
    }
    /// Writes everything; the counter closes the JSON object when given.
    void finish(const std::optional<std::string> &counter) {
        if (json_) {
            out_ += count_ ? "\n]" : "]";
            if (counter)
                out_ += ", \"counter\": \"" + *counter + "\"";
            out_ += "}\n";
        }
        std::fwrite(out_.data(), 1, out_.size(), file_);
    }

private:
    FILE *file_;
    bool json_;
    size_t count_ = 0;
    std::string out_;
};

int cmdFilter(const Args &args, Context &ctx) {
    const char *usage =
        "用法: divuza-cli filter super|auspicious --surname 姓 [--settings 设置.json] [--db 路径] [--json]\n";
    if (hasFlag(args, "--help")) {
        std::fprintf(ctx.out, "%s", usage);
        return 0;
    }
    const auto kind = positionalArgument(args, {"--surname", "--settings", "--db"});
    const std::string surnameText = optionValue(args, "--surname");
    if (!kind || (*kind != "super" && *kind != "auspicious") || surnameText.empty()) {
        std::fprintf(ctx.err, "%s", usage);
        return 2;
    }
    for (const auto &a : args)
        if (const std::string option = a.substr(0, a.find('=')); option.rfind("--", 0) == 0 && option != "--surname" &&
                                                                 option != "--settings" && option != "--db" &&
                                                                 option != "--json") {
            std::fprintf(ctx.err, "未知的选项: %s\n", a.c_str());
            return 2;
        }
    const auto surname = nameArgument(ctx, surnameText);
    if (!surname)
        return 2;
    const std::string settingsFile = optionValue(args, "--settings");
    const bool super = *kind == "super";
    SuperFilterSettings superSettings;
    AuspiciousSettings auspiciousSettings;
    if (!settingsFile.empty() &&
        !readSettings(ctx, settingsFile, super ? superKeys(superSettings) : auspiciousKeys(auspiciousSettings)))
        return 2;
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    RowPrinter printer(ctx.out, hasFlag(args, "--json"));
    const auto print = [&printer](const generation::NameCandidate &row, int) { printer.add(row); };
    const auto outcome = super ? lists::runSuperFilter(*db, *surname, superSettings, nullptr, print)
                               : lists::runAuspiciousFilter(*db, *surname, auspiciousSettings, nullptr, print);
    if (outcome.refusal) {
        // A floor that is no number lists nothing, as the window does.
        std::fprintf(ctx.err, "%s\n", utf8(*outcome.refusal).c_str());
    }
    printer.finish(super ? std::nullopt : std::optional(lists::counterText(outcome.examined)));
    return 0;
}

const bool registered = [] {
    registerCommand({"filter",
                     "filter super|auspicious --surname 姓 [--settings 设置.json] [--db 路径] [--json]   "
                     "超级筛选或超吉筛选已生成的名字",
                     cmdFilter, "--surname= --settings= --db= --json --help"});
    return true;
}();

} // namespace
} // namespace divuza::cli
