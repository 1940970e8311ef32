// How lines are read and written. Text mode reads CR LF as one newline on every platform and
// writes the newline as the input's own line end; binary mode keeps every byte as it is.
#pragma once

#include <string>
#include <string_view>

namespace ft {

enum class TextMode { Text, Binary };
enum class LineEnd { LF, CRLF };

// Appends a record as text mode writes it: its final newline as the line end.
inline void AppendRecord(std::string& text, std::string_view record, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CRLF && !record.empty() && record.back() == '\n') {
        text.append(record.data(), record.size() - 1);
        text.append("\r\n", 2);
    } else {
        text.append(record);
    }
}

}  // namespace ft
