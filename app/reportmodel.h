// The lines of the report box as a list model. Lines are kept as bytes and converted for display
// only when a row is painted. Appended lines reach the view in batches: one insertion per turn
// of the event loop, so a command that adds a million lines costs one layout, not a million.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

class ReportModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Clear();
    void Append(std::string_view line);
    // Shows the lines appended since the last batch.
    void Flush();

    long Count() const { return static_cast<long>(m_lines.size()); }
    const std::string& Line(long index) const { return m_lines.at(static_cast<size_t>(index)); }

private:
    std::vector<std::string> m_lines;
    int m_shown = 0;  // lines the view knows of
    bool m_flushQueued = false;
};

}  // namespace ft
