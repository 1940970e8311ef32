#include "app/textfit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <map>

namespace ft {

namespace {

// A label of one line needs its text's width; a label of several lines wraps and is left as it is.
int LabelWidth(const QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    if (label->height() >= 2 * metrics.height()) return 0;
    return metrics.horizontalAdvance(label->text()) + 1;
}

int PushButtonWidth(const QPushButton* button) {
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin;
}

// For each group box, the controls it held as the template placed them.
std::map<QWidget*, std::vector<QWidget*>> ContentsOfGroupBoxes(const std::vector<QWidget*>& controls) {
    std::map<QWidget*, std::vector<QWidget*>> contents;
    for (QWidget* box : controls) {
        if (qobject_cast<QGroupBox*>(box) == nullptr) continue;
        for (QWidget* control : controls) {
            if (control != box && box->geometry().contains(control->geometry())) contents[box].push_back(control);
        }
    }
    return contents;
}

}  // namespace

int NeededTextWidth(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return LabelWidth(label);
    if (const auto* button = qobject_cast<const QPushButton*>(control)) return PushButtonWidth(button);
    if (qobject_cast<const QRadioButton*>(control) || qobject_cast<const QCheckBox*>(control)) {
        return control->sizeHint().width();
    }
    return 0;
}

void FitTextsToControls(const std::vector<QWidget*>& controls) {
    const auto contents = ContentsOfGroupBoxes(controls);
    std::map<QWidget*, int> margins;  // space between each box's right edge and its rightmost control
    for (const auto& [box, held] : contents) {
        int right = 0;
        for (const QWidget* control : held) right = std::max(right, control->geometry().right());
        margins[box] = box->geometry().right() - right;
    }
    for (QWidget* control : controls) {
        const int needed = NeededTextWidth(control);
        if (needed > control->width()) control->resize(needed, control->height());
    }
    // Inner boxes first: a box grown for its controls may make the box around it grow too.
    std::vector<QWidget*> boxes;
    boxes.reserve(contents.size());
    for (const auto& entry : contents) boxes.push_back(entry.first);
    std::sort(boxes.begin(), boxes.end(),
              [](const QWidget* a, const QWidget* b) { return a->width() * a->height() < b->width() * b->height(); });
    for (QWidget* box : boxes) {
        int right = box->geometry().right();
        for (const QWidget* control : contents.at(box))
            right = std::max(right, control->geometry().right() + margins[box]);
        box->resize(right - box->x() + 1, box->height());
    }
}

}  // namespace ft
