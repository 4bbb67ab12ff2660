#pragma once
// Crossing between the core's GBK texts and Qt's strings, through the core's converter.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace divuza::ui {

/// GBK bytes from the core to a QString.
QString fromGbk(std::string_view gbk);

/// A QString to GBK; empty optional when some character has no GBK form.
std::optional<std::string> toGbk(const QString &s);

/// Like toGbk, but when the text has a character without a GBK form, tells the user which one
/// (a message box over `parent`), puts the focus on `focus` and gives nothing.
std::optional<std::string> toGbkOrWarn(const QString &s, QWidget *parent, QWidget *focus = nullptr);

/// A hint or explanation beside the controls, in grey; `wrap` for a paragraph.
QLabel *hintLabel(const QString &text, QWidget *parent, bool wrap = false);

} // namespace divuza::ui
