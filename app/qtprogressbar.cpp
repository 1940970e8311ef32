/*
 * Forwards positions to the first bar attached; before that, a position is dropped.
 */
#include "app/qtprogressbar.h"

namespace ft {

void QtProgressBar::Attach(QProgressBar* bar) {
    if (m_bar == nullptr) m_bar = bar;
}

void QtProgressBar::SetPos(int pos) {
    if (m_bar == nullptr) return;
    m_bar->setValue(pos);
    m_bar->repaint();
}

}  // namespace ft
