#pragma once
// Qt's own texts (dialog buttons, file, print and preview dialogs) in Chinese.
class QCoreApplication;

namespace divuza::ui {

/// Loads Qt's zh_CN translations into the application. False when they are not installed
/// (Debian package qt6-translations-l10n); the dialogs then stay in English.
bool installQtTranslations(QCoreApplication &app);

} // namespace divuza::ui
