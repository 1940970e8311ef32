// The report on the clipboard ("Kopieer"). It holds the report's lines as they stood (shared with
// the report box, not copied) and makes the text only when someone pastes it: Qt's clipboard
// then asks for the whole text at once, in UTF-8, the lines as the report box shows them, each
// followed by a line feed. So a report of a gigabyte is not held a second time while it waits on
// the clipboard; while it is pasted the text exists once more, as Qt's clipboard has no way to
// hand it over in pieces.
#pragma once

#include <QMimeData>

#include "app/reportstore.h"

namespace ft {

class ReportMimeData : public QMimeData {
public:
    explicit ReportMimeData(ReportText text) : m_text(std::move(text)) {}

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

    // The text as it is pasted.
    QByteArray Utf8Text() const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    ReportText m_text;
};

}  // namespace ft
