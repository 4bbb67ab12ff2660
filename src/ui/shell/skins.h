#pragma once
// The looks of the program: the default and twelve more, each a style sheet over every window.
// The choice lasts until the program ends.
#include <QString>
#include <QWidget>

namespace divuza::ui {

/// Looks in all: index 0 is the default, 1 to 12 the choices of "更换皮肤".
constexpr int kSkinCount = 13;

/// The name and style sheet of a look ("" for an index out of range).
QString skinName(int index);
QString skinStyleSheet(int index);
/// Accent and window colours of a look (the swatch on its button).
QColor skinAccent(int index);
QColor skinBackground(int index);

/// Puts a look on every open and later window. Out-of-range indexes change nothing.
void applySkin(int index);
/// The look on now (0 before any choice).
int currentSkin();

/// The window "更换皮肤": twelve buttons "1" … "12" in four rows of three.
class SkinWindow : public QWidget {
    Q_OBJECT
public:
    explicit SkinWindow(QWidget *parent = nullptr);
};

} // namespace divuza::ui
