#include "sortmerge/mergereadahead.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "sortmerge/mergeinput.h"

namespace ft {

namespace {

// Blocks per input: one being read, some ready, and the merge's current and previous ones.
constexpr size_t kBatches = 8;

// At most this many lines per block, so that a file of very short lines does not make the
// line tables large.
constexpr size_t kMaxLines = 1 << 13;

constexpr size_t kNoLane = static_cast<size_t>(-1);

// The reading thread, idle, is woken when a lane has this many blocks to read into; the merge,
// waiting for a lane, when the lane has this many ready (or its last one).
constexpr size_t kWakeFree = kBatches / 2;
constexpr size_t kWakeReady = 2;

signed char Sign(int outcome) { return static_cast<signed char>((outcome > 0) - (outcome < 0)); }

// Gives the file's last line, which has no newline, one: written just after it in the block's
// bytes, which the block owns up to their end.
void CompleteLastLine(LineBlock& block) {
    std::vector<std::string_view>& lines = block.lines;
    const size_t end = static_cast<size_t>(lines.back().data() - block.bytes.data()) + lines.back().size();
    if (end == block.bytes.size()) {
        // No byte to spare (the reader leaves room, so this is not expected): grow the bytes
        // and point the lines at their new place.
        std::vector<size_t> offsets;
        offsets.reserve(lines.size());
        for (const std::string_view line : lines)
            offsets.push_back(static_cast<size_t>(line.data() - block.bytes.data()));
        block.bytes.resize(end + 1);
        for (size_t i = 0; i < lines.size(); ++i) lines[i] = {block.bytes.data() + offsets[i], lines[i].size()};
    }
    block.bytes.data()[end] = '\n';
    lines.back() = {lines.back().data(), lines.back().size() + 1};
}

// The sign of each line's comparison with the line before it, from the second line on.
template <typename Compare>
void CompareNeighbours(const std::vector<std::string_view>& lines, signed char* outcomes, Compare compare) {
    for (size_t i = 1; i < lines.size(); ++i) outcomes[i] = Sign(compare(lines[i], lines[i - 1]));
}

}  // namespace

void MergeReadAhead::Start(const KeySet& keys, std::span<MergeInput* const> inputs, WriteQueue* output,
                           ReadAheadInput kind) {
    Stop();
    m_keys = keys;
    m_kind = kind;
    m_output = output;
    m_sources.resize(inputs.size());
    m_shared.lanes.resize(inputs.size());
    m_shared.waitedLane = kNoLane;
    size_t lane = 0;
    for (MergeInput* input : inputs) {
        Source& source = m_sources[lane];
        while (source.batches.size() < kBatches) {
            auto batch = std::make_unique<MergeBatch>();
            batch->lines.lines.reserve(kMaxLines);
            batch->outcomes.reserve(kMaxLines);
            source.batches.push_back(std::move(batch));
        }
        source.reader = &input->Reader();
        source.lastLine = {};
        source.first = true;
        Shared::Lane& shared = m_shared.lanes[lane];
        shared.free.clear();
        shared.free.reserve(kBatches);
        for (const auto& batch : source.batches) shared.free.push_back(batch.get());
        shared.ready.clear();
        shared.ready.reserve(kBatches);
        shared.reading = false;
        shared.done = false;
        input->ReadThrough(this, lane);
        ++lane;
    }
    m_shared.idle = false;
    m_thread = std::thread(&MergeReadAhead::Run, this);
}

void MergeReadAhead::Stop() {
    {
        const std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.stop = true;
    }
    m_shared.freed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    m_shared.stop = false;
}

void MergeReadAhead::Release() {
    Stop();
    m_sources.clear();
    m_shared.lanes.clear();
}

void MergeReadAhead::Wake() {
    // Under the lock, so that the wake comes after a thread's check of the queue and is not lost.
    const std::lock_guard<std::mutex> lock(m_shared.mutex);
    if (m_shared.idle) m_shared.freed.notify_one();
}

MergeBatch* MergeReadAhead::Take(size_t lane) {
    std::unique_lock<std::mutex> lock(m_shared.mutex);
    Shared::Lane& shared = m_shared.lanes[lane];
    // Rather than wait while the reading thread is at this input, the merge reads ahead for
    // this one or for another itself.
    while (shared.ready.empty()) {
        const size_t other = CanRead(shared) ? lane : Choose();
        if (other != kNoLane) {
            ReadBlockOf(lock, other);
            continue;
        }
        m_shared.waitedLane = lane;
        m_shared.filled.wait(lock, [&] { return !shared.ready.empty(); });
        m_shared.waitedLane = kNoLane;
    }
    MergeBatch* batch = shared.ready.front();
    shared.ready.erase(shared.ready.begin());
    if (m_shared.comparing == batch) {
        m_shared.mergeWaitsForCompare = true;
        m_shared.filled.wait(lock, [&] { return m_shared.comparing != batch; });
        m_shared.mergeWaitsForCompare = false;
    }
    lock.unlock();
    if (!batch->compared) Compare(*batch);
    return batch;
}

void MergeReadAhead::Give(size_t lane, MergeBatch* batch) {
    const std::lock_guard<std::mutex> lock(m_shared.mutex);
    std::vector<MergeBatch*>& free = m_shared.lanes[lane].free;
    free.push_back(batch);  // within the room reserved for every block
    if (m_shared.idle && free.size() >= kWakeFree) m_shared.freed.notify_one();
}

// With the lock held: the input to read for next, one with room and not at its end, with the
// fewest blocks ready; kNoLane when there is none.
size_t MergeReadAhead::Choose() const {
    size_t chosen = kNoLane;
    for (size_t lane = 0; lane < m_shared.lanes.size(); ++lane) {
        const Shared::Lane& shared = m_shared.lanes[lane];
        if (!CanRead(shared)) continue;
        if (chosen == kNoLane || shared.ready.size() < m_shared.lanes[chosen].ready.size()) chosen = lane;
    }
    return chosen;
}

// With the lock held: a ready block of a merge's input whose lines are not compared yet, the
// first one of its lane; none when there is none.
MergeBatch* MergeReadAhead::NotCompared() const {
    if (m_kind != ReadAheadInput::kMergeFile) return nullptr;
    for (const Shared::Lane& shared : m_shared.lanes) {
        for (MergeBatch* batch : shared.ready) {
            if (!batch->compared) return batch;
        }
    }
    return nullptr;
}

// With the lock held: wakes the merge if it waits for a lane that has a block ready.
void MergeReadAhead::WakeWaitingMerge() {
    const size_t waited = m_shared.waitedLane;
    if (waited != kNoLane && !m_shared.lanes[waited].ready.empty()) m_shared.filled.notify_all();
}

void MergeReadAhead::Run() {
    std::unique_lock<std::mutex> lock(m_shared.mutex);
    for (;;) {
        size_t lane = kNoLane;
        bool write = false;
        MergeBatch* compare = nullptr;
        m_shared.idle = true;
        m_shared.freed.wait(lock, [&] {
            if (m_shared.stop) return true;
            lane = Choose();
            if (lane != kNoLane) return true;
            WakeWaitingMerge();  // there is nothing more to read for it now
            write = m_output != nullptr && m_output->Writable();
            compare = write ? nullptr : NotCompared();
            return write || compare != nullptr;
        });
        m_shared.idle = false;
        if (m_shared.stop) return;
        // Reading comes first, since the merge waits for blocks; output is written and lines
        // compared only while every input has its blocks in flight, and the merge does both
        // itself when that falls behind.
        if (write) {
            lock.unlock();
            m_output->WriteOne();
            lock.lock();
            continue;
        }
        if (compare != nullptr) {
            CompareHere(lock, *compare);
            continue;
        }
        ReadBlockOf(lock, lane);
    }
}

// With the lock held: reads the next block of input `lane` without the lock, into a free block,
// and adds it to the ready ones. Either thread: the lane is marked as being read meanwhile.
void MergeReadAhead::ReadBlockOf(std::unique_lock<std::mutex>& lock, size_t lane) {
    Shared::Lane& shared = m_shared.lanes[lane];
    MergeBatch* batch = shared.free.back();
    shared.free.pop_back();
    shared.reading = true;
    lock.unlock();
    Fill(m_sources[lane], *batch);
    lock.lock();
    shared.reading = false;
    shared.done = batch->last;
    shared.ready.push_back(batch);  // within the room reserved for every block
    if (m_shared.waitedLane == lane && (shared.ready.size() >= kWakeReady || shared.done)) {
        m_shared.filled.notify_all();
    }
}

// With the lock held: compares the lines of a ready block without the lock, unless the merge
// takes it first.
void MergeReadAhead::CompareHere(std::unique_lock<std::mutex>& lock, MergeBatch& batch) {
    m_shared.comparing = &batch;
    lock.unlock();
    Compare(batch);
    lock.lock();
    m_shared.comparing = nullptr;
    if (m_shared.mergeWaitsForCompare) m_shared.filled.notify_all();
}

// Reads the next block into `batch`. A line too long for the memory left ends the input there,
// as a failure the merge reports.
void MergeReadAhead::Fill(Source& source, MergeBatch& batch) const {
    try {
        Read(source, batch);
    } catch (const std::bad_alloc&) {
        batch.lines.lines.clear();
        batch.outcomes.clear();
        batch.inOrder = 0;
        batch.compared = true;
        batch.last = true;
        batch.failure = InputFailure::kOutOfMemory;
        batch.error = ENOMEM;
    }
}

// Reads the next block.
void MergeReadAhead::Read(Source& source, MergeBatch& batch) const {
    LineReader& reader = *source.reader;
    LineBlock& block = batch.lines;
    batch.failure = InputFailure::kNone;
    batch.error = 0;
    batch.bomLeftOut = false;
    batch.compared = true;  // until there are lines to compare
    batch.last = !reader.ReadBlock(block, kMaxLines);
    if (batch.last) {
        if (reader.Failed()) {
            batch.failure = InputFailure::kRead;
            batch.error = reader.Error();
        }
        block.end = reader.Tell();
        batch.outcomes.clear();
        batch.inOrder = 0;
        batch.firstLineEnd = reader.FirstLineEnd();
        return;
    }
    std::vector<std::string_view>& lines = block.lines;
    if (lines.back().back() != '\n') CompleteLastLine(block);
    batch.firstLineEnd = reader.FirstLineEnd();
    if (m_kind == ReadAheadInput::kSortRun) {
        batch.outcomes.assign(lines.size(), 1);
        batch.inOrder = lines.size();
        return;
    }

    // A byte-order mark at the file's start that the keys leave out: the first line is compared
    // without it, as the sort compares it. The merge writes it with the line.
    if (source.first && m_keys.LeavesOutByteOrderMark() && lines[0].starts_with(kUtf8Bom)) {
        lines[0].remove_prefix(kUtf8Bom.size());
        batch.bomLeftOut = true;
    }
    batch.first = source.first;
    batch.before = source.lastLine;
    batch.compared = false;
    source.lastLine = lines.back();
    source.first = false;
}

// Compares each line of a block of a merge's input with the line before it, and marks where
// the lines stop being in order.
void MergeReadAhead::Compare(MergeBatch& batch) const {
    const std::vector<std::string_view>& lines = batch.lines.lines;
    batch.outcomes.resize(lines.size());
    signed char* outcomes = batch.outcomes.data();
    outcomes[0] = batch.first ? 1 : Sign(m_keys.CompareRecords(lines[0], batch.before));
    if (m_keys.IsWholeRecord()) {
        CompareNeighbours(lines, outcomes,
                          [this](std::string_view a, std::string_view b) { return m_keys.CompareWhole(a, b); });
    } else {
        CompareNeighbours(lines, outcomes,
                          [this](std::string_view a, std::string_view b) { return m_keys.CompareRecords(a, b); });
    }
    batch.inOrder = static_cast<size_t>(
        std::find_if(outcomes, outcomes + lines.size(), [](signed char o) { return o < 0; }) - outcomes);
    batch.compared = true;
}

}  // namespace ft
