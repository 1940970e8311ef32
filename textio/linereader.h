// Reads a file line by line, in large blocks. A line is returned with its newline, if it has
// one, and may be of any length: it is never cut into pieces. A zero byte is ordinary data.
// In text mode a CR LF pair reads as a single newline; in binary mode CR is an ordinary byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/inputfile.h"
#include "textio/lineend.h"

namespace ft {

class LineReader {
public:
    explicit LineReader(TextMode mode = TextMode::Text);

    // False when the file cannot be opened for reading.
    bool Open(const std::string& path);
    void Close() { m_file.Close(); }

    // The next line, valid until the next call. False at the end of the file or on a read
    // error (see Failed).
    bool ReadLine(std::string_view& line);

    bool Failed() const { return m_failed; }

    // The line end of the first line that had one (LF when none had, so far).
    LineEnd FirstLineEnd() const { return m_firstLineEnd; }

    // Bytes of the file consumed by the lines returned so far, and the file's length.
    std::uint64_t Tell() const { return m_consumed; }
    std::uint64_t Length() const { return m_file.Length(); }

private:
    bool Refill();

    InputFile m_file;
    TextMode m_mode;
    std::vector<char> m_buffer;
    size_t m_begin = 0;  // first byte not yet returned
    size_t m_end = 0;    // one past the last byte read
    bool m_eof = false;
    bool m_failed = false;
    bool m_sawLineEnd = false;
    LineEnd m_firstLineEnd = LineEnd::LF;
    std::uint64_t m_consumed = 0;
};

}  // namespace ft
