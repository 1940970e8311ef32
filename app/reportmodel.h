// The lines of the report box as a list model. Lines are kept as bytes (ReportStore) and
// converted for display only when a row is painted. Appended lines reach the view in batches:
// one insertion per turn of the event loop, so a command that adds a million lines costs one
// update of the view, not a million.
#pragma once

#include <QAbstractListModel>
#include <QMimeData>
#include <memory>
#include <span>
#include <string_view>

#include "app/reportstore.h"

namespace ft {

class ReportModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Clear();
    void Append(std::string_view line);
    // Appends many lines at once, as Append one after the other would; the view learns of them
    // at the next turn of the event loop, however many arrive.
    void Append(std::span<const std::string_view> lines);
    // Shows the lines appended since the last batch.
    void Flush();

    long Count() const { return static_cast<long>(m_store.Count()); }
    // Line `index` as bytes; std::out_of_range for an index outside the report.
    std::string_view Line(long index) const;
    // The report as it stands now as the clipboard's text ("Kopieer"): the lines as shown, each
    // followed by a line feed. Made only when it is pasted, from the lines shared with the report.
    std::unique_ptr<QMimeData> ClipboardData() const;

private:
    void QueueFlush();

    ReportStore m_store;
    int m_shown = 0;  // lines the view knows of
    bool m_flushQueued = false;
};

}  // namespace ft
