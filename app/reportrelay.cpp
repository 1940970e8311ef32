#include "app/reportrelay.h"

namespace ft {

void ReportRelay::ResetContent() {
    std::lock_guard lock(m_mutex);
    // The lines still waiting would be taken out by the reset anyway.
    m_batches.clear();
    m_reset = true;
}

void ReportRelay::AddString(std::string_view text) {
    std::lock_guard lock(m_mutex);
    AddLocked(text);
}

void ReportRelay::AddStrings(std::span<const std::string_view> texts) {
    std::lock_guard lock(m_mutex);
    for (std::string_view text : texts) AddLocked(text);
}

void ReportRelay::AddLocked(std::string_view text) {
    if (m_batches.empty() || m_batches.back().ends.size() >= kBatchLines) m_batches.emplace_back();
    Batch& batch = m_batches.back();
    batch.bytes.append(text);
    batch.ends.push_back(batch.bytes.size());
}

bool ReportRelay::DrainInto(ReportBox& box, size_t maxLines) {
    std::deque<Batch> taken;
    bool reset = false;
    bool more = false;
    {
        std::lock_guard lock(m_mutex);
        reset = m_reset;
        m_reset = false;
        size_t lines = 0;
        while (!m_batches.empty() && lines < maxLines) {
            lines += m_batches.front().ends.size();
            taken.push_back(std::move(m_batches.front()));
            m_batches.pop_front();
        }
        more = !m_batches.empty();
    }
    if (reset) box.ResetContent();
    std::vector<std::string_view> views;
    for (const Batch& batch : taken) {
        views.clear();
        size_t start = 0;
        for (const size_t end : batch.ends) {
            views.emplace_back(batch.bytes.data() + start, end - start);
            start = end;
        }
        box.AddStrings(views);
    }
    return more;
}

void ReportRelay::Clear() {
    std::lock_guard lock(m_mutex);
    m_batches.clear();
    m_reset = false;
}

}  // namespace ft
