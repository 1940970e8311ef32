#include "sortmerge/runreader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "sortmerge/sortbudget.h"
#include "textio/newlinescan.h"

namespace ft {

namespace {
// Each read asks for a sixteenth of the budget, between these bounds, so that a part ends at
// most one read past where the budget is full.
constexpr size_t kMinStep = 64;
constexpr size_t kMaxStep = 1 << 20;

std::uint64_t Cost(std::uint64_t bytes, std::uint64_t lines) { return bytes + kEntryBytesPerRecord * lines; }
}  // namespace

RunReader::RunReader(InputFile& input, std::uint64_t budget, size_t spare)
    : m_input(input),
      m_budget(budget),
      m_spare(spare),
      m_step(static_cast<size_t>(std::clamp<std::uint64_t>(budget / 16, kMinStep, kMaxStep))) {}

bool RunReader::Next(char*& data, size_t& size) {
    // The bytes after the part handed out last move to the front.
    if (m_taken > 0) {
        char* buffer = m_buffer.get();
        std::memmove(buffer, buffer + m_taken, m_have - m_taken);
        m_have -= m_taken;
        m_taken = 0;
        m_lines = static_cast<std::uint64_t>(CountNewlines(buffer, buffer + m_have));
    }
    if (!Fill()) return false;
    if (m_have == 0) return false;
    m_taken = Cut();
    m_consumed += m_taken;
    data = m_buffer.get();
    size = m_taken;
    return true;
}

void RunReader::Release() {
    m_buffer.reset();
    m_capacity = 0;
    m_have = 0;
    m_taken = 0;
    m_lines = 0;
}

// Reads until the bytes and lines held cost the budget, or at least one line is there past it,
// or the input ends. False on a read error.
bool RunReader::Fill() {
    while (!m_eof && (m_lines == 0 || Cost(m_have, m_lines) < m_budget)) {
        if (m_capacity < m_have + m_step + m_spare) Grow(m_have + m_step + m_spare);
        char* at = m_buffer.get() + m_have;
        const std::int64_t got = m_input.Read(at, m_step);
        if (got < 0) return false;
        if (got == 0) {
            m_eof = true;
            break;
        }
        m_lines += static_cast<std::uint64_t>(CountNewlines(at, at + got));
        m_have += static_cast<size_t>(got);
    }
    return true;
}

// The buffer grows by doubling from kFirstCapacity up to the budget, so that a small input (or
// an empty one) does not take the whole budget at once; past the budget it doubles only for a
// line longer than that.
void RunReader::Grow(size_t needed) {
    const size_t full = static_cast<size_t>(std::min<std::uint64_t>(m_budget, SIZE_MAX / 4)) + m_step + m_spare;
    size_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
    if (m_capacity < full) capacity = std::min(capacity, full);
    capacity = std::max(capacity, needed);
    LargeBlock<char> grown = AllocateLargeBlock<char>(capacity);
    if (!grown) throw std::bad_alloc();
    if (m_have > 0) std::memcpy(grown.get(), m_buffer.get(), m_have);
    m_buffer = std::move(grown);
    m_capacity = capacity;
}

// The bytes of the next part: all that is held when the input has ended and it fits, else the
// whole lines from the front that fit the budget, at least one. The held bytes cost at most one
// read past the budget, so the cut is looked for from the back, newline by newline: the n-th
// newline ends a part of n lines.
size_t RunReader::Cut() const {
    const char* buffer = m_buffer.get();
    const bool partialLast = m_have > 0 && buffer[m_have - 1] != '\n';
    if (m_eof && Cost(m_have, m_lines + (partialLast ? 1 : 0)) <= m_budget) return m_have;
    std::uint64_t lines = m_lines;
    size_t end = m_have;
    size_t cut = 0;
    while (lines > 0) {
        cut = std::string_view(buffer, end).rfind('\n') + 1;
        if (lines == 1 || Cost(cut, lines) <= m_budget) return cut;
        end = cut - 1;
        --lines;
    }
    // No newline at all: the input's last line, longer than the budget.
    return m_have;
}

}  // namespace ft
