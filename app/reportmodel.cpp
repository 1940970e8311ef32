#include "app/reportmodel.h"

#include <QMetaObject>

#include "app/textconvert.h"

namespace ft {

int ReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown) return {};
    return DisplayText(m_lines[static_cast<size_t>(index.row())]);
}

void ReportModel::Clear() {
    beginResetModel();
    m_lines.clear();
    m_shown = 0;
    endResetModel();
}

void ReportModel::Append(std::string_view line) {
    m_lines.emplace_back(line);
    if (m_flushQueued) return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &ReportModel::Flush, Qt::QueuedConnection);
}

void ReportModel::Flush() {
    m_flushQueued = false;
    const int count = static_cast<int>(m_lines.size());
    if (count <= m_shown) return;
    beginInsertRows(QModelIndex(), m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

}  // namespace ft
