// A group box drawn as dialog templates place it: the frame fills the box, its top edge runs
// through the middle of the caption. (Qt's own styles put the caption above the frame, which
// moves the frame half a line down onto the first control inside.)
#pragma once

#include <QGroupBox>

namespace ft {

class TemplateGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ft
