#include "textio/linereader.h"

#include <algorithm>
#include <cstring>

#include "textio/newlinescan.h"

namespace ft {

namespace {
constexpr size_t kBlockSize = 1 << 17;
}

LineReader::LineReader(TextMode mode) : m_mode(mode) {}

bool LineReader::Open(const std::string& path, SpecialFileUse use) {
    m_begin = m_end = 0;
    m_eof = m_failed = false;
    m_firstLineEnd.reset();
    m_consumed = 0;
    if (!m_file.Open(path, use)) return false;
    if (m_buffer.size() < kBlockSize) m_buffer.resize(kBlockSize);
    return true;
}

// Moves the unread tail to the front, grows the buffer if the tail fills it, and reads one
// more block (at most a block, so that a buffer handed over by ReadBlock with a long unread
// tail does not make the next buffer larger and larger). False when nothing more can be read.
// The buffer grows by a quarter, in place where it can, so a line of any length costs little
// more than its own bytes.
bool LineReader::Refill() {
    if (m_eof || m_failed || !m_file.IsOpen()) return false;
    const size_t tail = m_end - m_begin;
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, tail);
        m_begin = 0;
        m_end = tail;
    }
    if (m_buffer.size() - m_end < kBlockSize / 2) {
        m_buffer.resize(m_buffer.size() + std::max(kBlockSize, m_buffer.size() / 4));
    }
    const size_t room = std::min(m_buffer.size() - m_end, kBlockSize);
    const std::int64_t got = m_file.Read(m_buffer.data() + m_end, room);
    if (got < 0) {
        m_failed = true;
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += static_cast<size_t>(got);
    return true;
}

// Takes the next whole line out of the buffer; the bytes from m_begin up to `searched` are
// known to hold no newline. False when the buffer holds no whole line.
bool LineReader::TakeBufferedLine(size_t searched, std::string_view& line) {
    const void* hit = std::memchr(m_buffer.data() + searched, '\n', m_end - searched);
    if (hit == nullptr) return false;
    line = TakeLineEndingAt(static_cast<size_t>(static_cast<const char*>(hit) - m_buffer.data()));
    return true;
}

namespace {

// The line from `start` up to the newline at `newline`, as the mode reads it.
std::string_view LineAt(char* base, size_t start, size_t newline, TextMode mode) {
    if (mode == TextMode::Text) return TextModeLine(base + start, base + newline);
    return std::string_view(base + start, newline + 1 - start);
}

}  // namespace

// Takes the line from m_begin up to the newline at `newline` out of the buffer.
std::string_view LineReader::TakeLineEndingAt(size_t newline) {
    char* base = m_buffer.data();
    const size_t start = m_begin;
    m_begin = newline + 1;
    m_consumed += m_begin - start;
    if (!m_firstLineEnd) m_firstLineEnd = FirstLineEndIn(std::string_view(base + start, newline + 1 - start));
    return LineAt(base, start, newline, m_mode);
}

bool LineReader::ReadLine(std::string_view& line) {
    size_t searched = m_begin;
    for (;;) {
        if (TakeBufferedLine(searched, line)) return true;
        searched = m_end - m_begin;  // offset of the unsearched part after Refill moves the tail
        if (!Refill()) {
            if (m_failed || m_end == m_begin) return false;
            // The last line of a file without a final newline.
            line = std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
            m_consumed += m_end - m_begin;
            m_begin = m_end;
            return true;
        }
    }
}

bool LineReader::ReadBlock(LineBlock& block, size_t maxLines) {
    block.lines.clear();
    std::string_view line;
    if (!ReadLine(line)) return false;
    block.lines.push_back(line);
    // The rest of the buffer's whole lines, with the reader's state kept in locals (the first
    // line has settled the first line end, if there is any newline to come).
    char* const base = m_buffer.data();
    const TextMode mode = m_mode;
    std::vector<std::string_view>& lines = block.lines;
    size_t begin = m_begin;
    ForEachNewline(base, begin, m_end, [&](size_t newline) {
        if (lines.size() == maxLines) return false;
        lines.push_back(LineAt(base, begin, newline, mode));
        begin = newline + 1;
        return true;
    });
    m_consumed += begin - m_begin;
    m_begin = begin;
    block.offset = m_consumed - m_begin;
    block.end = m_consumed;
    block.firstLineEnd = m_firstLineEnd.value_or(LineEnd::LF);

    // The block keeps the bytes; the unread tail moves to the front of the block's old storage.
    std::swap(block.bytes, m_buffer);
    const size_t tail = m_end - m_begin;
    const size_t wanted = std::max(kBlockSize, tail + kBlockSize / 2);
    if (m_buffer.size() < wanted) m_buffer.resize(wanted);
    std::memcpy(m_buffer.data(), block.bytes.data() + m_begin, tail);
    m_begin = 0;
    m_end = tail;
    return true;
}

}  // namespace ft
