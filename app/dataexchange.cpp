#include "app/dataexchange.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "app/version.h"

namespace ft {

namespace {

bool IsBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The integer at the start of the text, as "%d" reads it; nothing when there is none. A value
// beyond the int range comes back as the nearest int, which no range check accepts.
std::optional<int> ScanInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const qsizetype firstDigit = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = std::min(value * 10 + (text[i].unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (i == firstDigit) return std::nullopt;
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void CDataExchange::Text(QLineEdit* edit, QString& value) {
    if (m_bSaveAndValidate) value = edit->text();
    else edit->setText(value);
}

bool CDataExchange::Text(QLineEdit* edit, int& value, int min, int max) {
    if (!m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    const std::optional<int> read = ScanInt(edit->text());
    if (!read) return Fail(edit, QString::fromUtf8(kEnterAnInteger));
    if (*read < min || *read > max) {
        return Fail(edit, QString::fromUtf8(kEnterAnIntegerBetween).arg(min).arg(max));
    }
    value = *read;
    return true;
}

void CDataExchange::Check(QAbstractButton* box, bool& value) {
    if (m_bSaveAndValidate) value = box->isChecked();
    else box->setChecked(value);
}

bool CDataExchange::Fail(QLineEdit* edit, const QString& message) {
    m_services.ShowWarning(m_dialog, message, QString::fromUtf8(kApplicationTitle));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

}  // namespace ft
