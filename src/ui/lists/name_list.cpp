#include "ui/lists/name_list.h"

#include "db/database.h"
#include "profile/name_profile.h"
#include "quality/name_quality.h"
#include "ui/widgets/text.h"

#include <QHeaderView>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

namespace divuza::ui {

NameListModel::NameListModel(bool nameOnly, QObject *parent)
    : QAbstractTableModel(parent), nameOnly_(nameOnly), gridHeader_(QStringLiteral("五格")), sourceTexts_{QString()} {}

NameListModel::~NameListModel() {
    stopCounting();
}

int NameListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : storedDb_ ? storedCount_ : static_cast<int>(keptCount_);
}

int NameListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : nameOnly_ ? 1 : 8 + (sourceColumn_ ? 1 : 0) + (quality_ ? 2 : 0) + (profile_ ? 3 : 0);
}

namespace {

/// The notes of a name in one cell: homophones, rare and unsuitable characters, a given name that is a word.
QString qualityWarnings(const quality::NameQuality &q) {
    QStringList parts;
    QStringList words;
    for (const auto &h : q.homophones)
        words << fromGbk(h.word) + (h.strong ? QString() : QStringLiteral("(近音)"));
    if (!words.isEmpty())
        parts << QStringLiteral("谐音：") + words.join(QStringLiteral("、"));
    QString rare;
    // The surname is never rare for its owner: only the given name counts.
    const bool withSurname = q.fullName.compare(0, q.surname.size(), q.surname) == 0;
    for (size_t i = withSurname ? q.surname.size() : 0; i + 1 < q.fullName.size(); i += 2)
        if (quality::isRareCharacter(std::string_view(q.fullName).substr(i, 2)))
            rare += fromGbk(q.fullName.substr(i, 2));
    if (!rare.isEmpty())
        parts << QStringLiteral("生僻字：") + rare;
    if (!q.unsuitable.empty())
        parts << QStringLiteral("不宜用字：") + fromGbk(q.unsuitable);
    if (!q.nameWord.empty())
        parts << QStringLiteral("名字是词：") + fromGbk(q.nameWord);
    return parts.join(QStringLiteral("；"));
}

} // namespace

namespace {

void putField(std::string &out, std::string_view field) {
    const size_t n = std::min<size_t>(field.size(), 0xFFFF);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out.append(field.data(), n);
}

std::string_view takeField(const std::string &in, uint64_t &at) {
    const size_t n = static_cast<unsigned char>(in[at]) | static_cast<size_t>(static_cast<unsigned char>(in[at + 1]))
                                                              << 8;
    const std::string_view field(in.data() + at + 2, n);
    at += 2 + n;
    return field;
}

} // namespace

const NameListModel::Kept *NameListModel::kept(int i, const std::string **text) const {
    if (i < 0 || static_cast<size_t>(i) >= keptCount_)
        return nullptr;
    const Chunk &chunk = chunks_[static_cast<size_t>(i) >> kChunkBits];
    *text = &chunk.text;
    return &chunk.rows[static_cast<size_t>(i) & ((size_t{1} << kChunkBits) - 1)];
}

std::string NameListModel::fullName(int i) const {
    if (storedDb_)
        return row(i).fullName;
    const std::string *text = nullptr;
    const Kept *k = kept(i, &text);
    if (!k)
        return {};
    uint64_t at = k->at;
    return std::string(takeField(*text, at));
}

const generation::NameCandidate &NameListModel::row(int i) const {
    if (!storedDb_) {
        const std::string *text = nullptr;
        const Kept *kp = kept(i, &text);
        if (!kp)
            return missing_;
        const Kept &k = *kp;
        const std::string &t = *text;
        const auto &[surname, mode] = kinds_[k.kind];
        uint64_t at = k.at;
        const std::string_view name = takeField(t, at);
        if (!k.whole) {
            scratch_ = generation::scoreName(name, surname, generation::Mode::None);
        } else {
            scratch_.fullName = name;
            scratch_.surname = surname;
            scratch_.pinyin = takeField(t, at);
            scratch_.elements = takeField(t, at);
            scratch_.strokes = takeField(t, at);
            scratch_.kangxiStrokes = takeField(t, at);
            scratch_.grids = takeField(t, at);
            const std::string_view score = takeField(t, at);
            scratch_.score = 0;
            std::from_chars(score.data(), score.data() + score.size(), scratch_.score);
        }
        scratch_.mode = mode;
        return scratch_;
    }
    if (i < 0 || i >= storedCount_)
        return missing_;
    const int first = i / kPageRows * kPageRows;
    auto it = pages_.find(first);
    if (it == pages_.end()) {
        // One page read over the index; the least recently shown page goes when too many are kept.
        if (pages_.size() >= kKeptPages) {
            auto oldest = pages_.begin();
            for (auto p = pages_.begin(); p != pages_.end(); ++p)
                if (p->second.used < oldest->second.used)
                    oldest = p;
            pages_.erase(oldest);
        }
        it = pages_.emplace(first, Page{lists::storedNamesPage(*storedDb_, selection_, first, kPageRows), 0}).first;
    }
    it->second.used = ++clock_;
    const size_t at = static_cast<size_t>(i - first);
    return at < it->second.rows.size() ? it->second.rows[at] : missing_;
}

const QStringList &NameListModel::cells(int i) const {
    if (auto it = cells_.find(i); it != cells_.end())
        return it->second;
    if (cells_.size() >= kKeptCells)
        cells_.clear();
    const generation::NameCandidate &r = row(i);
    QStringList c;
    if (nameOnly_) {
        c = {fromGbk(r.fullName)};
    } else {
        c = {QString::number(i + 1), fromGbk(r.fullName),      fromGbk(r.pinyin), fromGbk(r.elements),
             fromGbk(r.strokes),     fromGbk(r.kangxiStrokes), fromGbk(r.grids),  QString::number(r.score)};
        if (sourceColumn_)
            c << source(i);
        if (quality_) {
            // Checked only for the rows shown: a quality check costs more than the rest of the row.
            const quality::NameQuality q = quality::checkName(r.fullName, r.surname);
            c << fromGbk(q.pattern) << qualityWarnings(q);
        }
        if (profile_) {
            const std::string given = profile::givenNameOf(r.fullName, r.surname);
            const auto popular = profile::popularity(given);
            c << fromGbk(profile::sexLeanName(profile::sexLean(given)))
              << (popular ? QStringLiteral("%1年%2孩第%3位")
                                .arg(popular->year)
                                .arg(fromGbk(popular->sex))
                                .arg(popular->rank)
                          : QString())
              << fromGbk(profile::meaningLine(profile::nameMeanings(given)));
        }
    }
    return cells_.emplace(i, std::move(c)).first->second;
}

void NameListModel::forgetCached() {
    cells_.clear();
    pages_.clear();
}

QVariant NameListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cells(index.row()).value(index.column());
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
    cells_.clear();
    endResetModel();
}

void NameListModel::setProfileColumns(bool on) {
    beginResetModel();
    profile_ = on;
    cells_.clear();
    endResetModel();
}

void NameListModel::append(const generation::NameCandidate &row) {
    append(std::vector{row});
}

void NameListModel::append(const std::vector<generation::NameCandidate> &rows) {
    append(rows, {});
}

void NameListModel::append(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources) {
    keep(rows, sources, true);
}

void NameListModel::appendScored(const std::vector<generation::NameCandidate> &rows,
                                 const std::vector<QString> &sources) {
    keep(rows, sources, false);
}

void NameListModel::keep(const std::vector<generation::NameCandidate> &rows, const std::vector<QString> &sources,
                         bool whole) {
    if (rows.empty())
        return;
    if (storedDb_)
        clear(); // appended rows replace a stored listing
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const generation::NameCandidate &r = rows[i];
        if ((keptCount_ >> kChunkBits) >= chunks_.size())
            chunks_.emplace_back();
        Chunk &chunk = chunks_.back();
        Kept k;
        k.at = static_cast<uint32_t>(chunk.text.size());
        k.whole = whole;
        putField(chunk.text, r.fullName);
        if (whole) {
            for (const std::string *f : {&r.pinyin, &r.elements, &r.strokes, &r.kangxiStrokes, &r.grids})
                putField(chunk.text, *f);
            putField(chunk.text, std::to_string(r.score));
        }
        auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                                 [&r](const auto &kd) { return kd.first == r.surname && kd.second == r.mode; });
        if (kind == kinds_.end())
            kind = kinds_.insert(kinds_.end(), {r.surname, r.mode});
        k.kind = static_cast<uint16_t>(std::min<ptrdiff_t>(kind - kinds_.begin(), 0xFFFF));
        if (sourceColumn_ && !nameOnly_ && i < sources.size() && !sources[i].isEmpty()) {
            auto [it, added] = sourceIds_.try_emplace(sources[i], static_cast<uint32_t>(sourceTexts_.size()));
            if (added)
                sourceTexts_.push_back(sources[i]);
            k.source = it->second;
        }
        chunk.rows.push_back(k);
        ++keptCount_;
    }
    endInsertRows();
}

QString NameListModel::source(int i) const {
    const std::string *text = nullptr;
    const Kept *k = sourceColumn_ && !storedDb_ ? kept(i, &text) : nullptr;
    return k ? sourceTexts_[k->source] : QString();
}

void NameListModel::dropAppended() {
    std::vector<Chunk>().swap(chunks_);
    keptCount_ = 0;
    kinds_.clear();
    sourceTexts_.assign(1, QString());
    sourceIds_.clear();
}

void NameListModel::clear() {
    beginResetModel();
    dropAppended();
    storedDb_ = nullptr;
    storedCount_ = 0;
    counting_ = false;
    ++ticket_; // a count still on its way belongs to the old listing
    forgetCached();
    endResetModel();
}

void NameListModel::stopCounting() {
    if (counter_.joinable())
        counter_.join();
}

void NameListModel::showStored(db::Database *db, lists::StoredNameSelection selection) {
    stopCounting();
    beginResetModel();
    dropAppended();
    forgetCached();
    storedDb_ = db;
    selection_ = std::move(selection);
    storedCount_ = 0;
    counting_ = false;
    const uint64_t ticket = ++ticket_;
    const std::filesystem::path file = db ? db->file() : std::filesystem::path();
    if (db && !file.empty()) {
        // The first page now; only a full page means there may be more to count.
        auto first = lists::storedNamesPage(*db, selection_, 0, kPageRows);
        storedCount_ = static_cast<int>(first.size());
        pages_.emplace(0, Page{std::move(first), ++clock_});
        if (storedCount_ == kPageRows) {
            counting_ = true;
            counter_ = std::thread([this, file, selection = selection_, ticket] {
                std::optional<int64_t> count;
                if (auto own = db::Database::open(file))
                    count = lists::storedNameCount(*own, selection);
                QMetaObject::invokeMethod(
                    this, [this, ticket, count] { counted(ticket, count); }, Qt::QueuedConnection);
            });
        }
    } else if (db) {
        const auto count = lists::storedNameCount(*db, selection_);
        storedCount_ = static_cast<int>(std::min<int64_t>(count.value_or(0), std::numeric_limits<int>::max()));
    }
    endResetModel();
}

void NameListModel::counted(uint64_t ticket, std::optional<int64_t> count) {
    if (ticket != ticket_ || !storedDb_)
        return; // an older listing's count (its worker was joined when this listing began)
    stopCounting();
    counting_ = false;
    // A failed count keeps the first page.
    const int n = static_cast<int>(std::min<int64_t>(count.value_or(storedCount_), std::numeric_limits<int>::max()));
    if (n > storedCount_) {
        beginInsertRows({}, storedCount_, n - 1);
        storedCount_ = n;
        endInsertRows();
    } else if (n < storedCount_) {
        beginResetModel(); // rows went meanwhile
        storedCount_ = n;
        forgetCached();
        endResetModel();
    }
    emit storedCounted();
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
