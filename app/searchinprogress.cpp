/*
 * Keeps the dialog alive during a search that runs on the same thread: the constructor locks the
 * controls and filters the application's events, Pump lets those events through, and the filter
 * turns Escape or a close into a stop request.
 */
#include "app/searchinprogress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>


namespace ft {

SearchInProgress::SearchInProgress(QWidget* dialog, const std::vector<QWidget*>& controls, StopToken& stop)
    : m_dialog(dialog), m_stop(stop) {
    for (QWidget* control : controls) {
        const bool command = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
        // A control that was already disabled is not recorded, so the destructor won't enable it.
        if (command && control->isEnabled()) {
            control->setEnabled(false);
            m_disabled.emplace_back(control);
        }
    }
    qApp->installEventFilter(this);
}

SearchInProgress::~SearchInProgress() {
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& control : m_disabled) {
        // The QPointer is null if the widget was destroyed meanwhile.
        if (control) control->setEnabled(true);
    }
}

void SearchInProgress::Pump() {
    if (m_sincePump.isValid() && m_sincePump.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Restarted after the events are handled, so a slow repaint doesn't use up the next interval.
    m_sincePump.start();
}

// Sees every event of the application before its receiver does.
bool SearchInProgress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_stop.RequestStop();
        return true;
    }
    if (event->type() == QEvent::Close && watched == m_dialog) m_stop.RequestStop();
    return QObject::eventFilter(watched, event);
}

}  // namespace ft
