#include "app/reportstore.h"

#include <algorithm>
#include <cstring>

namespace ft {

namespace {
// Blocks start small, for the few lines of a preview, and double up to kLargestBlock; a longer
// line gets a block of its own size. The room of a block is not touched before it is used, so the
// unused end of the last block costs address space, not memory.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{64} << 20;
}  // namespace

const ReportText::Block& ReportText::BlockHolding(std::uint64_t first) const {
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), first,
                                        [](std::uint64_t at, const Block& block) { return at < block.first; });
    return *(after - 1);
}

std::string_view ReportText::Line(std::int64_t index) const {
    const std::uint64_t start = index == 0 ? 0 : End(index - 1);
    const std::uint64_t end = End(index);
    if (start == end) return {};
    const Block& block = BlockHolding(start);
    return {block.bytes.get() + (start - block.first), static_cast<std::size_t>(end - start)};
}

void ReportStore::Clear() {
    m_blocks.clear();
    m_ends.clear();
    m_count = 0;
}

// The room for `size` more bytes at the end of the last block, or of a new one.
char* ReportStore::RoomFor(std::size_t size) {
    if (!m_blocks.empty() && m_blocks.back().size - m_blocks.back().used >= size) {
        return m_blocks.back().bytes.get() + m_blocks.back().used;
    }
    Block block;
    block.first = TextBytes();
    block.size = std::max(size, m_blocks.empty() ? kFirstBlock : std::min(2 * m_blocks.back().size, kLargestBlock));
    block.bytes = std::shared_ptr<char[]>(new char[block.size]);
    m_blocks.reserve(m_blocks.size() + 1);
    m_blocks.push_back(std::move(block));
    return m_blocks.back().bytes.get();
}

void ReportStore::Append(std::string_view line) {
    if (m_count == static_cast<std::int64_t>(m_ends.size()) * kEndsPerChunk) {
        m_ends.reserve(m_ends.size() + 1);
        m_ends.push_back(std::shared_ptr<std::uint64_t[]>(new std::uint64_t[kEndsPerChunk]));
    }
    std::uint64_t end = TextBytes();
    if (!line.empty()) {
        std::memcpy(RoomFor(line.size()), line.data(), line.size());
        m_blocks.back().used += line.size();
        end += line.size();
    }
    m_ends.back()[m_count & (kEndsPerChunk - 1)] = end;
    ++m_count;
}

void ReportStore::Append(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) Append(line);
}

}  // namespace ft
