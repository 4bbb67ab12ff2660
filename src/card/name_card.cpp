/*
 * Lays out a share card on a fixed kCardWidth by kCardHeight canvas and encodes it as PNG.
 * drawNameCard paints from the top down: a double frame, the name shrunk until it fits
 * nameCardNameBox, then pinyin, a rule and the optional meaning and verse sections. Each section
 * moves a running y down by the height drawWrapped reports. Score, elements and note sit at fixed
 * offsets from the bottom edge. nameCardPng wraps drawNameCard and gives an empty array on any
 * failure.
 */
#include "card/name_card.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace divuza::card {
namespace {

// Inset of every text column on both sides: on the 1080 wide card the column is 1080 - 2 * 90 =
// 900 pixels.
constexpr int kMargin = 90;

// The style hint lets Qt's font matching choose another serif or sans face when the named family
// is not installed.
QFont cardFont(int pixels, bool bold = false, bool serif = true) {
    QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Draws wrapped text from the top of `box` and returns the height used.
int drawWrapped(QPainter &p, const QRect &box, const QString &text, const QFont &font, const QColor &colour,
                int flags = Qt::AlignLeft) {
    if (text.isEmpty())
        return 0;
    p.setFont(font);
    p.setPen(colour);
    // Measured with the same flags the drawing uses, so the returned height is that of the wrapped
    // lines, and callers can add it to their running y.
    const QRect used = p.boundingRect(box, flags | Qt::TextWordWrap, text);
    p.drawText(box, flags | Qt::TextWordWrap, text);
    return used.height();
}

} // namespace

QRect nameCardNameBox() {
    return {kMargin, 170, kCardWidth - 2 * kMargin, 300};
}

QImage drawNameCard(const NameCardContent &c, const NameCardLook &look) {
    QImage image(kCardWidth, kCardHeight, QImage::Format_RGB32);
    image.fill(look.paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A double frame in the accent colour.
    QPen frame(look.accent, 6);
    p.setPen(frame);
    p.drawRect(QRect(40, 40, kCardWidth - 80, kCardHeight - 80));
    p.setPen(QPen(look.accent, 2));
    p.drawRect(QRect(56, 56, kCardWidth - 112, kCardHeight - 112));

    // The name, as large as fits its box.
    const QRect nameBox = nameCardNameBox();
    // Starts at 240 px and steps down by 10 while the name is wider than the 900 px box, stopping
    // at 60 whether or not it fits. For example, a name 1000 px wide at 240 is roughly 875 px at
    // 210, and the loop stops there.
    int size = 240;
    QFont nameFont = cardFont(size, true);
    while (size > 60 && QFontMetrics(nameFont).horizontalAdvance(c.fullName) > nameBox.width()) {
        size -= 10;
        nameFont = cardFont(size, true);
    }
    p.setFont(nameFont);
    p.setPen(look.ink);
    p.drawText(nameBox, Qt::AlignCenter, c.fullName);

    int y = nameBox.bottom() + 10;
    const int width = kCardWidth - 2 * kMargin;
    y += drawWrapped(p, QRect(kMargin, y, width, 80), c.pinyin, cardFont(48, false, false), look.accent,
                     Qt::AlignHCenter);
    // A 40 px gap, a 320 px rule centred on the card, then a 50 px gap, so the next section starts
    // 90 px below the pinyin.
    y += 40;
    p.setPen(QPen(look.accent, 2));
    p.drawLine(kCardWidth / 2 - 160, y, kCardWidth / 2 + 160, y);
    y += 50;

    // An empty section is skipped together with its heading, so the sections after it move up.
    if (!c.meaning.isEmpty()) {
        y += drawWrapped(p, QRect(kMargin, y, width, 60), QStringLiteral("寓意"), cardFont(40, true), look.accent);
        y += 16;
        y += drawWrapped(p, QRect(kMargin, y, width, 420), c.meaning, cardFont(42), look.ink);
        y += 44;
    }
    if (!c.verse.isEmpty()) {
        y += drawWrapped(p, QRect(kMargin, y, width, 60), QStringLiteral("出处"), cardFont(40, true), look.accent);
        y += 16;
        y += drawWrapped(p, QRect(kMargin, y, width, 140), QStringLiteral("“%1”").arg(c.verse), cardFont(46), look.ink);
        y += 10;
        y += drawWrapped(p, QRect(kMargin, y, width, 60), QStringLiteral("—— %1").arg(c.source), cardFont(36), look.ink,
                         Qt::AlignRight);
        y += 30;
    }

    // Score and elements along the bottom.
    const QRect bottom(kMargin, kCardHeight - 300, width, 200);
    p.setPen(QPen(look.accent, 2));
    p.drawLine(bottom.left(), bottom.top(), bottom.right(), bottom.top());
    const QRect left(bottom.left(), bottom.top() + 30, width / 2, 120),
        right(bottom.center().x(), bottom.top() + 30, width / 2, 120);
    // These lines and the note sit at fixed offsets from kCardHeight and do not use y.
    drawWrapped(p, left, QStringLiteral("五格评分\n") + c.score, cardFont(44, true), look.ink, Qt::AlignHCenter);
    drawWrapped(p, right, QStringLiteral("五行\n") + c.elements, cardFont(44, true), look.ink, Qt::AlignHCenter);
    drawWrapped(p, QRect(kMargin, kCardHeight - 130, width, 50), c.note, cardFont(32, false, false), look.accent,
                Qt::AlignHCenter);
    return image;
}

QByteArray nameCardPng(const NameCardContent &content, const NameCardLook &look) {
    QByteArray png;
    QBuffer buffer(&png);
    // An empty result means either the buffer could not open or the PNG encoder failed; the caller
    // treats empty as failure.
    if (!buffer.open(QIODevice::WriteOnly) || !drawNameCard(content, look).save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace divuza::card
