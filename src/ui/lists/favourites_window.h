#pragma once
// The favourites window "自选名字列表": the favourites of the current surname on the left, the
// saved report of the chosen one on the right, with deleting, "重设姓氏" and printing.
#include <QStringList>
#include <QWidget>

#include <filesystem>

class QListWidget;
class QMenu;
class QTextBrowser;

namespace divuza::ui {

class NameActions;
class CompareWindow;

class FavouritesWindow : public QWidget {
    Q_OBJECT
public:
    FavouritesWindow(NameActions &actions, const std::filesystem::path &dataFolder, QWidget *parent = nullptr);

    /// Refills the list for the current surname and shows the first entry's page.
    void refill();
    /// Deletes the selected entry (rows and page).
    void deleteSelected();
    /// Asks, then deletes every favourite of the current surname (their pages stay).
    void deleteSurname();
    /// "重设姓氏": asks for a surname, makes it the current one, refills.
    void resetSurname();
    /// The context menu "自选右键" as it would open for the selected entry.
    QMenu *prepareMenu();

    QListWidget *list() const { return list_; }
    /// The names of the selected entries.
    QStringList chosenNames() const;
    /// "名字对比": the chosen names (two or more), else the first six, in the window "名字对比".
    CompareWindow *compareChosen();
    QTextBrowser *view() const { return view_; }

private:
    void showEntry(const QString &entry);
    void showBlank();

    NameActions &actions_;
    std::filesystem::path folder_;
    QListWidget *list_;
    QTextBrowser *view_;
    QMenu *menu_;
    QAction *deleteOne_;
};

} // namespace divuza::ui
