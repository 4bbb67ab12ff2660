#pragma once
// The card of one name to share: a 1080 x 1440 picture, readable on a phone, with the name in
// large characters, its reading, meaning, verse, score and elements. Qt GUI only, no core, so that
// the command line can load it on demand.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace divuza::card {

inline constexpr int kCardWidth = 1080;
inline constexpr int kCardHeight = 1440;

struct NameCardContent {
    QString fullName;
    QString pinyin;   ///< with tone marks
    QString meaning;  ///< the name's 寓意 line
    QString verse;    ///< the verse line (empty when none)
    QString source;   ///< 作者《诗名》
    QString score;    ///< e.g. "96分"
    QString elements; ///< e.g. "土-水-金"
    QString note;     ///< a short line under the score (性别倾向, 热门)
};

struct NameCardLook {
    QColor paper{0xFD, 0xFB, 0xF2};
    QColor ink{0x33, 0x2B, 0x1E};
    QColor accent{0xA0, 0x3A, 0x2A};
};

/// Where the name's characters are drawn.
QRect nameCardNameBox();

/// Draws the card.
QImage drawNameCard(const NameCardContent &content, const NameCardLook &look = {});

/// The card as the bytes of a PNG file (written whole by the caller); empty when it could not be encoded.
QByteArray nameCardPng(const NameCardContent &content, const NameCardLook &look = {});

} // namespace divuza::card
