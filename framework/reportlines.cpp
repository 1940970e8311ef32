#include "framework/reportlines.h"

#include <algorithm>
#include <cstring>

namespace ft {

namespace {
// A batch is handed over once it holds this many bytes or lines: large enough that the calls
// into the front end do not count, small enough to stay in the processor's caches.
constexpr size_t kBatchBytes = 1 << 20;
constexpr size_t kBatchLines = 1 << 15;
}  // namespace

char* ReportLines::Append(size_t size) {
    if (m_used >= kBatchBytes || m_ends.size() >= kBatchLines) Flush();
    const size_t start = m_used;
    m_used += size + 1;
    // The storage only grows, and is not cleared between batches.
    if (m_used > m_bytes.size()) m_bytes.resize(std::max(m_used, 2 * m_bytes.size()));
    m_bytes[start + size] = '\n';
    m_ends.push_back(start + size);
    return m_bytes.data() + start;
}

void ReportLines::Add(std::string_view text) {
    char* room = Append(text.size());
    if (!text.empty()) std::memcpy(room, text.data(), text.size());
}

void ReportLines::Flush() {
    if (m_ends.empty()) return;
    m_texts.clear();
    size_t start = 0;
    for (size_t end : m_ends) {
        m_texts.emplace_back(m_bytes.data() + start, end - start);
        start = end + 1;
    }
    m_report.AddJoinedStrings(std::string_view(m_bytes.data(), m_used), m_texts);
    m_used = 0;
    m_ends.clear();
}

}  // namespace ft
