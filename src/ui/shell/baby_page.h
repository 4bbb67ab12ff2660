#pragma once
// Page "1宝宝信息设置": the baby information, its rules, and the settings file.
#include "app/baby_profile.h"

#include <QObject>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace divuza::ui {

class MainWindow;

/// Writes one naming option (长辈姓名, 保留性别倾向相反的名字, 只列出搭配通顺的名字) into the settings file of
/// `dataFolder` at once, leaving the file's other keys as they are: `change` sets it on the options read.
void saveNamingOption(const std::filesystem::path &dataFolder, const std::function<void(app::BabyProfile &)> &change);

class BabyPage : public QObject {
    Q_OBJECT
public:
    /// Builds the controls into `page` (page 1 of the main window).
    BabyPage(MainWindow &window, QWidget *page);

    /// The element of one character (GBK in, GBK 金木水火土 or empty out).
    using ElementLookup = std::function<std::string(std::string_view)>;
    /// The favourable elements of the profile's birth time (GBK, spaces removed).
    using FavourableLookup = std::function<std::string(const app::BabyProfile &)>;
    void setElementLookup(ElementLookup f) { elementOf_ = std::move(f); }
    void setFavourableLookup(FavourableLookup f) { favourableOf_ = std::move(f); }

    /// The profile as the controls hold it (texts GBK; a text without GBK form reads as empty).
    app::BabyProfile profile() const;
    /// Puts a profile into the controls (the surname-changed rule runs).
    void setProfile(const app::BabyProfile &p);

    /// "保存设置". Returns true when the file was written.
    bool save();
    /// Restores from the settings file in `dataFolder` when it exists.
    void restore(const std::filesystem::path &dataFolder);

signals:
    /// A save wrote a different surname than the file held: the result lists must be emptied.
    void surnameChangedBySave();
    /// A save finished; the other pages copy what they show from the profile.
    void saved();
    /// The summer-time, true-solar-time or unknown-hour option changed (the chart follows).
    void momentOptionsChanged();

private:
    void onSurnameEdited();
    void onFixedToggled();
    void onAutoMatchClicked();
    void onRevealPressed();
    void onProvinceChosen();
    void onCityChosen();
    void onMomentOptionsChanged();
    void applyElements(const app::BabyProfile &p);
    void copyToOtherPages(const app::BabyProfile &p);
    QWidget *focusTarget(app::FocusControl c) const;

    MainWindow &window_;
    ElementLookup elementOf_;
    FavourableLookup favourableOf_;
    bool updating_ = false;

    QLineEdit *surname_ = nullptr;
    QRadioButton *male_ = nullptr;
    QRadioButton *female_ = nullptr;
    QComboBox *length_ = nullptr;
    QComboBox *year_ = nullptr, *month_ = nullptr, *day_ = nullptr, *hour_ = nullptr, *minute_ = nullptr;
    QComboBox *birthKind_ = nullptr;
    QCheckBox *fixedOn_ = nullptr;
    QComboBox *fixedPosition_ = nullptr;
    QLineEdit *fixedChar_ = nullptr;
    std::array<QCheckBox *, app::kElementCount> elements_{};
    QCheckBox *autoMatch_ = nullptr;
    QCheckBox *lateHour_ = nullptr;
    QCheckBox *summerTime_ = nullptr;
    QCheckBox *hourUnknown_ = nullptr;
    QCheckBox *trueSolar_ = nullptr;
    QComboBox *province_ = nullptr;
    QComboBox *city_ = nullptr;
    QLineEdit *longitude_ = nullptr;
    QLineEdit *elders_ = nullptr; ///< "长辈姓名"
    QCheckBox *smoothPairsOnly_ = nullptr; ///< "只列出搭配通顺的名字"
    QGroupBox *elementGroup_ = nullptr;
    QGroupBox *lateHourGroup_ = nullptr;
    QLineEdit *revealBox_ = nullptr;
    QLabel *revealLabel_ = nullptr;
    std::filesystem::path dataFolder_;
    /// The profile last copied to the score and chart pages; a page built later gets it too.
    std::optional<app::BabyProfile> copied_;
};

} // namespace divuza::ui
