// How lines are read and written. Text mode reads CR LF as one newline on every platform and
// writes the newline as the input's own line end; binary mode keeps every byte as it is.
#pragma once

#include <string>
#include <string_view>

namespace ft {

enum class TextMode { Text, Binary };
enum class LineEnd { LF, CRLF };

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

inline void AppendRecord(std::string& text, std::string_view record, LineEnd lineEnd) {
    const WrittenRecord written = AsWritten(record, lineEnd);
    text.append(written.body).append(written.lineEnd);
}

}  // namespace ft
