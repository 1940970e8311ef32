// The lines of the report box, held compactly: the bytes of all lines back to back in blocks that
// never move, and for each line the place where it ends (8 bytes a line). A report of a hundred
// million short lines so costs about its own size, where a string per line would cost five
// times that. Blocks and the table of ends are shared with the copies taken of the report
// (ReportText), so that "Kopieer" takes the report without copying its bytes; the store only ever
// appends behind what a copy sees, and starts new blocks when it is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ft {

// The report's lines as they stood when it was taken: read only, cheap to copy.
class ReportText {
public:
    std::int64_t Count() const { return m_count; }
    // Line `index` (0 <= index < Count()), without a line end.
    std::string_view Line(std::int64_t index) const;
    // The bytes of all lines together, line ends not counted.
    std::uint64_t TextBytes() const { return m_count == 0 ? 0 : End(m_count - 1); }

protected:
    struct Block {
        std::shared_ptr<char[]> bytes;
        std::uint64_t first = 0;  // the place of its first byte among the bytes of all lines
        std::size_t size = 0;     // room
        std::size_t used = 0;
    };
    static constexpr int kEndsPerChunkShift = 16;
    static constexpr std::int64_t kEndsPerChunk = std::int64_t{1} << kEndsPerChunkShift;

    std::uint64_t End(std::int64_t index) const {
        return m_ends[static_cast<std::size_t>(index >> kEndsPerChunkShift)][index & (kEndsPerChunk - 1)];
    }
    const Block& BlockHolding(std::uint64_t first) const;

    std::vector<Block> m_blocks;
    // Where line i ends among the bytes of all lines, in chunks of kEndsPerChunk; line i starts
    // where line i - 1 ends. A line never spans two blocks.
    std::vector<std::shared_ptr<std::uint64_t[]>> m_ends;
    std::int64_t m_count = 0;
};

class ReportStore : public ReportText {
public:
    void Clear();
    // Memory that cannot be had throws std::bad_alloc and leaves the store as it was.
    void Append(std::string_view line);
    void Append(std::span<const std::string_view> lines);
    // The lines as they stand now; later appends and a Clear leave it unchanged.
    ReportText Snapshot() const { return *this; }

private:
    char* RoomFor(std::size_t size);
};

}  // namespace ft
