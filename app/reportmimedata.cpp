#include "app/reportmimedata.h"

#include "app/textconvert.h"

namespace ft {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (const char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

bool ReportMimeData::hasFormat(const QString& mimeType) const {
    return mimeType == kPlainText || mimeType == kUtf8Text;
}

QStringList ReportMimeData::formats() const { return {kUtf8Text, kPlainText}; }

// Lines in ASCII are the same bytes in UTF-8; the others are converted as the report box shows them.
QByteArray ReportMimeData::Utf8Text() const {
    QByteArray text;
    // Every line's bytes and its line feed.
    const std::uint64_t size = m_text.TextBytes() + static_cast<std::uint64_t>(m_text.Count());
    text.reserve(static_cast<qsizetype>(size));
    for (std::int64_t i = 0; i < m_text.Count(); ++i) {
        const std::string_view line = m_text.Line(i);
        if (IsAscii(line)) {
            text.append(line.data(), static_cast<qsizetype>(line.size()));
        } else {
            text.append(DisplayText(line).toUtf8());
        }
        text.append('\n');
    }
    return text;
}

QVariant ReportMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!hasFormat(mimeType)) return QMimeData::retrieveData(mimeType, type);
    return Utf8Text();
}

}  // namespace ft
