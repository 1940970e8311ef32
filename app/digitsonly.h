// Lets an edit field take only digits from the keyboard, like a number-style edit control:
// any other typed character is refused, while editing keys, shortcuts and pasted text pass.
#pragma once

#include <QObject>

namespace ft {

class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ft
