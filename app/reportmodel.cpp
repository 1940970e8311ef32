/*
 * Appends go into the store at once, while the view hears of them later, when a queued Flush
 * raises m_shown to the stored count. In between, Count and Line already cover the new lines, but
 * rowCount and data stop at m_shown. Clear empties the store and m_shown together.
 */
#include "app/reportmodel.h"

#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "app/reportmimedata.h"
#include "app/textconvert.h"

namespace ft {

int ReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown) return {};
    return DisplayText(m_store.Line(index.row()));
}

std::string_view ReportModel::Line(long index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("report line");
    return m_store.Line(index);
}

void ReportModel::Clear() {
    beginResetModel();
    m_store.Clear();
    m_shown = 0;
    endResetModel();
}

void ReportModel::Append(std::string_view line) {
    m_store.Append(line);
    QueueFlush();
}

void ReportModel::Append(std::span<const std::string_view> lines) {
    m_store.Append(lines);
    QueueFlush();
}

void ReportModel::QueueFlush() {
    if (m_flushQueued) return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &ReportModel::Flush, Qt::QueuedConnection);
}

// A view counts its rows in an int: lines beyond that are kept (and copied) but not shown.
void ReportModel::Flush() {
    m_flushQueued = false;
    const int count = static_cast<int>(std::min<std::int64_t>(m_store.Count(), INT_MAX));
    // A Clear after the flush was queued can leave nothing to insert, and an empty range must not
    // be announced. With 5 lines shown and 8 stored, rows 5 to 7 are inserted.
    if (count <= m_shown) return;
    beginInsertRows(QModelIndex(), m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

std::unique_ptr<QMimeData> ReportModel::ClipboardData() const {
    return std::make_unique<ReportMimeData>(m_store.Snapshot());
}

}  // namespace ft
