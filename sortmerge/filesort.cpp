#include "sortmerge/filesort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "framework/format.h"
#include "framework/parallel.h"
#include "sortmerge/quicksort.h"
#include "textio/newlinescan.h"

namespace ft {

namespace {
// Room after the file's bytes for the newline of a last line without one.
constexpr size_t kSpare = 1;

// Blocks from this size on are laid out and written by all threads.
constexpr size_t kPartedSize = 8 << 20;

// The write gathers the sorted records in rounds of kChunksPerRound chunks of kChunkRecords
// records each, which the threads take in turn.
constexpr std::int64_t kChunkRecords = 1 << 13;
constexpr int kChunksPerRound = 8;

// Records shorter than this are copied into their chunk's bytes while the chunk holds less
// than kChunkBytes; the others are written from the block.
constexpr size_t kCopiedRecord = 4096;
constexpr size_t kChunkBytes = 1 << 20;
}  // namespace

FileSorter::FileSorter(const Operations& ops, const SortOptions& options)
    : m_ops(ops),
      m_options(options),
      m_threads(std::clamp<int>(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads)),
      m_outOfMemory(SortFailed(kOutOfMemoryText)) {
    m_keys.m_nSortOrder = options.m_nSortOrder;
}

void FileSorter::Release() {
    m_sortKey.reset();
    m_pOffsets.reset();
    m_pRecords = FileBytes{};
}

CommandResult FileSorter::RunSort(const std::string& input, const std::string& output, std::string_view keys) {
    CommandResult result = SortFile(input, output, keys);
    Release();
    return result;
}

// Memory that runs out anywhere in the sort, also a thread that cannot be started, ends it as
// "Onvoldoende geheugen": the output file is not yet committed, so its temporary file goes and
// the target stays as it was. That result is made before the sort starts (when the sorter is
// made, and again after it was given), so that giving it needs no memory.
CommandResult FileSorter::SortFile(const std::string& input, const std::string& output, std::string_view keys) {
    if (!m_outOfMemory.status) m_outOfMemory = SortFailed(kOutOfMemoryText);
    try {
        return SortSteps(input, output, keys);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    Release();
    return std::exchange(m_outOfMemory, CommandResult{});
}

CommandResult FileSorter::SortSteps(const std::string& input, const std::string& output, std::string_view keys) {
    if (input.empty()) return SortFailed(kSortNoInput);
    InputFile in;
    if (!in.Open(input)) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});
    if (m_keys.ParseKeyPositions(keys) != 0) return SortFailed(kSortBadKeys);
    m_nRecordCount = LoadRecords(in);
    if (in.Error() != 0) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});

    // An empty input sorts to an empty output.
    m_ops.progress.SetPos(0);
    if (m_nRecordCount > 0) QuickSort(0, m_nRecordCount - 1);
    m_ops.progress.SetPos(100);
    in.Close();

    const std::string& target = output.empty() ? input : output;
    SafeOutputFile out(m_lineEnd);
    m_nEqualCount = 0;
    std::vector<std::string_view> shown;
    bool written = out.Open(target) && WriteRecords(out, m_nRecordCount, shown);
    // Made before the commit: once the target is replaced, the sort has nothing left that can fail.
    CommandResult done = SortDone(m_nRecordCount, m_nEqualCount);
    if (!written || !out.Commit()) {
        return SortFailed(kSortCannotWrite, FileProblem{target, out.Error(), FileRole::kOutput});
    }
    // The left-out records go to the report box once the file is committed.
    m_ops.report.ResetContent();
    m_ops.report.AddStrings(shown);
    return done;
}

// Reads the whole file into one block and lays one entry over each line. In the block every
// record ends in a single newline: a CR LF pair becomes its CR turned into the newline (the LF
// after it then belongs to no record), and a last line without a newline gets one.
// Returns the number of records: 0 for an empty file, and for one that cannot be read to its
// end (the input's Error() then tells why). Memory that cannot be had throws std::bad_alloc.
std::int64_t FileSorter::LoadRecords(InputFile& input) {
    m_lineEnd = LineEnd::LF;
    if (!input.ReadAll(m_pRecords, kSpare, m_threads)) {
        if (input.Error() == 0) throw std::bad_alloc();
        return 0;
    }
    if (m_pRecords.size == 0) return 0;
    // An entry holds offsets into a block of up to 1 TB; a larger one is more than memory
    // allows for its entries anyway.
    if (m_pRecords.size >= SortEntry::kMaxBlockSize) throw std::bad_alloc();
    const char* block = m_pRecords.data.get();
    m_lineEnd = FirstLineEndIn(std::string_view(block, m_pRecords.size)).value_or(LineEnd::LF);
    const char* appended = EndLastLine();

    const std::vector<char*> cuts = CutIntoParts(m_pRecords.size >= kPartedSize ? m_threads : 1);
    const std::vector<std::int64_t> firstIndex = FirstIndexOfParts(cuts);
    const std::int64_t count = firstIndex.back();
    m_pOffsets = AllocateLargeBlock<SortEntry>(static_cast<size_t>(count));
    if (!m_pOffsets) throw std::bad_alloc();
    m_sortKey = std::make_unique<SortKey>(m_keys, block, block + m_pRecords.size);
    RunParts(static_cast<int>(cuts.size()) - 1,
             [&](int p) { LayEntries(cuts[p], cuts[p + 1], appended, m_pOffsets.get() + firstIndex[p]); });
    return count;
}

// Gives a last line without a newline one, in the spare byte; returns where it stands, or null.
const char* FileSorter::EndLastLine() {
    char* block = m_pRecords.data.get();
    if (block[m_pRecords.size - 1] == '\n') return nullptr;
    block[m_pRecords.size] = '\n';
    return block + m_pRecords.size++;
}

// The block cut at line starts into `parts` parts of about the same size: part p runs from
// cuts[p] to cuts[p + 1].
std::vector<char*> FileSorter::CutIntoParts(int parts) const {
    char* block = m_pRecords.data.get();
    char* end = block + m_pRecords.size;
    std::vector<char*> cuts(static_cast<size_t>(parts) + 1, end);
    cuts[0] = block;
    for (int p = 1; p < parts; ++p) {
        char* middle = block + m_pRecords.size * static_cast<size_t>(p) / static_cast<size_t>(parts);
        cuts[p] = static_cast<char*>(std::memchr(middle, '\n', static_cast<size_t>(end - middle))) + 1;
    }
    return cuts;
}

// The index of the first record of each part, the lines of each counted on a thread of its
// own; the last element is the count of all records.
std::vector<std::int64_t> FileSorter::FirstIndexOfParts(const std::vector<char*>& cuts) const {
    const int parts = static_cast<int>(cuts.size()) - 1;
    std::vector<std::int64_t> firstIndex(cuts.size(), 0);
    RunParts(parts, [&](int p) { firstIndex[p + 1] = CountNewlines(cuts[p], cuts[p + 1]); });
    for (int p = 0; p < parts; ++p) firstIndex[p + 1] += firstIndex[p];
    return firstIndex;
}

// One entry per line from `line` to `end`, each line made a record of the block as text mode
// reads it (the newline added to a last line is a newline of its own, whatever stands before).
void FileSorter::LayEntries(char* line, const char* end, const char* appended, SortEntry* entry) const {
    char* const start = line;
    ForEachNewline(start, 0, static_cast<size_t>(end - start), [&](size_t at) {
        char* newline = start + at;
        const std::string_view record = newline == appended
                                            ? std::string_view(line, static_cast<size_t>(newline + 1 - line))
                                            : TextModeLine(line, newline);
        m_sortKey->SetEntry(*entry++, record.data(), record.size());
        line = newline + 1;
        return true;
    });
}

void FileSorter::QuickSort(std::int64_t lo, std::int64_t hi) {
    QuickSorter sorter(*m_sortKey, m_pOffsets.get(), m_nRecordCount, &m_ops.progress);
    sorter.QuickSort(lo, hi, m_threads);
}

// Whether record k is left out: it equals record k - 1, its predecessor in sorted order, on
// the keys or (failing that) as a whole, as the options say. Under the whole-record key the
// two are one, and the sort has marked each record that is the same as its predecessor.
bool FileSorter::IsLeftOut(std::int64_t k, std::string_view record, std::string_view previous) const {
    if (k == 0) return false;
    const SortEntry* entries = m_pOffsets.get();
    if (m_sortKey->IsWholeRecordKey()) {
        return (m_options.m_bSkipEqualKeys || m_options.m_bSkipEqualRecords) && entries[k].IsSameAsBefore();
    }
    if (m_options.m_bSkipEqualKeys && m_sortKey->Compare(entries[k], entries[k - 1]) == 0) return true;
    return m_options.m_bSkipEqualRecords && record == previous;
}

// Gathers which of records from..to-1 are written and which are left out. Short records are
// copied into the chunk in their written form, so that both threads do that work; a long record
// is written from where it lies, never copied, so a line of a gigabyte costs no more memory
// than many short ones.
void FileSorter::GatherChunk(std::int64_t from, std::int64_t to, OutputChunk& chunk) const {
    const SortEntry* entries = m_pOffsets.get();
    const char* block = m_pRecords.data.get();
    constexpr std::int64_t kAhead = 16;
    chunk.used = 0;
    chunk.written.clear();
    chunk.shown.clear();
    chunk.leftOut = 0;
    std::string_view previous = from > 0 ? m_sortKey->Record(entries[from - 1]) : std::string_view();
    for (std::int64_t k = from; k < to; ++k) {
        if (k + kAhead < to && !entries[k + kAhead].IsSameAsBefore())
            __builtin_prefetch(block + entries[k + kAhead].offset);
        const std::string_view record = m_sortKey->Record(entries[k]);
        const bool leftOut = IsLeftOut(k, record, previous);
        previous = record;
        if (leftOut) {
            ++chunk.leftOut;
            if (m_options.m_bShowEqual) chunk.shown.push_back(record);
        } else if (record.size() < kCopiedRecord && chunk.used < kChunkBytes) {
            CopyRecord(record, chunk);
        } else {
            AddView(record, chunk);
        }
    }
}

// Appends the record as it is written (CR LF in CR LF mode) to the chunk's bytes.
void FileSorter::CopyRecord(std::string_view record, OutputChunk& chunk) const {
    if (chunk.bytes.empty()) chunk.bytes.resize(kChunkBytes + kCopiedRecord + 1);
    const WrittenRecord written = AsWritten(record, m_lineEnd);
    char* const to = chunk.bytes.data() + chunk.used;
    std::memcpy(to, written.body.data(), written.body.size());
    if (!written.lineEnd.empty()) std::memcpy(to + written.body.size(), written.lineEnd.data(), written.lineEnd.size());
    const size_t size = written.body.size() + written.lineEnd.size();
    chunk.used += size;
    // Copied records follow each other in the bytes: one piece for all that come in a row.
    std::string_view* last = chunk.written.empty() ? nullptr : &chunk.written.back();
    if (last != nullptr && chunk.IsCopied(*last) && last->data() + last->size() == to) {
        *last = std::string_view(last->data(), last->size() + size);
    } else {
        chunk.written.emplace_back(to, size);
    }
}

// Adds a record written from the block. With LF line ends, records that lie back to back in the
// block are written as one stretch.
void FileSorter::AddView(std::string_view record, OutputChunk& chunk) const {
    std::string_view* last = chunk.written.empty() ? nullptr : &chunk.written.back();
    if (m_lineEnd == LineEnd::LF && last != nullptr && !chunk.IsCopied(*last) &&
        last->data() + last->size() == record.data()) {
        *last = std::string_view(last->data(), last->size() + record.size());
    } else {
        chunk.written.push_back(record);
    }
}

// Copied pieces are in their written form already; records from the block get their line end.
bool FileSorter::WriteChunk(SafeOutputFile& output, const OutputChunk& chunk) {
    for (std::string_view piece : chunk.written) {
        if (!(chunk.IsCopied(piece) ? output.Write(piece) : output.WriteRecord(piece))) return false;
    }
    return true;
}

// The records are gathered in rounds of chunks, and written in order. While the threads gather
// one round, the calling thread first writes the round before it, then takes its turn at the
// chunks: no thread waits while the other writes. The left-out records are gathered in `shown`,
// trimmed, for the report box.
bool FileSorter::WriteRecords(SafeOutputFile& output, std::int64_t n, std::vector<std::string_view>& shown) {
    const int threads = m_pRecords.size >= kPartedSize ? m_threads : 1;
    std::array<std::vector<OutputChunk>, 2> rounds;
    for (std::vector<OutputChunk>& round : rounds) round.resize(kChunksPerRound);
    bool ok = true;
    int round = 0;
    for (std::int64_t from = 0; from < n && ok; from += kChunkRecords * kChunksPerRound, ++round) {
        std::vector<OutputChunk>& gathered = rounds[round % 2];
        std::atomic<int> next{0};
        RunParts(threads, [&](int t) {
            if (t == 0 && round > 0) ok = WriteRound(output, rounds[(round - 1) % 2], shown);
            for (int c = next++; c < kChunksPerRound; c = next++) {
                const std::int64_t begin = std::min(n, from + c * kChunkRecords);
                GatherChunk(begin, std::min(n, begin + kChunkRecords), gathered[c]);
            }
        });
    }
    if (ok && round > 0) ok = WriteRound(output, rounds[(round - 1) % 2], shown);
    return ok;
}

// Writes the chunks of a round in order, and counts and keeps the records left out of them.
bool FileSorter::WriteRound(SafeOutputFile& output, const std::vector<OutputChunk>& round,
                            std::vector<std::string_view>& shown) {
    for (const OutputChunk& chunk : round) {
        if (!WriteChunk(output, chunk)) return false;
        m_nEqualCount += chunk.leftOut;
        for (std::string_view record : chunk.shown) shown.push_back(TrailingWhiteSpaceTrimmed(record));
    }
    return true;
}

}  // namespace ft
