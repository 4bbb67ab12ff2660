#pragma once
// Pet names (小名) in three two-character patterns, rated by the strokes of surname plus pet name
// through the 81 numbers.
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::tools {

enum class NicknamePattern { Double, XiaoPrefix, ErSuffix }; // 贝贝, 小宇, 花 儿

/// One result row; the texts are GBK, as the seven columns show them.
struct NicknameRow {
    int number = 0;       ///< 序号, from 1 in drawn order
    std::string nickname; ///< 小名
    std::string reading;  ///< 读音, without trailing spaces
    std::string elements; ///< 五行
    std::string strokes;  ///< 康熙笔画, as a+b=s
    std::string verse;    ///< 评价
    std::string luck;     ///< 吉凶
};

/// The verdict text of an 81-number (NumberVerseTable); empty outside 1..81.
std::string numberVerse(int number);

/// Kangxi strokes of a surname: the sum over its characters, so 欧阳 counts 欧 and 阳.
int surnameKangxiStrokes(std::string_view surname);

/// A random GB2312 character (both bytes uniform in 0xB0..0xDA), drawn again while unsuitable.
std::string drawNicknameCharacter(std::mt19937 &rng);
/// A character of the pet-name characters (sounds, sweets, small animals, nature, virtues …), or
/// with `anyCharacter` one of GB2312 as above; drawn again while the pet name of the pattern reads
/// exactly as a bad word (小苟 = 小狗).
std::string drawNicknameCharacter(std::mt19937 &rng, NicknamePattern pattern, bool anyCharacter = false);

/// The pet-name characters (GBK, two bytes a character).
std::string_view nicknameCharacters();

/// The row of pattern with the character x, rated with the surname's strokes.
NicknameRow nicknameRow(NicknamePattern pattern, std::string_view x, std::string_view surname, int number);

/// The row of a typed pet name (序号 1), rated by its byte length: one to three characters give
/// elements, strokes, verse and luck; any other length only the reading.
NicknameRow evaluateNickname(std::string_view text, std::string_view surname);

/// Orders rows by luck rank: 大吉, 吉, 半吉, 凶, 大凶, then none; rows of one rank keep their order.
void sortNicknamesByLuck(std::vector<NicknameRow> &rows);

/// Where a row goes in that order (0 大吉 ... 5 none).
int nicknameLuckRank(const NicknameRow &row);

/// The row's copy text: 小名, 读音, 评价 and 吉凶 joined by two spaces.
std::string nicknameCopyText(const NicknameRow &row);

/// Rows made in one run, as many as a generation makes.
constexpr int kNicknameRows = 300;

} // namespace divuza::tools
