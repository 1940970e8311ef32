// The report box's list: one row per line of the report, every row of one height. Unlike
// QListView it keeps nothing per row and lays nothing out, so a report of a hundred million
// lines is shown at once, costs the view no memory, and more lines arriving cost nothing but a
// new scroll range; only the rows in sight are asked for their text. The vertical scroll bar
// counts rows.
#pragma once

#include <QAbstractItemView>

namespace ft {

class ReportView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit ReportView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    int RowHeight() const;
    // The first row in sight.
    int FirstRow() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int RowCount() const;
    int RowsInSight() const;
    int RowAt(int y) const;

    mutable int m_rowHeight = 0;  // 0 until measured in the current font and style
};

}  // namespace ft
