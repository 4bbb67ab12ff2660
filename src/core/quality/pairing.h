#pragma once
// Whether the characters of a given name belong together: each name character's role (the place
// it takes, what it is about, whether it is a thing, an image, a quality or an aspiration, how
// freely it pairs), rules over those roles, and reviewed lists of pairs that real names use and
// of pairs that read badly. All texts are GBK.
#include <string>
#include <string_view>

namespace divuza::quality {

/// The judgement of one given name: 通顺 (`smooth`) or 生硬, with a short reason in Chinese.
struct Pairing {
    bool smooth = true;
    std::string reason; ///< GBK
};

/// Whose name a run makes: a listed name that is the other sex's name does not pair for it.
enum class PairingSex { Any, Male, Female };

/// Judges a given name of one to three characters (GBK, spaces ignored). A single character is
/// judged on whether it stands alone as a name; three characters on each neighbouring pair.
/// Anything else (empty, non-Chinese) is judged smooth with no reason.
Pairing judgePairing(std::string_view givenName, PairingSex sex = PairingSex::Any);

/// The verdict of judgePairing without forming the reason (the filter of every run).
bool pairsWell(std::string_view givenName, PairingSex sex = PairingSex::Any);

/// "通顺" or "生硬" (GBK).
std::string_view pairingName(bool smooth);

/// The text shown for a judgement: "通顺：…" or "生硬：…" (GBK).
std::string pairingText(const Pairing &pairing);

} // namespace divuza::quality
