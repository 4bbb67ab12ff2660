#include "ui/lists/list_sort.h"

#include <QDateTime>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace divuza::ui {
namespace {

/// The digits of `magnitude` left-padded with "0" to `width`; a negative value gets "-" and the
/// nines' complement, so a larger magnitude sorts first.
QString padded(QString magnitude, int width, bool negative) {
    magnitude = magnitude.rightJustified(width, QLatin1Char('0'));
    if (!negative)
        return magnitude;
    for (QChar &c : magnitude)
        if (c.isDigit())
            c = QChar(u'9' - (c.unicode() - u'0'));
    return QLatin1Char('-') + magnitude;
}

QDateTime asDateTime(const QVariant &value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-M-d h:m:s", "yyyy/M/d h:m:s", "yyyy-M-d", "yyyy/M/d"}) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

QString sortKey(const QVariant &value, SortKeyKind kind) {
    switch (kind) {
    case SortKeyKind::Text:
        return value.toString();
    case SortKeyKind::Number: {
        bool ok = false;
        double v = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            v = 0;
        return padded(QString::number(std::fabs(v), 'f', 30), 61, v < 0);
    }
    case SortKeyKind::DateTime: {
        const QDateTime t = asDateTime(value);
        return t.isValid() ? t.toString(QStringLiteral("yyyyMMddhhmmss")) : QString(14, QLatin1Char('0'));
    }
    case SortKeyKind::ItemValue: {
        const qlonglong v = value.toLongLong();
        return padded(QString::number(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v)),
                      31, v < 0);
    }
    }
    return {};
}

bool sortReportList(QTreeWidget *list, int column, bool ascending, SortKeyKind kind) {
    if (!list || list->topLevelItemCount() == 0 || column < 0 || column >= list->columnCount())
        return false;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->childCount() > 0)
            return false; // a tree, not a report
    struct Row {
        QString key;
        QTreeWidgetItem *item;
    };
    std::vector<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        const QVariant cell =
            kind == SortKeyKind::ItemValue ? item->data(0, Qt::UserRole) : item->data(column, Qt::DisplayRole);
        rows.push_back({sortKey(cell, kind), item});
    }
    const auto less = [kind](const Row &a, const Row &b) {
        return QString::compare(a.key, b.key, kind == SortKeyKind::Text ? Qt::CaseInsensitive : Qt::CaseSensitive) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), less);
    list->setSortingEnabled(false);
    while (list->topLevelItemCount() > 0)
        list->takeTopLevelItem(0);
    // Descending puts each row of the ascending order at the top.
    for (const Row &r : rows) {
        if (ascending)
            list->addTopLevelItem(r.item);
        else
            list->insertTopLevelItem(0, r.item);
    }
    return true;
}

} // namespace divuza::ui
