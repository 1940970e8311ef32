/*
 * Shows a list whose rows all have one height, so a row's place is found by arithmetic, without a
 * table of positions. The vertical scroll bar counts rows: its value is the first row in sight,
 * and RowAt, visualRect and paintEvent work from that and RowHeight. RowHeight keeps its
 * measurement until the font or style changes. updateGeometries must run whenever the row count,
 * the viewport's height or the row height changes.
 */
#include "app/reportview.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace ft {

ReportView::ReportView(QWidget* parent) : QAbstractItemView(parent) {
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The height of a row as the style lays out one line of text in the view's font.
int ReportView::RowHeight() const {
    if (m_rowHeight == 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = QStringLiteral("Mg");
        // At least 1, since RowsInSight and RowAt divide by it.
        m_rowHeight = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return m_rowHeight;
}

void ReportView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // 0 makes RowHeight measure again; the scroll range follows at once, as another height
        // puts another number of rows in sight.
        m_rowHeight = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

int ReportView::RowCount() const { return model() == nullptr ? 0 : model()->rowCount(rootIndex()); }

int ReportView::FirstRow() const { return verticalScrollBar()->value(); }

// Rows wholly in sight; at least one.
int ReportView::RowsInSight() const { return std::max(1, viewport()->height() / RowHeight()); }

// Division rounds towards zero, so y = -5 with 20 pixel rows would name the first row; hence the
// separate -1.
int ReportView::RowAt(int y) const { return FirstRow() + (y < 0 ? -1 : y / RowHeight()); }

int ReportView::verticalOffset() const {
    // Pixels can outgrow an int: row 120 million at 20 pixels lies at 2.4 billion, past INT_MAX,
    // and is held there.
    return static_cast<int>(std::min<long long>(static_cast<long long>(FirstRow()) * RowHeight(), INT_MAX));
}

QRect ReportView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex()) return {};
    const long long y = static_cast<long long>(index.row() - FirstRow()) * RowHeight();
    // A row this far off gets an empty rectangle; half the int range leaves room to add a height
    // to y.
    if (y < INT_MIN / 2 || y > INT_MAX / 2) return {};
    return {0, static_cast<int>(y), viewport()->width(), RowHeight()};
}

QModelIndex ReportView::indexAt(const QPoint& point) const {
    const int row = RowAt(point.y());
    if (row < 0 || row >= RowCount() || point.x() < 0 || point.x() >= viewport()->width()) return {};
    return model()->index(row, 0, rootIndex());
}

void ReportView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int row = index.row();
    const int inSight = RowsInSight();
    int first = FirstRow();
    switch (hint) {
    case PositionAtTop: first = row; break;
    case PositionAtBottom: first = row - inSight + 1; break;
    case PositionAtCenter: first = row - inSight / 2; break;
    case EnsureVisible:
        if (row < first) first = row;
        if (row >= first + inSight) first = row - inSight + 1;
        break;
    }
    // The value may lie outside the range, and the scroll bar clamps it: row 3 at the bottom of 10
    // gives -6, which becomes 0.
    verticalScrollBar()->setValue(first);
}

QModelIndex ReportView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = RowCount();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    // Without a current row, -1 lets MoveDown land on row 0. The clamp at the end catches a step
    // past either end of the list.
    int row = current.isValid() ? current.row() : -1;
    switch (action) {
    case MoveUp:
    case MovePrevious: row = current.isValid() ? row - 1 : rows - 1; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= RowsInSight(); break;
    case MovePageDown: row = current.isValid() ? row + RowsInSight() : RowsInSight() - 1; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    default: break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

void ReportView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const int rows = RowCount();
    if (rows == 0 || selectionModel() == nullptr) return;
    // A drag upwards can give a rectangle with its bottom above its top. The clamps let one that
    // reaches below the last row select up to that row.
    const QRect normal = rect.normalized();
    const int top = std::clamp(RowAt(normal.top()), 0, rows - 1);
    const int bottom = std::clamp(RowAt(normal.bottom()), 0, rows - 1);
    const QItemSelection selected(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex()));
    selectionModel()->select(selected, command);
}

QRegion ReportView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int first = FirstRow();
    const int last = first + RowsInSight();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top > bottom) continue;
        region += QRect(0, (top - first) * RowHeight(), viewport()->width(), (bottom - top + 1) * RowHeight());
    }
    return region;
}

// The scroll range in rows: the last page shows the last row at its bottom.
void ReportView::updateGeometries() {
    const int inSight = RowsInSight();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(inSight);
    // 100 rows with 8 in sight give 0 to 92, so the last page is rows 92 to 99.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - inSight));
    QAbstractItemView::updateGeometries();
}

// New lines change the scroll range; they are painted if they come into sight.
void ReportView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    // The extra 1 counts the row cut off at the bottom: with rows 0 to 4 wholly in sight, an
    // insert at 5 asks for a repaint, one at 6 does not.
    if (start < FirstRow() + RowsInSight() + 1) viewport()->update();
}

// The amounts count rows, not pixels, so the viewport is painted afresh rather than shifted.
void ReportView::scrollContentsBy(int, int) { viewport()->update(); }

// Only the rows in sight are painted, each by the item delegate as a list view paints it.
void ReportView::paintEvent(QPaintEvent* event) {
    if (model() == nullptr) return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const int rows = RowCount();
    const int height = RowHeight();
    const int first = FirstRow();
    const QRect area = event->rect();
    for (int row = std::max(0, RowAt(area.top())); row < rows; ++row) {
        const int y = (row - first) * height;
        if (y > area.bottom()) break;
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = QRect(0, y, viewport()->width(), height);
        // Starts from the saved state for each row, or one selected row would mark those after it
        // as selected too.
        option.state = state;
        if (selectionModel() != nullptr && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (focus && index == current) option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

}  // namespace ft
