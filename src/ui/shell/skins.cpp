#include "ui/shell/skins.h"

#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace divuza::ui {
namespace {

struct Look {
    const char *name;
    const char *window; // pages and dialogs
    const char *base;   // edit boxes and lists
    const char *accent; // toolbar, selection, focus; white text stays readable on it
    const char *text;
};

// Light pages everywhere, so texts coloured by the pages themselves stay readable in every look.
const Look kLooks[kSkinCount] = {
    {"宣纸", "#f5f2ea", "#fffdf8", "#8b4a1c", "#2b2620"}, {"青瓷", "#edf4f0", "#fbfefc", "#2d6e60", "#1f2b27"},
    {"海蓝", "#ecf1f8", "#fbfcff", "#1d5a96", "#1c2430"}, {"胭脂", "#f8eef0", "#fffbfc", "#9c2c4a", "#2e1f23"},
    {"墨竹", "#efefed", "#ffffff", "#33393f", "#1e1e1e"}, {"紫藤", "#f2eff8", "#fdfcff", "#5f4491", "#241f2e"},
    {"琥珀", "#faf3e4", "#fffdf7", "#9a5800", "#2d2416"}, {"松绿", "#edf2e9", "#fcfef9", "#3a6632", "#1f291c"},
    {"天青", "#e9f5fa", "#fbfeff", "#136f8f", "#17262d"}, {"石墨", "#e8e9eb", "#fafafa", "#465160", "#1d2126"},
    {"珊瑚", "#fcefea", "#fffbf9", "#b0452c", "#2f201b"}, {"靛蓝", "#ebecf6", "#fcfcff", "#2c3783", "#1c1e2e"},
    {"夜金", "#f3f1ec", "#fffefb", "#2a2d34", "#23211d"},
};

QString hex(const QColor &c) {
    return c.name(QColor::HexRgb);
}

/// `a` with a share `t` of `b` mixed in.
QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

int current = 0;

} // namespace

QString skinName(int index) {
    return index >= 0 && index < kSkinCount ? QString::fromUtf8(kLooks[index].name) : QString();
}

QColor skinAccent(int index) {
    return index >= 0 && index < kSkinCount ? QColor(QString::fromLatin1(kLooks[index].accent)) : QColor();
}

QColor skinBackground(int index) {
    return index >= 0 && index < kSkinCount ? QColor(QString::fromLatin1(kLooks[index].window)) : QColor();
}

QString skinStyleSheet(int index) {
    if (index < 0 || index >= kSkinCount)
        return {};
    const Look &l = kLooks[index];
    const QColor window(QString::fromLatin1(l.window)), base(QString::fromLatin1(l.base)),
        accent(QString::fromLatin1(l.accent)), text(QString::fromLatin1(l.text));
    // The last look keeps a dark frame (toolbar, tabs, headers) with a gold highlight.
    const bool darkFrame = index == kSkinCount - 1;
    const QColor highlight = darkFrame ? QColor(QStringLiteral("#c8962e")) : accent;
    QString s = QStringLiteral(R"(
QWidget { background-color: @window; color: @text; selection-background-color: @selbg; selection-color: @seltext; }
QLineEdit, QTextEdit, QPlainTextEdit, QTextBrowser, QAbstractItemView, QComboBox, QAbstractSpinBox {
    background-color: @base; border: 1px solid @border; border-radius: 3px; }
QLineEdit, QComboBox, QAbstractSpinBox { padding: 2px 4px; }
QAbstractItemView { alternate-background-color: @alt; }
QAbstractItemView::item:hover { background-color: @hover; color: @text; }
QAbstractItemView::item:selected { background-color: @selbg; color: @seltext; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QTextBrowser:focus, QAbstractItemView:focus,
QComboBox:focus, QAbstractSpinBox:focus { border: 1px solid @highlight; }
QComboBox QAbstractItemView { border: 1px solid @highlight; }
QAbstractSpinBox { padding-right: 18px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 16px;
    background-color: @button; border-left: 1px solid @border; }
QAbstractSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 3px; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 3px; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background-color: @hover; }
QAbstractSpinBox::up-arrow { image: url(:/qt-project.org/styles/commonstyle/images/up-16.png); width: 10px; height: 10px; }
QAbstractSpinBox::down-arrow { image: url(:/qt-project.org/styles/commonstyle/images/down-16.png); width: 10px; height: 10px; }
QPushButton { background-color: @button; border: 1px solid @border; border-radius: 4px; padding: 4px 12px; }
QPushButton:hover { background-color: @hover; border-color: @highlight; }
QPushButton:focus { border: 1px solid @highlight; background-color: @focusbg; }
QPushButton:pressed, QPushButton:checked { background-color: @accent; color: #ffffff; }
QPushButton:disabled { background-color: @disabledbg; color: @disabled; border-color: @disabledborder; }
QLineEdit:disabled, QComboBox:disabled, QAbstractSpinBox:disabled, QLabel:disabled,
QCheckBox:disabled, QRadioButton:disabled { color: @disabled; }
QLineEdit:read-only { background-color: @readonly; }
QToolBar { background-color: @frame; border: none; padding: 3px; spacing: 4px; }
QToolBar QToolButton { background-color: transparent; color: @frametext; border: 1px solid transparent; border-radius: 4px; padding: 3px 6px; }
QToolBar QToolButton:hover { background-color: @framehover; border-color: @framehover; }
QToolBar QToolButton:pressed { background-color: @highlight; }
QToolBar QToolButton:focus { border: 1px solid @frametext; }
QTabWidget::pane { border: 1px solid @border; background-color: @window; top: -1px; }
QTabBar::tab { background-color: @tab; color: @tabtext; border: 1px solid @border; border-bottom: none;
    border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 5px 9px; margin-right: 1px; }
QTabBar::tab:hover { background-color: @tabhover; }
QTabBar::tab:selected { background-color: @window; color: @text; border-top: 3px solid @highlight; font-weight: bold; }
QTabBar::tab:focus { text-decoration: underline; }
QHeaderView::section { background-color: @header; color: @headertext; border: none; border-right: 1px solid @border;
    border-bottom: 1px solid @border; padding: 4px 6px; }
QGroupBox { border: 1px solid @border; border-radius: 5px; margin-top: 1.1em; padding-top: 0.4em; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: @title; font-weight: bold; }
QStatusBar { background-color: @tab; color: @text; }
QStatusBar QLabel { background-color: transparent; }
QProgressBar { background-color: @base; border: 1px solid @border; border-radius: 3px; text-align: center; }
QProgressBar::chunk { background-color: @highlight; border-radius: 2px; }
QCheckBox, QRadioButton, QLabel { background-color: transparent; }
QCheckBox::indicator, QRadioButton::indicator, QGroupBox::indicator { width: 13px; height: 13px;
    border: 1px solid @indicatorborder; background-color: @base; }
QCheckBox::indicator, QGroupBox::indicator { border-radius: 2px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: @highlight; background-color: @hover; }
QCheckBox:focus, QRadioButton:focus { color: @title; }
QCheckBox::indicator:checked, QGroupBox::indicator:checked { background-color: @accent; border-color: @accent;
    image: url(:/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png); }
QRadioButton::indicator:checked { border-color: @accent;
    background-color: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 @accent, stop:0.5 @accent, stop:0.6 @base, stop:1 @base); }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { background-color: @disabledbg; border-color: @disabledborder; }
QMenu { background-color: @base; border: 1px solid @border; padding: 3px; }
QMenu::item { padding: 4px 20px; }
QMenu::item:selected { background-color: @selbg; color: @seltext; }
QToolTip { background-color: @base; color: @text; border: 1px solid @highlight; padding: 3px; }
)");
    const QColor border = mix(accent, window, 0.62);
    const QColor frame = darkFrame ? accent : accent;
    const QString pairs[][2] = {
        {QStringLiteral("@window"), hex(window)},
        {QStringLiteral("@base"), hex(base)},
        {QStringLiteral("@accent"), hex(accent)},
        {QStringLiteral("@highlight"), hex(highlight)},
        {QStringLiteral("@text"), hex(text)},
        {QStringLiteral("@border"), hex(border)},
        {QStringLiteral("@alt"), hex(mix(base, accent, 0.045))},
        {QStringLiteral("@hover"), hex(mix(base, highlight, 0.16))},
        {QStringLiteral("@button"), hex(mix(base, window, 0.5))},
        {QStringLiteral("@focusbg"), hex(mix(base, highlight, 0.08))},
        {QStringLiteral("@selbg"), darkFrame ? QStringLiteral("#ecd28e") : hex(accent)},
        {QStringLiteral("@seltext"), darkFrame ? hex(text) : QStringLiteral("#ffffff")},
        {QStringLiteral("@indicatorborder"), hex(mix(text, window, 0.45))},
        {QStringLiteral("@disabledbg"), hex(mix(window, text, 0.05))},
        {QStringLiteral("@disabledborder"), hex(mix(window, text, 0.18))},
        {QStringLiteral("@disabled"), hex(mix(text, window, 0.58))},
        {QStringLiteral("@readonly"), hex(mix(base, window, 0.7))},
        {QStringLiteral("@frametext"), QStringLiteral("#ffffff")},
        {QStringLiteral("@framehover"), hex(mix(frame, QColor(Qt::white), 0.22))},
        {QStringLiteral("@frame"), hex(frame)},
        {QStringLiteral("@tabtext"), hex(text)},
        {QStringLiteral("@tabhover"), hex(mix(window, highlight, 0.2))},
        {QStringLiteral("@tab"), hex(mix(window, accent, 0.1))},
        {QStringLiteral("@headertext"), darkFrame ? QStringLiteral("#ffffff") : hex(text)},
        {QStringLiteral("@header"),
         darkFrame ? hex(mix(accent, QColor(Qt::white), 0.12)) : hex(mix(base, accent, 0.14))},
        {QStringLiteral("@title"), darkFrame ? hex(accent) : hex(mix(accent, text, 0.2))},
    };
    for (const auto &[key, value] : pairs)
        s.replace(key, value);
    return s;
}

void applySkin(int index) {
    if (index < 0 || index >= kSkinCount)
        return;
    current = index;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(skinStyleSheet(index));
}

int currentSkin() {
    return current;
}

SkinWindow::SkinWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("更换皮肤"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *hint =
        new QLabel(QStringLiteral("点击编号换上一种皮肤，所有窗口随之改变（不保存，下次启动恢复默认）。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *grid = new QGridLayout();
    grid->setSpacing(8);
    for (int i = 1; i < kSkinCount; ++i) {
        auto *b = new QPushButton(QString::number(i), this);
        b->setObjectName(QString::number(i));
        b->setToolTip(skinName(i));
        // A swatch of the look: its frame colour over its page colour.
        QPixmap swatch(28, 18);
        swatch.fill(skinBackground(i));
        QPainter p(&swatch);
        p.fillRect(0, 0, 28, 8, skinAccent(i));
        p.setPen(skinAccent(i).darker(130));
        p.drawRect(0, 0, 27, 17);
        p.end();
        b->setIcon(QIcon(swatch));
        b->setIconSize(swatch.size());
        b->setMinimumHeight(34);
        grid->addWidget(b, (i - 1) / 3, (i - 1) % 3);
        connect(b, &QPushButton::clicked, this, [i] { applySkin(i); });
    }
    layout->addLayout(grid);
    resize(441, 263);
}

} // namespace divuza::ui
