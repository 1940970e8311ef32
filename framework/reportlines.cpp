#include "framework/reportlines.h"

#include <cstring>

namespace ft {

namespace {
// A batch is handed over once it holds this many bytes or lines: large enough that the calls
// into the front end do not count, small enough to stay in the processor's caches.
constexpr size_t kBatchBytes = 1 << 20;
constexpr size_t kBatchLines = 1 << 15;
}  // namespace

char* ReportLines::Append(size_t size) {
    if (m_bytes.size() >= kBatchBytes || m_ends.size() >= kBatchLines) Flush();
    const size_t start = m_bytes.size();
    m_bytes.resize(start + size);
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
        start = end;
    }
    m_report.AddStrings(m_texts);
    m_bytes.clear();
    m_ends.clear();
}

}  // namespace ft
