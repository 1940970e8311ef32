// How lines are read and written. Text mode reads CR LF as one newline on every platform and
// writes the newline as the input's own line end; binary mode keeps every byte as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ft {

enum class TextMode { Text, Binary };
enum class LineEnd { LF, CRLF };

// The one text-mode rule: a line whose newline (LF) follows a CR ends in CR LF, and the pair
// is its single newline. `newline` points at the LF of the line that starts at `line`.
inline bool EndsInCrLf(const char* line, const char* newline) { return newline > line && newline[-1] == '\r'; }

// The line end that a text-mode output writes is its input's first one: that of the first line
// in `bytes` that ends in a newline, CR LF or LF. None when no line in `bytes` has a newline
// (an output whose input has none writes LF).
inline std::optional<LineEnd> FirstLineEndIn(std::string_view bytes) {
    const size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    return EndsInCrLf(bytes.data(), bytes.data() + newline) ? LineEnd::CRLF : LineEnd::LF;
}

// The line from `line` up to its LF at `newline` as text mode reads it, in place: a CR LF's CR
// becomes the newline and the record ends there (the LF is left over); otherwise the record
// ends with the LF.
inline std::string_view TextModeLine(char* line, char* newline) {
    if (EndsInCrLf(line, newline)) {
        newline[-1] = '\n';
        return std::string_view(line, static_cast<size_t>(newline - line));
    }
    return std::string_view(line, static_cast<size_t>(newline + 1 - line));
}

// Bytes as text mode reads them, copied: every CR LF pair becomes one newline.
inline std::string TextModeText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t start = 0; start < raw.size();) {
        size_t newline = raw.find('\n', start);
        if (newline == std::string_view::npos) newline = raw.size();
        const bool crLf = newline < raw.size() && EndsInCrLf(raw.data() + start, raw.data() + newline);
        text.append(raw.substr(start, newline - start - (crLf ? 1 : 0)));
        if (newline < raw.size()) text += '\n';
        start = newline + 1;
    }
    return text;
}

// A record as text mode writes it: its bytes before the final newline, and the line end that
// newline becomes; a record without a final newline is all body and has no line end.
struct WrittenRecord {
    std::string_view body;
    std::string_view lineEnd;
};

inline WrittenRecord AsWritten(std::string_view record, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CRLF && !record.empty() && record.back() == '\n') {
        return {record.substr(0, record.size() - 1), "\r\n"};
    }
    return {record, {}};
}

}  // namespace ft
