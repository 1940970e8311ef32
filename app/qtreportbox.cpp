/*
 * Hands the box's own model to the first view attached.
 */
#include "app/qtreportbox.h"

namespace ft {

void QtReportBox::Attach(QAbstractItemView* view) {
    if (m_view != nullptr) return;
    m_view = view;
    m_view->setModel(&m_model);
}

}  // namespace ft
