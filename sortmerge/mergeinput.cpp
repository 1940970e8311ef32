#include "sortmerge/mergeinput.h"

namespace ft {

bool MergeInput::Open(const std::string& path, SpecialFileUse use) {
    Close();
    m_failure = InputFailure::kNone;
    m_error = 0;
    if (!m_reader.Open(path, use)) {
        m_error = m_reader.Error();
        return false;
    }
    m_length = m_reader.Length();
    return true;
}

void MergeInput::Close() {
    m_reader.Close();
    m_ahead = nullptr;
    m_current = m_previous = nullptr;
    m_lines = nullptr;
    m_outcomes = nullptr;
    m_index = m_count = m_inOrder = 0;
    m_ended = false;
}

void MergeInput::ReadThrough(MergeReadAhead* ahead, size_t lane) {
    m_ahead = ahead;
    m_lane = lane;
}

std::uint64_t MergeInput::Tell() const {
    if (m_current == nullptr) return 0;
    // Only the block that marks the end is entered without handing out its first line.
    return m_index == 0 ? m_current->lines.end : m_current->lines.PositionAfter(m_index - 1);
}

bool MergeInput::NextBlock(std::string_view& line, int& outcome) {
    if (m_ended || m_ahead == nullptr) return false;
    // The block before the current one holds no line the merge still needs.
    if (m_previous != nullptr) m_ahead->Give(m_lane, m_previous);
    m_previous = m_current;
    m_current = m_ahead->Take(m_lane);
    m_lines = m_current->lines.lines.data();
    m_outcomes = m_current->outcomes.data();
    m_count = m_current->lines.lines.size();
    m_inOrder = m_current->inOrder;
    m_index = 0;
    if (m_current->last) {
        m_ended = true;
        m_failure = m_current->failure;
        m_error = m_current->error;
        return false;
    }
    return Next(line, outcome);
}

}  // namespace ft
