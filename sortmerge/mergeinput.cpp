#include "sortmerge/mergeinput.h"

namespace ft {

namespace {

// Blocks per input: one being read, one queued, and the merge's current and previous ones,
// with room for the reading to run ahead a little.
constexpr int kBatches = 6;

// At most this many lines per block, so that a file of very short lines does not make the
// line tables large.
constexpr size_t kMaxLines = 1 << 15;

signed char Sign(int outcome) { return static_cast<signed char>((outcome > 0) - (outcome < 0)); }

}  // namespace

MergeInput::MergeInput() = default;

MergeInput::~MergeInput() { Close(); }

bool MergeInput::Open(const std::string& path) {
    Close();
    m_failed = false;
    if (!m_reader.Open(path)) return false;
    m_length = m_reader.Length();
    return true;
}

void MergeInput::Start(const KeySet& keys) {
    m_keys = keys;
    if (m_batches.empty()) {
        for (int i = 0; i < kBatches; ++i) m_batches.push_back(std::make_unique<Batch>());
    }
    m_free.clear();
    for (const auto& batch : m_batches) m_free.push_back(batch.get());
    m_thread = std::thread(&MergeInput::ReadAhead, this);
}

void MergeInput::Close() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_freed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    m_reader.Close();
    m_stop = false;
    m_ready.clear();
    m_free.clear();
    m_current = m_previous = nullptr;
    m_lines = nullptr;
    m_outcomes = nullptr;
    m_index = m_count = 0;
    m_ended = false;
}

std::uint64_t MergeInput::Tell() const {
    if (m_current == nullptr) return 0;
    // Only the block that marks the end is entered without handing out its first line.
    return m_index == 0 ? m_current->lines.end : m_current->lines.PositionAfter(m_index - 1);
}

bool MergeInput::NextBlock(std::string_view& line, int& outcome) {
    if (m_ended) return false;
    // The block before the current one holds no line the merge still needs.
    if (m_previous != nullptr) Release(m_previous);
    m_previous = m_current;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_filled.wait(lock, [this] { return !m_ready.empty(); });
        m_current = m_ready.front();
        m_ready.pop_front();
    }
    m_lines = m_current->lines.lines.data();
    m_outcomes = m_current->outcomes.data();
    m_count = m_current->lines.lines.size();
    m_index = 0;
    if (m_current->last) {
        m_ended = true;
        m_failed = m_current->failed;
        return false;
    }
    return Next(line, outcome);
}

MergeInput::Batch* MergeInput::TakeFree() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [this] { return m_stop || !m_free.empty(); });
    if (m_stop) return nullptr;
    Batch* batch = m_free.back();
    m_free.pop_back();
    return batch;
}

void MergeInput::Release(Batch* batch) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(batch);
    }
    m_freed.notify_one();
}

void MergeInput::Hand(Batch* batch) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ready.push_back(batch);
    }
    m_filled.notify_one();
}

// The thread: reads block after block until the end of the file, a read error, or Close.
void MergeInput::ReadAhead() {
    // The last line of the block before, copied: that block may be read into again before the
    // next block's first line has been compared with it.
    std::string previous;
    bool first = true;
    for (;;) {
        Batch* batch = TakeFree();
        if (batch == nullptr) return;
        LineBlock& block = batch->lines;
        if (!m_reader.ReadBlock(block, kMaxLines)) {
            batch->last = true;
            batch->failed = m_reader.Failed();
            block.end = m_reader.Tell();
            block.firstLineEnd = m_reader.FirstLineEnd();
            batch->outcomes.clear();
            Hand(batch);
            return;
        }
        batch->last = batch->failed = false;
        const std::vector<std::string_view>& lines = block.lines;
        batch->outcomes.resize(lines.size());
        signed char* outcomes = batch->outcomes.data();
        outcomes[0] = first ? 1 : Sign(m_keys.CompareRecords(lines[0], previous));
        for (size_t i = 1; i < lines.size(); ++i) outcomes[i] = Sign(m_keys.CompareRecords(lines[i], lines[i - 1]));
        previous.assign(lines.back());
        first = false;
        Hand(batch);
    }
}

}  // namespace ft
