/*
 * Swallows key presses that would type anything but digits into the watched widget.
 */
#include "app/digitsonly.h"

#include <QKeyEvent>

namespace ft {

bool DigitsOnly::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool printable = !text.isEmpty() && text.front().isPrint();
    const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Backspace, Tab and shortcuts such as Ctrl+C must get through, or the field could not be
    // edited or left.
    if (!printable || shortcut) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return true;
    }
    return false;
}

}  // namespace ft
