#include "app/templategroupbox.h"

#include <QPainter>

namespace ft {

// An etched frame, a dark line with a light one inside it, broken where the caption stands.
void TemplateGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.averageCharWidth() / 2;
    const QRect caption(metrics.averageCharWidth() + gap, 0, metrics.horizontalAdvance(title()), metrics.height());
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);

    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-gap, 0, gap, 0)));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.restore();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace ft
