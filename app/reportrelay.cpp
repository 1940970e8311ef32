/*
 * Lines enter through AddLocked at the back of a queue of batches and leave from its front in
 * DrainInto. One mutex guards the queue, the waiting bytes and both flags; m_taken wakes a command
 * that waits for room. Clear makes the relay ready for a run, and Abandon ends the waiting.
 */
#include "app/reportrelay.h"

#include <algorithm>

namespace ft {

namespace {
// What a batch's lines cost while they wait: their bytes and their ends.
size_t BatchBytes(const std::string& bytes, const std::vector<size_t>& ends) {
    return bytes.size() + ends.size() * sizeof(size_t);
}
}  // namespace

void ReportRelay::ResetContent() {
    std::lock_guard lock(m_mutex);
    // The lines still waiting would be taken out by the reset anyway.
    m_batches.clear();
    m_waitingBytes = 0;
    m_reset = true;
    m_taken.notify_all();
}

void ReportRelay::AddString(std::string_view text) { AddWhenRoom(std::span<const std::string_view>(&text, 1)); }

void ReportRelay::AddStrings(std::span<const std::string_view> texts) {
    for (size_t first = 0; first < texts.size(); first += kBatchLines) {
        AddWhenRoom(texts.subspan(first, std::min(kBatchLines, texts.size() - first)));
    }
}

void ReportRelay::AddWhenRoom(std::span<const std::string_view> texts) {
    std::unique_lock lock(m_mutex);
    // The limit is tested before a slice is added, so the waiting bytes may pass it by one slice's
    // cost.
    m_taken.wait(lock, [this] { return m_waitingBytes < kMaxWaitingBytes || m_abandoned; });
    if (m_abandoned) return;
    for (std::string_view text : texts) AddLocked(text);
}

void ReportRelay::AddLocked(std::string_view text) {
    if (m_batches.empty() || m_batches.back().ends.size() >= kBatchLines) m_batches.emplace_back();
    Batch& batch = m_batches.back();
    batch.bytes.append(text);
    batch.ends.push_back(batch.bytes.size());
    // The same sum that BatchBytes takes off in DrainInto; if the two differed, m_waitingBytes
    // would not return to 0.
    m_waitingBytes += text.size() + sizeof(size_t);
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
        // Batches leave whole: with maxLines 20000 and full batches of 16384, two go, 32768 lines.
        while (!m_batches.empty() && lines < maxLines) {
            lines += m_batches.front().ends.size();
            m_waitingBytes -= BatchBytes(m_batches.front().bytes, m_batches.front().ends);
            taken.push_back(std::move(m_batches.front()));
            m_batches.pop_front();
        }
        more = !m_batches.empty();
    }
    m_taken.notify_all();
    // ResetContent dropped the older lines, so those taken here came after the reset. The box is
    // filled outside the lock, so the command can go on adding.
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
    m_waitingBytes = 0;
    m_reset = false;
    m_abandoned = false;
}

void ReportRelay::Abandon() {
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_batches.clear();
        m_waitingBytes = 0;
    }
    m_taken.notify_all();
}

}  // namespace ft
