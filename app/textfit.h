// Makes every caption fit its control with the font in use. The template's sizes were made for a
// narrow font; with a wider one some texts do not fit. Such a control grows to the right just
// enough to hold its text, and a group box around it grows with it, keeping its margin.
#pragma once

#include <QWidget>
#include <vector>

namespace ft {

// The width the control needs to show its whole caption on its lines; 0 when it has no caption
// that could be cut.
int NeededTextWidth(const QWidget* control);

void FitTextsToControls(const std::vector<QWidget*>& controls);

}  // namespace ft
