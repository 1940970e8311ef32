#include "sortmerge/filesort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "framework/format.h"
#include "sortmerge/quicksort.h"

namespace ft {

namespace {
// Spare bytes after the block: a newline for a last line without one, and room for the word
// loads of the comparison.
constexpr size_t kSpare = 32;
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

int FileSorter::SortFile(const std::string& input, const std::string& output, std::string_view keys) {
    if (input.empty()) return kSortNoInput;
    InputFile in;
    if (!in.Open(input)) return kSortNoInput;
    if (m_keys.ParseKeyPositions(keys) != 0) return kSortBadKeys;
    m_nRecordCount = LoadRecords(in);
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
    if (!input.ReadAll(m_pRecords, kSpare)) {
        Release();
        return 0;
    }
    char* block = m_pRecords.data.get();
    size_t size = m_pRecords.size;
    if (size == 0) {
        Release();
        return 0;
    }
    const char* appended = nullptr;
    if (block[size - 1] != '\n') {
        appended = block + size;
        block[size++] = '\n';
    }
    std::memset(block + size, '\n', kSpare - 1);

    const std::int64_t count = std::count(block, block + size, '\n');
    m_pOffsets.reset(new (std::nothrow) SortEntry[static_cast<size_t>(count)]);
    if (!m_pOffsets) {
        Release();
        return 0;
    }
    m_sortKey = std::make_unique<SortKey>(m_keys, block, block + size + kSpare - 1);

    const char* const end = block + size;
    char* line = block;
    for (std::int64_t index = 0; index < count; ++index) {
        char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        const bool crlf = newline > line && newline[-1] == '\r' && newline != appended;
        if (index == 0) m_lineEnd = crlf ? LineEnd::CRLF : LineEnd::LF;
        char* recordEnd = newline + 1;
        if (crlf) {
            newline[-1] = '\n';
            recordEnd = newline;
        }
        m_pOffsets[index].offset = static_cast<std::uint64_t>(line - block);
        m_sortKey->SetPrefix(m_pOffsets[index], line, static_cast<size_t>(recordEnd - line));
        line = newline + 1;
    }
    return count;
}

void FileSorter::QuickSort(std::int64_t lo, std::int64_t hi) {
    QuickSorter sorter(*m_sortKey, m_pOffsets.get(), m_nRecordCount, &m_ops.progress);
    sorter.QuickSort(lo, hi, m_threads);
}

bool FileSorter::WriteRecords(SafeOutputFile& output, std::int64_t n) {
    std::vector<std::string> shown;
    const SortEntry* entries = m_pOffsets.get();
    const char* block = m_pRecords.data.get();
    constexpr std::int64_t kAhead = 16;
    for (std::int64_t k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(block + entries[k + kAhead].offset);
        bool leftOut = false;
        if (k > 0) {
            if (m_options.m_bSkipEqualKeys) leftOut = m_sortKey->Compare(entries[k], entries[k - 1]) == 0;
            if (!leftOut && m_options.m_bSkipEqualRecords) {
                leftOut = m_sortKey->IdenticalRecords(entries[k].offset, entries[k - 1].offset);
            }
        }
        const std::string_view record = m_sortKey->Record(entries[k].offset);
        if (leftOut) {
            ++m_nEqualCount;
            if (m_options.m_bShowEqual) shown.push_back(TrimmedRight(record));
        } else if (!output.WriteRecord(record)) {
            break;
        }
    }
    if (!output.Commit()) return false;
    m_ops.report.ResetContent();
    for (const std::string& line : shown) m_ops.report.AddString(line);
    return true;
}

}  // namespace ft
