// One data exchange between the dialog's members and its controls: saving (control to member)
// or loading (member to control). A field whose text does not pass its check is reported with
// a Dutch message under the application's title, gets the focus back with its text selected, and
// the exchange stops there.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>

#include "app/dialogservices.h"

namespace ft {

// The refusals of a number field: no integer at all, or one outside its range (%1 to %2).
constexpr char kEnterAnInteger[] = "Voer een geheel getal in.";
constexpr char kEnterAnIntegerBetween[] = "Voer een geheel getal in tussen %1 en %2.";

class CDataExchange {
public:
    CDataExchange(bool saveAndValidate, DialogServices& services, QWidget* dialog)
        : m_bSaveAndValidate(saveAndValidate), m_services(services), m_dialog(dialog) {}

    // The whole text, untrimmed.
    void Text(QLineEdit* edit, QString& value);

    // A decimal integer within min..max. Saving reads the text as "%d" does (leading blanks, a
    // sign, the digits up to the first other character) and stores it only when it lies in the
    // range, so the member never holds a value a command may not use. False on failure.
    bool Text(QLineEdit* edit, int& value, int min, int max);

    // The box's mark.
    void Check(QAbstractButton* box, bool& value);

    const bool m_bSaveAndValidate;

private:
    bool Fail(QLineEdit* edit, const QString& message);

    DialogServices& m_services;
    QWidget* m_dialog;
};

}  // namespace ft
