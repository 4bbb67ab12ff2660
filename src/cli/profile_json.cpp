#include "cli/profile_json.h"

namespace divuza::cli {

std::string meaningsJson(const std::vector<profile::CharacterMeaning> &meanings) {
    std::string s;
    for (const auto &m : meanings)
        s += std::string(s.empty() ? "" : ", ") + "{\"char\": " + jsonString(m.character) +
             ", \"字义\": " + jsonString(m.sense) + ", \"寓意\": " + jsonString(m.meaning) + "}";
    return "[" + s + "]";
}

std::string popularityJson(const std::optional<profile::Popularity> &p) {
    if (!p)
        return "null";
    return "{\"year\": " + std::to_string(p->year) + ", \"sex\": " + jsonString(p->sex) +
           ", \"rank\": " + std::to_string(p->rank) + "}";
}

std::string sourceJson(const std::optional<profile::VerseSource> &s) {
    if (!s)
        return "null";
    return "{\"诗人\": " + jsonString(s->poet) + ", \"诗名\": " + jsonString(s->title) +
           ", \"诗句\": " + jsonString(s->line) + "}";
}

std::string pairingJson(const quality::Pairing &p) {
    return std::string("{\"通顺\": ") + (p.smooth ? "true" : "false") + ", \"说明\": " + jsonString(p.reason) + "}";
}

std::string profileJsonFields(const profile::NameProfile &p) {
    std::string avoid;
    for (const auto &h : p.avoidance)
        avoid += std::string(avoid.empty() ? "" : ", ") + "{\"长辈\": " + jsonString(h.elder) +
                 ", \"字\": " + jsonString(h.character) + ", \"长辈用字\": " + jsonString(h.elderCharacter) +
                 ", \"同音\": " + (h.homophone ? "true" : "false") + "}";
    return "\"寓意\": " + meaningsJson(p.meanings) + ", \"名字寓意\": " + jsonString(p.meaningLine) +
           ", \"性别倾向\": " + jsonString(profile::sexLeanName(p.lean)) + ", \"热门\": " + popularityJson(p.popular) +
           ", \"避讳\": [" + avoid + "], \"出处\": " + sourceJson(p.source) + ", \"搭配\": " + pairingJson(p.pairing);
}

std::string profileTextLines(const profile::NameProfile &p) {
    std::string avoid;
    for (const auto &h : p.avoidance)
        avoid += (avoid.empty() ? "" : "；") + utf8(profile::avoidanceText(h));
    return "搭配\t" + utf8(quality::pairingText(p.pairing)) + "\n寓意\t" + (p.meaningLine.empty() ? std::string("无") : utf8(p.meaningLine)) + "\n性别倾向\t" +
           utf8(profile::sexLeanName(p.lean)) + "\n热门\t" +
           (p.popular ? utf8(profile::popularityText(*p.popular)) : std::string("无")) + "\n避讳\t" +
           (avoid.empty() ? std::string("无") : avoid) + "\n出处\t" +
           (p.source ? utf8(profile::verseSourceText(*p.source)) : std::string("无")) + "\n";
}

std::optional<std::vector<profile::Elder>> avoidOption(const Args &args, Context &ctx,
                                                       const std::vector<std::string> &listedSurnames) {
    const std::string value = optionValue(args, "--avoid");
    if (value.empty())
        return std::vector<profile::Elder>{};
    const auto gbk = gbkArgument(ctx, value);
    if (!gbk)
        return std::nullopt;
    auto elders = profile::parseElders(*gbk, listedSurnames);
    if (elders.empty()) {
        std::fprintf(ctx.err, "--avoid 应是用逗号分开的长辈姓名，例如 张国强,李秀英\n");
        return std::nullopt;
    }
    return elders;
}

} // namespace divuza::cli
