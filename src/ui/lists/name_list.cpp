#include "ui/lists/name_list.h"

#include "profile/name_profile.h"
#include "quality/name_quality.h"
#include "ui/widgets/text.h"

#include <QHeaderView>

namespace divuza::ui {

NameListModel::NameListModel(bool nameOnly, QObject *parent)
    : QAbstractTableModel(parent), nameOnly_(nameOnly), gridHeader_(QStringLiteral("五格")) {}

int NameListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NameListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : nameOnly_ ? 1 : 8 + (sourceColumn_ ? 1 : 0) + (quality_ ? 2 : 0) + (profile_ ? 3 : 0);
}

namespace {

/// The warnings of a name in one cell: homophones, rare characters, unsuitable characters.
QString qualityWarnings(const quality::NameQuality &q) {
    QStringList parts;
    QStringList words;
    for (const auto &h : q.homophones)
        words << fromGbk(h.word) + (h.strong ? QString() : QStringLiteral("(近音)"));
    if (!words.isEmpty())
        parts << QStringLiteral("谐音：") + words.join(QStringLiteral("、"));
    QString rare;
    for (size_t i = 0; i < q.characters.size(); ++i)
        if (q.characters[i].size() == 2 &&
            (q.levels[i] == quality::CharLevel::Three || q.levels[i] == quality::CharLevel::None))
            rare += fromGbk(q.characters[i]);
    if (!rare.isEmpty())
        parts << QStringLiteral("生僻字：") + rare;
    if (!q.unsuitable.empty())
        parts << QStringLiteral("不宜用字：") + fromGbk(q.unsuitable);
    return parts.join(QStringLiteral("；"));
}

} // namespace

QVariant NameListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cells_[static_cast<size_t>(index.row())].value(index.column());
    if (role == Qt::TextAlignmentRole && !nameOnly_ && (index.column() == 0 || index.column() == 7))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant NameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (nameOnly_)
        return QStringLiteral("名字");
    static const char *const titles[] = {"序号",     "名字",     "汉字拼音", "汉字五行",
                                         "汉字笔画", "康熙笔画", "五格",     "评分"};
    if (section == 6)
        return gridHeader_;
    if (section == 8 && sourceColumn_)
        return QStringLiteral("出处");
    // The quality columns follow the source column when both are shown.
    const int qualityAt = sourceColumn_ ? 9 : 8;
    if (quality_ && section == qualityAt)
        return QStringLiteral("平仄");
    if (quality_ && section == qualityAt + 1)
        return QStringLiteral("提示");
    const int profileAt = qualityAt + (quality_ ? 2 : 0);
    if (profile_ && section >= profileAt && section < profileAt + 3) {
        static const char *const profileTitles[] = {"性别倾向", "热门", "寓意"};
        return QString::fromUtf8(profileTitles[section - profileAt]);
    }
    return section >= 0 && section < 8 ? QString::fromUtf8(titles[section]) : QVariant();
}

void NameListModel::setQualityColumns(bool on) {
    beginResetModel();
    quality_ = on;
    endResetModel();
}

void NameListModel::setProfileColumns(bool on) {
    beginResetModel();
    profile_ = on;
    endResetModel();
}

void NameListModel::append(const generation::NameCandidate &row) {
    append(std::vector{row});
}

void NameListModel::append(const std::vector<generation::NameCandidate> &rows) {
    append(rows, {});
}

void NameListModel::append(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources) {
    if (rows.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        rows_.push_back(r);
        if (nameOnly_)
            cells_.push_back({fromGbk(r.fullName)});
        else
            cells_.push_back({QString::number(rows_.size()), fromGbk(r.fullName), fromGbk(r.pinyin),
                              fromGbk(r.elements), fromGbk(r.strokes), fromGbk(r.kangxiStrokes), fromGbk(r.grids),
                              QString::number(r.score)});
        if (sourceColumn_ && !nameOnly_)
            cells_.back() << (i < sources.size() ? sources[i] : QString());
        if (quality_ && !nameOnly_) {
            const quality::NameQuality q = quality::checkName(r.fullName, r.surname);
            cells_.back() << fromGbk(q.pattern) << qualityWarnings(q);
        }
        if (profile_ && !nameOnly_) {
            const std::string given = profile::givenNameOf(r.fullName, r.surname);
            const auto popular = profile::popularity(given);
            cells_.back() << fromGbk(profile::sexLeanName(profile::sexLean(given)))
                          << (popular ? QStringLiteral("%1年%2孩第%3位")
                                            .arg(popular->year)
                                            .arg(fromGbk(popular->sex))
                                            .arg(popular->rank)
                                      : QString())
                          << fromGbk(profile::meaningLine(profile::nameMeanings(given)));
        }
    }
    endInsertRows();
}

QString NameListModel::source(int i) const {
    return sourceColumn_ && i >= 0 && i < rowCount() ? cells_[static_cast<size_t>(i)].value(8) : QString();
}

void NameListModel::clear() {
    beginResetModel();
    rows_.clear();
    cells_.clear();
    endResetModel();
}

NameListView::NameListView(const QString &objectName, bool nameOnly, QWidget *parent)
    : QTableView(parent), model_(new NameListModel(nameOnly, this)) {
    setObjectName(objectName);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    if (!nameOnly) {
        const int unit = fontMetrics().horizontalAdvance(QStringLiteral("汉"));
        const int widths[] = {4, 6, 12, 8, 8, 8, 9, 4};
        for (int c = 0; c < 8; ++c)
            setColumnWidth(c, widths[c] * unit);
    }
}

QString NameListView::selectedName() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    return fromGbk(model_->row(rows.first().row()).fullName);
}

} // namespace divuza::ui
