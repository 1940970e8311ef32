#include "sortmerge/mergeinput.h"

namespace ft {

namespace {

// Blocks per input: one being read, some queued, and the merge's current and previous ones.
constexpr int kBatches = 8;

// At most this many lines per block, so that a file of very short lines does not make the
// line tables large.
constexpr size_t kMaxLines = 1 << 13;

signed char Sign(int outcome) { return static_cast<signed char>((outcome > 0) - (outcome < 0)); }

}  // namespace

MergeInput::MergeInput() = default;

MergeInput::~MergeInput() = default;

bool MergeInput::Open(const std::string& path) {
    Close();
    m_failed = false;
    if (!m_reader.Open(path)) return false;
    m_length = m_reader.Length();
    return true;
}

void MergeInput::Close() {
    m_reader.Close();
    m_ahead = nullptr;
    m_free.clear();
    m_ready.clear();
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
    if (m_ended || m_ahead == nullptr) return false;
    // The block before the current one holds no line the merge still needs.
    if (m_previous != nullptr) Release(m_previous);
    m_previous = m_current;
    {
        std::unique_lock<std::mutex> lock(m_ahead->m_mutex);
        m_ahead->m_filled.wait(lock, [this] { return !m_ready.empty(); });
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

void MergeInput::Release(Batch* batch) {
    {
        const std::lock_guard<std::mutex> lock(m_ahead->m_mutex);
        m_free.push_back(batch);
    }
    m_ahead->m_freed.notify_one();
}

// On the read-ahead thread: reads the next block into `batch` and compares each of its lines
// with the line before it.
void MergeInput::Fill(Batch& batch, const KeySet& keys) {
    LineBlock& block = batch.lines;
    if (!m_reader.ReadBlock(block, kMaxLines)) {
        batch.last = true;
        batch.failed = m_reader.Failed();
        block.end = m_reader.Tell();
        block.firstLineEnd = m_reader.FirstLineEnd();
        batch.outcomes.clear();
        return;
    }
    batch.last = batch.failed = false;
    const std::vector<std::string_view>& lines = block.lines;
    batch.outcomes.resize(lines.size());
    signed char* outcomes = batch.outcomes.data();
    outcomes[0] = m_first ? 1 : Sign(keys.CompareRecords(lines[0], m_lastLine));
    for (size_t i = 1; i < lines.size(); ++i) outcomes[i] = Sign(keys.CompareRecords(lines[i], lines[i - 1]));
    m_lastLine.assign(lines.back());
    m_first = false;
}

void MergeReadAhead::Start(const KeySet& keys, std::initializer_list<MergeInput*> inputs, WriteQueue* output) {
    Stop();
    m_keys = keys;
    m_output = output;
    m_inputs.assign(inputs.begin(), inputs.end());
    for (MergeInput* input : m_inputs) {
        if (input->m_batches.empty()) {
            for (int i = 0; i < kBatches; ++i) {
                auto batch = std::make_unique<MergeInput::Batch>();
                batch->lines.lines.reserve(kMaxLines);
                batch->outcomes.reserve(kMaxLines);
                input->m_batches.push_back(std::move(batch));
            }
        }
        input->m_free.clear();
        for (const auto& batch : input->m_batches) input->m_free.push_back(batch.get());
        input->m_ready.clear();
        input->m_done = false;
        input->m_first = true;
        input->m_ahead = this;
    }
    m_thread = std::thread(&MergeReadAhead::Run, this);
}

void MergeReadAhead::Stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_freed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    m_stop = false;
}

void MergeReadAhead::Wake() {
    // Taking the lock orders the wake after the thread's check of the queue, so it is not lost.
    { const std::lock_guard<std::mutex> lock(m_mutex); }
    m_freed.notify_one();
}

// The input to read for next: one with room and not at its end, with the fewest blocks ready.
MergeInput* MergeReadAhead::Choose() const {
    MergeInput* chosen = nullptr;
    for (MergeInput* input : m_inputs) {
        if (input->m_done || input->m_free.empty()) continue;
        if (chosen == nullptr || input->m_ready.size() < chosen->m_ready.size()) chosen = input;
    }
    return chosen;
}

void MergeReadAhead::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        MergeInput* input = nullptr;
        m_freed.wait(lock, [&] {
            if (m_stop) return true;
            input = Choose();
            return input != nullptr || (m_output != nullptr && m_output->Writable());
        });
        if (m_stop) return;
        // Reading comes first, since the merge waits for blocks; output is written only while
        // every input has its blocks in flight, and the merge writes it when that falls behind.
        if (input == nullptr) {
            lock.unlock();
            m_output->WriteOne();
            lock.lock();
            continue;
        }
        MergeInput::Batch* batch = input->m_free.back();
        input->m_free.pop_back();
        lock.unlock();
        input->Fill(*batch, m_keys);
        lock.lock();
        input->m_done = batch->last;
        input->m_ready.push_back(batch);
        m_filled.notify_all();
    }
}

}  // namespace ft
