// Reads a file line by line, in large blocks. A line is returned with its newline, if it has
// one, and may be of any length: it is never cut into pieces. A zero byte is ordinary data.
// In text mode a CR LF pair reads as a single newline; in binary mode CR is an ordinary byte.
// Lines come one at a time (ReadLine, each valid until the next call) or a block at a time
// (ReadBlock, valid as long as the block that holds their bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/bytebuffer.h"
#include "textio/inputfile.h"
#include "textio/lineend.h"

namespace ft {

// The whole lines of one block of a file. The lines point into `bytes`, which the block owns,
// so they stay valid while the block lives and is not read into again.
struct LineBlock {
    ByteBuffer bytes;
    std::vector<std::string_view> lines;
    std::uint64_t offset = 0;            // where bytes[0] stands in the file
    std::uint64_t end = 0;               // where the last line ends in the file
    LineEnd firstLineEnd = LineEnd::LF;  // the reader's FirstLineEnd after the last line, LF while none

    // Bytes of the file up to the end of lines[i].
    std::uint64_t PositionAfter(size_t i) const {
        return i + 1 < lines.size() ? offset + static_cast<std::uint64_t>(lines[i + 1].data() - bytes.data()) : end;
    }
};

class LineReader {
public:
    explicit LineReader(TextMode mode = TextMode::Text);

    // False when the file cannot be opened for reading (InputFile::Open).
    bool Open(const std::string& path, SpecialFileUse use = SpecialFileUse::kWait);
    // A read after a stop request fails with EINTR (InputFile::StopWhen).
    void StopWhen(const StopToken& stop) { m_file.StopWhen(stop); }
    void Close() { m_file.Close(); }

    // The next line, valid until the next call. False at the end of the file or on a read
    // error (see Failed); the part of a line read before the error is not a line.
    bool ReadLine(std::string_view& line);

    // The next lines, at least one and at most `maxLines`: every whole line the reader holds
    // after reading one more block if it had none. The block takes over the bytes they point
    // into, and the reader goes on in the storage the block held before, so a block can be
    // handed back to be read into again once its lines are no longer needed. False at the
    // end of the file or on a read error (see Failed).
    bool ReadBlock(LineBlock& block, size_t maxLines);

    bool Failed() const { return m_failed; }

    // The file being read, for a reading of its own before the first line (textio/inputcopy.h).
    InputFile& File() { return m_file; }

    // The system's error number of a failed Open or of the read error behind Failed().
    int Error() const { return m_file.Error(); }

    // The line end of the first line that had one; none while no line had one.
    std::optional<LineEnd> FirstLineEnd() const { return m_firstLineEnd; }

    // Bytes of the file consumed by the lines returned so far, and the file's length.
    std::uint64_t Tell() const { return m_consumed; }
    std::uint64_t Length() const { return m_file.Length(); }

private:
    bool Refill();
    bool TakeBufferedLine(size_t searched, std::string_view& line);
    std::string_view TakeLineEndingAt(size_t newline);

    InputFile m_file;
    TextMode m_mode;
    ByteBuffer m_buffer;
    size_t m_begin = 0;  // first byte not yet returned
    size_t m_end = 0;    // one past the last byte read
    bool m_eof = false;
    bool m_failed = false;
    std::optional<LineEnd> m_firstLineEnd;
    std::uint64_t m_consumed = 0;
};

}  // namespace ft
