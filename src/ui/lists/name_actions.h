#pragma once
// The actions on a chosen name shared by every name list and window: the score report and its
// window "名字评分", copying, favourites and the window "自选名字列表", the same-name web search,
// exporting a list, and the window "查看各名字属性". One object per main window.
#include <QModelIndex>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAbstractItemView;
class QMenu;
class QPagedPaintDevice;
class QPrinter;
class QTextBrowser;
class QTextDocument;

namespace divuza::ui {

class MainWindow;
class NameListView;
class ScoreWindow;
class FavouritesWindow;
class NameAttributesWindow;
class CompareWindow;

class NameActions : public QObject {
    Q_OBJECT
public:
    explicit NameActions(MainWindow &window);
    ~NameActions() override;

    /// The one object of a main window.
    static NameActions *of(const MainWindow &window);

    MainWindow &window() const { return window_; }

    /// The current surname: the text of "编辑框姓氏" without spaces.
    QString currentSurname() const;

    /// Builds the report of a full name with the surname that splits it (the current surname when
    /// empty), writes the pages and, when `show`, opens the report window. False when the name is
    /// too short (the focus then goes to "编辑框名字评分姓").
    /// `source` ("出处" of a poetry name) heads the report window; empty hides the heading.
    bool showReport(const QString &fullName, const QString &surname = {}, bool show = true, const QString &source = {});
    /// The name and surname of the report built last (the label "完整名字" shows the name).
    QString reportName() const { return reportName_; }
    QString reportSurname() const { return reportSurname_; }
    QString reportSource() const { return reportSource_; }

    /// Adds a name to the favourites with its reading; with `confirm`, says so in a message.
    /// Messages go over `from`, the window the user acted in (the main window when null).
    bool addFavourite(const QString &fullName, bool confirm, QWidget *from = nullptr);
    FavouritesWindow *openFavourites();
    /// Refills the favourites window, when it is open, after favourites were added elsewhere.
    void favouritesChanged();
    void copyName(const QString &name, QWidget *from = nullptr);
    /// Opens the browser on the same-name search; `checkOnline` first tests the connection.
    void searchName(const QString &name, bool checkOnline);
    NameAttributesWindow *openNameAttributes();
    /// The window "名字对比", opened (and raised) with the names compared so far.
    CompareWindow *openComparison();
    /// "加入对比": adds a name to the comparison and shows the window.
    void addToComparison(const QString &fullName);
    /// "生成名片": asks where to save and writes the card of a name (PNG, 1080 x 1440) in the
    /// current look; the surname splits the name (the current surname or the listed one when empty).
    /// Returns the file written, empty when cancelled or failed (after saying so).
    QString saveCard(const QString &fullName, const QString &surname, QWidget *from);

    /// Where the selected name comes from: the main window's current page, or the window
    /// "查看各名字属性".
    enum class Source { MainWindow, Attributes };
    /// The source list by the order: "超吉筛选", "超级筛选", then the window or page of the source.
    QAbstractItemView *sourceList(Source source) const;
    /// The selected name of the source list ("" when none).
    QString selectedName(Source source) const;
    /// The selected name of a given list ("" when none or no list).
    static QString selectedNameIn(const QAbstractItemView *list);

    /// The context menu "右键菜单" for a source (its five actions act on selectedName(source)).
    QMenu *contextMenu(Source source);
    /// Gives a list the context menu, double-click = report and, on the main window, the panel "图片框1".
    void attachList(QAbstractItemView *list, Source source);

    /// Exports a list (rows as shown) after asking for a file: the comma-separated (or workbook)
    /// file and the fixed-width text file.
    void exportListCsv(QAbstractItemView *list);
    void exportListText(QAbstractItemView *list);

    /// Hooks: the surname-origin look-up run before a report from the score page (sets the
    /// program-wide text), the dictionary page of a character (HTML), and the file chooser of the
    /// exports (tests answer it without a dialog).
    std::function<void(const std::string &surnameGbk)> lookupSurnameOrigin;
    std::function<QString(const QString &character)> characterPage;
    std::function<QString(QWidget *parent, const QString &caption, const QString &filter, const QString &suffix)>
        chooseSaveFile;
    /// Opens a URL in the browser (tests record it instead).
    std::function<void(const QString &url)> openUrl;

    /// The search address of "so搜同名" for a name: the configured host ("网络"/"搜索地址" in
    /// divuza.ini) + "/s?q=" + the name, UTF-8 percent-encoded. Empty, with the reason in `why`
    /// ("未设置搜索地址"), when there is none.
    QString searchUrl(const QString &name, QString *why = nullptr) const;

    /// Prints an HTML view's page on a printer (print preview and "打印" use it).
    static void printHtml(QTextBrowser *view, QPrinter *printer);
    /// Writes an HTML view's page as a PDF file on A4, whole: drawn in memory, then written
    /// through a temporary file and renamed over `file`. False when `file` is not a regular file
    /// (a link, a device, a folder), the drawing did not finish or the file could not be written;
    /// `file` then stays as it was.
    static bool writePdf(QTextBrowser *view, const QString &file,
                         QPageLayout::Orientation orientation = QPageLayout::Portrait);
    /// The page laid out for printing on A4 (margins, tables fitted to the page width); the
    /// printer gets the page size and margins.
    static std::unique_ptr<QTextDocument> printableDocument(const QTextDocument *page, QPagedPaintDevice *printer);
    static void printPreview(QTextBrowser *view, QWidget *parent);
    static void printWithDialog(QTextBrowser *view, QWidget *parent);

    /// Places the panel "图片框1" beside a row of a main-window list, clear of the score column
    /// (hidden when the row is out of sight).
    void showPanel(QAbstractItemView *list, const QModelIndex &index);

private:
    /// The list the context menu's actions act on: the one it was opened on, else sourceList().
    QAbstractItemView *menuList(Source source) const;

    MainWindow &window_;
    QPointer<ScoreWindow> score_;
    QPointer<FavouritesWindow> favourites_;
    QPointer<NameAttributesWindow> attributes_;
    QPointer<CompareWindow> compare_;
    QPointer<QMenu> menus_[2]; // of the main window and of "查看各名字属性"
    // The list a context menu was last opened on: its actions act on that list's selection, not
    // on whichever list comes first in sourceList()'s order.
    QPointer<QAbstractItemView> menuList_;
    QString reportName_, reportSurname_, reportSource_;
};

} // namespace divuza::ui
