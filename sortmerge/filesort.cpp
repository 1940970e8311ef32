#include "sortmerge/filesort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "framework/format.h"
#include "framework/parallel.h"
#include "sortmerge/quicksort.h"

namespace ft {

namespace {
// Room after the file's bytes for the newline of a last line without one.
constexpr size_t kSpare = 1;

// Blocks from this size on are laid out and written by all threads.
constexpr size_t kPartedSize = 8 << 20;

// A line from `line` to `newline` ends in CR LF, unless the newline is the one added to a
// last line that had none.
bool IsCrLf(const char* line, const char* newline, const char* appended) {
    return newline > line && newline[-1] == '\r' && newline != appended;
}
}  // namespace

FileSorter::FileSorter(const Operations& ops, const SortOptions& options)
    : m_ops(ops), m_options(options), m_threads(std::clamp<int>(std::thread::hardware_concurrency(), 1, 2)) {
    m_keys.m_nSortOrder = options.m_nSortOrder;
}

void FileSorter::Release() {
    m_sortKey.reset();
    m_pOffsets.reset();
    m_pRecords = FileBytes{};
}

CommandResult FileSorter::RunSort(const std::string& input, const std::string& output, std::string_view keys) {
    const int status = SortFile(input, output, keys);
    CommandResult result;
    if (status != kSortDone) result.outcome = Outcome::kFailed;
    result.status = SortStatusText(status, m_nRecordCount, m_nEqualCount);
    result.fileProblem = m_fileProblem;
    return result;
}

int FileSorter::SortFile(const std::string& input, const std::string& output, std::string_view keys) {
    m_fileProblem.reset();
    if (input.empty()) return kSortNoInput;
    InputFile in;
    if (!in.Open(input)) {
        m_fileProblem = FileProblem{input, in.Error()};
        return kSortNoInput;
    }
    if (m_keys.ParseKeyPositions(keys) != 0) return kSortBadKeys;
    m_nRecordCount = LoadRecords(in);
    if (m_nRecordCount == 0 && in.Error() != 0) {
        // A read error, not a lack of memory: the input could not be read.
        m_fileProblem = FileProblem{input, in.Error()};
        return kSortNoInput;
    }
    if (m_nRecordCount == 0) return kSortNoRecords;

    m_ops.progress.SetPos(0);
    QuickSort(0, m_nRecordCount - 1);
    m_ops.progress.SetPos(100);
    in.Close();

    SafeOutputFile out(m_lineEnd);
    if (!out.Open(output.empty() ? input : output)) return kSortCannotWrite;
    m_nEqualCount = 0;
    if (!WriteRecords(out, m_nRecordCount)) return kSortCannotWrite;
    return kSortDone;
}

// Reads the whole file into one block and lays one entry over each line. In the block every
// record ends in a single newline: a CR LF pair becomes its CR turned into the newline (the LF
// after it then belongs to no record), and a last line without a newline gets one.
std::int64_t FileSorter::LoadRecords(InputFile& input) {
    if (!input.ReadAll(m_pRecords, kSpare, m_threads) || m_pRecords.size == 0) {
        Release();
        return 0;
    }
    char* block = m_pRecords.data.get();
    size_t size = m_pRecords.size;
    const char* appended = nullptr;
    if (block[size - 1] != '\n') {
        appended = block + size;
        block[size++] = '\n';
    }
    const char* firstNewline = static_cast<const char*>(std::memchr(block, '\n', size));
    m_lineEnd = IsCrLf(block, firstNewline, appended) ? LineEnd::CRLF : LineEnd::LF;

    // The block is cut into parts at line starts; each part is counted and laid out by a thread.
    const int parts = size >= kPartedSize ? m_threads : 1;
    std::vector<char*> cuts(static_cast<size_t>(parts) + 1, block + size);
    cuts[0] = block;
    for (int p = 1; p < parts; ++p) {
        char* middle = block + size * static_cast<size_t>(p) / static_cast<size_t>(parts);
        cuts[p] = static_cast<char*>(std::memchr(middle, '\n', static_cast<size_t>(block + size - middle))) + 1;
    }
    std::vector<std::int64_t> firstIndex(static_cast<size_t>(parts) + 1, 0);
    RunParts(parts, [&](int p) { firstIndex[p + 1] = std::count(cuts[p], cuts[p + 1], '\n'); });
    for (int p = 0; p < parts; ++p) firstIndex[p + 1] += firstIndex[p];
    const std::int64_t count = firstIndex[parts];

    m_pOffsets.reset(new (std::nothrow) SortEntry[static_cast<size_t>(count)]);
    if (!m_pOffsets) {
        Release();
        return 0;
    }
    m_sortKey = std::make_unique<SortKey>(m_keys, block, block + size);
    RunParts(parts, [&](int p) { LayEntries(cuts[p], cuts[p + 1], appended, m_pOffsets.get() + firstIndex[p]); });
    return count;
}

void FileSorter::LayEntries(char* line, const char* end, const char* appended, SortEntry* entry) const {
    char* const block = m_pRecords.data.get();
    while (line < end) {
        char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        char* recordEnd = newline + 1;
        if (IsCrLf(line, newline, appended)) {
            newline[-1] = '\n';
            recordEnd = newline;
        }
        entry->offset = static_cast<std::uint64_t>(line - block);
        m_sortKey->SetPrefix(*entry, line, static_cast<size_t>(recordEnd - line));
        ++entry;
        line = newline + 1;
    }
}

void FileSorter::QuickSort(std::int64_t lo, std::int64_t hi) {
    QuickSorter sorter(*m_sortKey, m_pOffsets.get(), m_nRecordCount, &m_ops.progress);
    sorter.QuickSort(lo, hi, m_threads);
}

// Whether record k is left out: it equals record k - 1, its predecessor in sorted order, on
// the keys or (failing that) as a whole, as the options say.
bool FileSorter::IsLeftOut(std::int64_t k, std::string_view record, std::string_view previous) const {
    if (k == 0) return false;
    const SortEntry* entries = m_pOffsets.get();
    if (m_options.m_bSkipEqualKeys && m_sortKey->EqualKeys(entries[k], record, entries[k - 1], previous)) return true;
    return m_options.m_bSkipEqualRecords && record == previous;
}

// Gathers records from..to-1 into the chunk's text, in their output form.
void FileSorter::GatherChunk(std::int64_t from, std::int64_t to, OutputChunk& chunk) const {
    const SortEntry* entries = m_pOffsets.get();
    const char* block = m_pRecords.data.get();
    constexpr std::int64_t kAhead = 16;
    chunk.text.clear();
    chunk.shown.clear();
    chunk.leftOut = 0;
    std::string_view previous = from > 0 ? m_sortKey->Record(entries[from - 1].offset) : std::string_view();
    for (std::int64_t k = from; k < to; ++k) {
        if (k + kAhead < to) __builtin_prefetch(block + entries[k + kAhead].offset);
        const std::string_view record = m_sortKey->Record(entries[k].offset);
        const bool leftOut = IsLeftOut(k, record, previous);
        previous = record;
        if (!leftOut) {
            AppendRecord(chunk.text, record, m_lineEnd);
        } else {
            ++chunk.leftOut;
            if (m_options.m_bShowEqual) chunk.shown.push_back(WithoutTrailingWhiteSpace(record));
        }
    }
}

// The records are gathered in chunks, one per thread at a time, and written in order.
bool FileSorter::WriteRecords(SafeOutputFile& output, std::int64_t n) {
    const int threads = m_pRecords.size >= kPartedSize ? m_threads : 1;
    constexpr std::int64_t kChunkRecords = 1 << 16;
    std::vector<OutputChunk> chunks(static_cast<size_t>(threads));
    std::vector<std::string> shown;
    bool ok = true;
    for (std::int64_t from = 0; from < n && ok; from += kChunkRecords * threads) {
        RunParts(threads, [&](int t) {
            const std::int64_t begin = std::min(n, from + t * kChunkRecords);
            GatherChunk(begin, std::min(n, begin + kChunkRecords), chunks[t]);
        });
        for (OutputChunk& chunk : chunks) {
            ok = ok && output.Write(chunk.text);
            m_nEqualCount += chunk.leftOut;
            for (std::string& line : chunk.shown) shown.push_back(std::move(line));
        }
    }
    if (!ok || !output.Commit()) return false;
    m_ops.report.ResetContent();
    for (const std::string& line : shown) m_ops.report.AddString(line);
    return true;
}

}  // namespace ft
