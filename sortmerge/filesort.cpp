#include "sortmerge/filesort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "framework/format.h"
#include "framework/parallel.h"
#include "framework/stoppingprogress.h"
#include "sortmerge/quicksort.h"
#include "sortmerge/sortbudget.h"
#include "textio/encoding.h"
#include "textio/inputcopy.h"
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
    m_entries.reset();
    m_entryCapacity = 0;
    for (OutputRound& round : m_writeRounds) round = OutputRound{};
    m_recordBlock = FileBytes{};
    m_block = nullptr;
    m_blockSize = 0;
}

CommandResult FileSorter::RunSort(const std::string& input, const std::string& output, std::string_view keys) {
    CommandResult result = SortFile(input, output, keys);
    Release();
    return result;
}

// Memory that runs out anywhere in the sort, also a thread that cannot be started, ends it as
// "Onvoldoende geheugen": the output file is not yet committed, so its temporary file goes and
// the target stays as it was. That result is made before the sort starts (when the sorter is
// made, and again after it was given), so that giving it needs no memory. A stop request, seen
// at a progress step, ends it the same way with "Sorteren gestopt".
CommandResult FileSorter::SortFile(const std::string& input, const std::string& output, std::string_view keys) {
    if (!m_outOfMemory.status) m_outOfMemory = SortFailed(kOutOfMemoryText);
    try {
        return SortSteps(input, output, keys);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    } catch (const CommandStopped&) {
        Release();
        return SortStopped();
    }
    Release();
    return std::exchange(m_outOfMemory, CommandResult{});
}

CommandResult FileSorter::SortSteps(const std::string& input, const std::string& output, std::string_view keys) {
    if (input.empty()) return SortFailed(kSortNoInput);
    InputFile in;
    if (!in.Open(input, m_ops.specialFiles)) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});
    in.StopWhen(m_ops.stop);
    std::string keyReason;
    if (m_keys.ParseKeyPositions(keys, keyReason) != 0) return SortBadKeys(std::move(keyReason));
    // An input that cannot be read twice (a pipe) is read into a copy, checked on the way, and
    // sorted from there, as a file of that name would be.
    std::optional<EncodingScan> copied;
    if (m_options.encoding != EncodingChoice::kBytes && !CanReadTwice(input)) {
        const InputScan scan = ReadThroughCopy(in);
        ThrowIfStopped(m_ops.stop);
        if (scan.error != 0) return SortFailed(kSortNoInput, FileProblem{input, scan.error});
        copied = scan.scan;
    }
    m_budget = m_options.m_nBufferSize > 0 ? m_options.m_nBufferSize : DefaultSortBudget();
    m_nRecordCount = 0;
    m_nEqualCount = 0;
    m_runsWritten = 0;
    m_mergePasses = 0;
    m_notUtf8 = false;
    m_bomRecord = nullptr;
    m_keys.m_encoding = TextEncoding::kBytes;
    const std::string& target = output.empty() ? input : output;
    // A file whose bytes fit the budget is read whole; when its entries fit beside them it is
    // sorted in memory. Anything else (a larger file, a pipe) is read in parts that fit.
    bool settled = false;
    if (in.Length() > 0 && in.Length() + kSpare <= m_budget) {
        const std::int64_t count = LoadRecords(in);
        ThrowIfStopped(m_ops.stop);
        if (in.Error() != 0) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});
        if (m_notUtf8) return NotUtf8Refusal(input);
        if (count != kDoesNotFit) return SortInMemory(count, in, target);
        Release();
        m_bomRecord = nullptr;
        settled = true;  // the whole file was read and checked
        if (!in.Rewind()) return SortFailed(kSortNoInput, FileProblem{input, in.Error()});
    }
    // Read in parts, the encoding is settled by a reading of its own beforehand (or by the
    // copy's). The byte-order mark counts as a character there: the runs are ordered the same
    // way as they are merged. So the whole record as the key compares the same bytes in either
    // mode, and unless UTF-8 is asked for (and must be checked) the file is not read for it.
    const bool modeMatters = !m_keys.IsWholeRecord() || m_options.encoding == EncodingChoice::kUtf8;
    if (!settled && modeMatters) {
        const EncodingDecision decision =
            copied ? DecideEncoding(input, m_options.encoding, *copied) : DecideEncoding(input, m_options.encoding);
        if (decision.refusal) return *decision.refusal;
        m_keys.m_encoding = decision.mode;
    }
    return SortInParts(in, input, target);
}

// The sort of one block that holds the whole input, into the target.
CommandResult FileSorter::SortInMemory(std::int64_t count, InputFile& in, const std::string& target) {
    m_nRecordCount = count;
    // An empty input sorts to an empty output.
    m_ops.progress.SetPos(0);
    if (m_sortKey) m_sortKey->SetStable(m_options.m_bStable);
    if (m_nRecordCount > 0) QuickSort(0, m_nRecordCount - 1);
    m_ops.progress.SetPos(100);
    in.Close();
    ThrowIfStopped(m_ops.stop);

    SafeOutputFile out(m_lineEnd);
    m_nEqualCount = 0;
    m_writtenLineEnd = m_lineEnd;
    m_leaveOutInWrite = true;
    const bool streamShown = m_options.m_bShowEqual && m_options.m_bStreamShown;
    if (streamShown) m_ops.report.ResetContent();
    bool written = out.Open(target, m_ops.specialFiles) && WriteRecords(out, m_nRecordCount);
    // Made before the commit: once the target is replaced, the sort has nothing left that can fail.
    CommandResult done = SortDone(m_nRecordCount, m_nEqualCount);
    if (!written || !out.Commit()) {
        return SortFailed(kSortCannotWrite, FileProblem{target, out.Error(), FileRole::kOutput});
    }
    if (streamShown) return done;
    // The left-out records go to the report box once the file is committed.
    m_ops.report.ResetContent();
    if (m_options.m_bShowEqual) ListLeftOut(m_nRecordCount);
    return done;
}

// Lists the records that the write left out into the report box, in output order, trimmed: a
// second pass over the sorted entries, so that no list of them is kept while the output is
// written. The entries that the pass has left behind are given back to the system as it goes,
// so that the report's lines take the room of the entries rather than come on top of them.
void FileSorter::ListLeftOut(std::int64_t n) {
    constexpr size_t kLinesPerAdd = 1 << 14;
    constexpr std::int64_t kEntriesPerRelease = (std::int64_t{64} << 20) / sizeof(SortEntry);
    SortEntry* const entries = m_entries.get();
    std::vector<std::string_view> lines;
    lines.reserve(kLinesPerAdd);
    std::string_view previous;
    for (std::int64_t k = 0; k < n; ++k) {
        const std::string_view record = m_sortKey->Record(entries[k]);
        if (IsLeftOut(k, record, previous)) lines.push_back(TrailingWhiteSpaceTrimmed(WithItsBom(record)));
        previous = record;
        if (lines.size() == kLinesPerAdd) {
            m_ops.report.AddStrings(lines);
            lines.clear();
        }
        // Entry k - 1 is still read when record k is looked at; the ones before it never again.
        if (k > 0 && k % kEntriesPerRelease == 0) ReleasePages(entries, static_cast<size_t>(k - 1) * sizeof(SortEntry));
    }
    m_ops.report.AddStrings(lines);
}

// Reads the whole file into one block and lays one entry over each line. In the block every
// record ends in a single newline: a CR LF pair becomes its CR turned into the newline (the LF
// after it then belongs to no record), and a last line without a newline gets one.
// Returns the number of records: 0 for an empty file, and for one that cannot be read to its
// end (the input's Error() then tells why); kDoesNotFit when the entries do not fit the budget
// beside the records. Memory that cannot be had throws std::bad_alloc.
std::int64_t FileSorter::LoadRecords(InputFile& input) {
    m_lineEnd = LineEnd::LF;
    if (!input.ReadAll(m_recordBlock, kSpare, m_threads)) {
        if (input.Error() == 0) throw std::bad_alloc();
        return 0;
    }
    UseBlock(m_recordBlock.data.get(), m_recordBlock.size);
    if (!SettleEncoding()) {
        m_notUtf8 = true;
        return 0;
    }
    const std::int64_t count = LayOut(true, true);
    if (count > 0 && m_keys.LeavesOutByteOrderMark()) LeaveOutBom();
    return count;
}

void FileSorter::UseBlock(char* block, size_t size) {
    m_block = block;
    m_blockSize = size;
}

// Lays one entry over each line of the block. The first part of an input decides the line end
// of the output. With `mustFit`, gives up (kDoesNotFit) before the entries are made when they
// would not fit the budget beside the block.
std::int64_t FileSorter::LayOut(bool firstPart, bool mustFit) {
    m_sortKey.reset();
    if (m_blockSize == 0) return 0;
    // An entry holds offsets into a block of up to 512 GB; a larger one is more than memory
    // allows for its entries anyway.
    if (m_blockSize >= SortEntry::kMaxBlockSize) throw std::bad_alloc();
    if (firstPart) m_lineEnd = FirstLineEndIn(std::string_view(m_block, m_blockSize)).value_or(LineEnd::LF);
    const char* appended = EndLastLine();
    const char* block = m_block;

    const std::vector<char*> cuts = CutIntoParts(m_blockSize >= kPartedSize ? m_threads : 1);
    const std::vector<std::int64_t> firstIndex = FirstIndexOfParts(cuts);
    const std::int64_t count = firstIndex.back();
    if (mustFit && m_blockSize + kEntryBytesPerRecord * static_cast<std::uint64_t>(count) > m_budget) {
        return kDoesNotFit;
    }
    // The table of the part before is used again where it is large enough.
    if (static_cast<std::uint64_t>(count) > m_entryCapacity) {
        m_entries.reset();
        m_entryCapacity = 0;
        m_entries = AllocateLargeBlock<SortEntry>(static_cast<size_t>(count));
        if (!m_entries) throw std::bad_alloc();
        m_entryCapacity = static_cast<std::uint64_t>(count);
    }
    m_sortKey = std::make_unique<SortKey>(m_keys, block, block + m_blockSize);
    RunParts(static_cast<int>(cuts.size()) - 1,
             [&](int p) { LayEntries(cuts[p], cuts[p + 1], appended, m_entries.get() + firstIndex[p]); });
    return count;
}

// Settles how the key positions count before any entry is laid: in characters when UTF-8 is
// asked for or, by default, when the whole block is valid UTF-8 holding a character of two or
// more bytes; in bytes otherwise. The parts are checked on threads of their own: they begin at
// line starts, which in valid UTF-8 are character starts. The whole record as the key compares
// the same bytes either way (a byte-order mark included), so there the check is left out unless
// UTF-8 is asked for. False when UTF-8 was asked for and the block is not valid UTF-8.
bool FileSorter::SettleEncoding() {
    const EncodingChoice choice = m_options.encoding;
    if (m_blockSize == 0) return true;
    const std::string_view block(m_block, m_blockSize);
    const char* const end = m_block + m_blockSize;
    if (choice == EncodingChoice::kBytes || (choice == EncodingChoice::kAuto && m_keys.IsWholeRecord())) {
        return true;
    }
    // The last line may have no newline yet: the second part begins after the first newline
    // past the middle, or holds nothing.
    const int parts = m_blockSize >= kPartedSize ? 2 : 1;
    const char* middle = m_block + m_blockSize / 2;
    const void* newline = std::memchr(middle, '\n', static_cast<size_t>(end - middle));
    const char* cuts[3] = {m_block, newline != nullptr ? static_cast<const char*>(newline) + 1 : end, end};
    if (parts == 1) cuts[1] = end;
    std::vector<EncodingScan> scans(static_cast<size_t>(parts));
    RunParts(parts, [&](int p) {
        scans[p] = EncodingScan::Of(std::string_view(cuts[p], static_cast<size_t>(cuts[p + 1] - cuts[p])));
    });
    EncodingScan whole;
    for (const EncodingScan& scan : scans) {
        whole.valid = whole.valid && scan.valid;
        whole.multibyte = whole.multibyte || scan.multibyte;
    }
    if (RefusesEncoding(choice, whole)) return false;
    m_keys.m_encoding = ModeFor(choice, whole);
    return true;
}

// A byte-order mark at the file's start that the keys leave out (KeySet::LeavesOutByteOrderMark):
// the first record's entry begins after it, so that its key positions leave it out. It is
// written with its record.
void FileSorter::LeaveOutBom() {
    SortEntry& first = m_entries.get()[0];
    const std::string_view record = m_sortKey->Record(first);
    if (first.offset != 0 || !record.starts_with(kUtf8Bom)) return;
    const std::string_view rest = record.substr(kUtf8Bom.size());
    m_sortKey->SetEntry(first, rest.data(), rest.size());
    m_bomRecord = rest.data();
}

// The record as it is written: the first one with the byte-order mark that its entry leaves out.
std::string_view FileSorter::WithItsBom(std::string_view record) const {
    if (record.data() != m_bomRecord) return record;
    return std::string_view(record.data() - kUtf8Bom.size(), record.size() + kUtf8Bom.size());
}

// Gives a last line without a newline one, in the spare byte; returns where it stands, or null.
const char* FileSorter::EndLastLine() {
    char* block = m_block;
    if (block[m_blockSize - 1] == '\n') return nullptr;
    block[m_blockSize] = '\n';
    return block + m_blockSize++;
}

// The block cut at line starts into `parts` parts of about the same size: part p runs from
// cuts[p] to cuts[p + 1].
std::vector<char*> FileSorter::CutIntoParts(int parts) const {
    char* block = m_block;
    char* end = block + m_blockSize;
    std::vector<char*> cuts(static_cast<size_t>(parts) + 1, end);
    cuts[0] = block;
    for (int p = 1; p < parts; ++p) {
        char* middle = block + m_blockSize * static_cast<size_t>(p) / static_cast<size_t>(parts);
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
// A stop request ends it part-way; the sort then ends before it looks at the entries.
void FileSorter::LayEntries(char* line, const char* end, const char* appended, SortEntry* entry) const {
    char* const start = line;
    constexpr std::uint32_t kEntriesPerStopCheck = 1 << 16;
    std::uint32_t laid = 0;
    ForEachNewline(start, 0, static_cast<size_t>(end - start), [&](size_t at) {
        if (++laid % kEntriesPerStopCheck == 0 && m_ops.stop.StopRequested()) return false;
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
    // The sort's progress steps are where it stops when asked to.
    StoppingProgressBar progress(m_ops.progress, m_ops.stop);
    QuickSorter sorter(*m_sortKey, m_entries.get(), m_nRecordCount, &progress);
    sorter.StopWhen(m_ops.stop);
    sorter.QuickSort(lo, hi, m_threads);
}

// Whether record k is left out: it equals record k - 1, its predecessor in sorted order, on
// the keys or (failing that) as a whole, as the options say. Under the whole-record key the
// two are one, and the sort has marked each record that is the same as its predecessor.
bool FileSorter::IsLeftOut(std::int64_t k, std::string_view record, std::string_view previous) const {
    if (k == 0 || !m_leaveOutInWrite) return false;
    const SortEntry* entries = m_entries.get();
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
    const SortEntry* entries = m_entries.get();
    const char* block = m_block;
    constexpr std::int64_t kAhead = 16;
    chunk.used = 0;
    chunk.pieces.clear();
    chunk.shown.clear();
    chunk.leftOut = 0;
    std::string_view previous = from > 0 ? m_sortKey->Record(entries[from - 1]) : std::string_view();
    for (std::int64_t k = from; k < to; ++k) {
        if (k + kAhead < to && !entries[k + kAhead].IsSameAsBefore())
            __builtin_prefetch(block + entries[k + kAhead].offset);
        const std::string_view record = m_sortKey->Record(entries[k]);
        const bool leftOut = IsLeftOut(k, record, previous);
        previous = record;
        const std::string_view line = WithItsBom(record);
        if (leftOut) {
            ++chunk.leftOut;
            if (m_options.m_bShowEqual && m_options.m_bStreamShown) chunk.shown.push_back(line);
        } else if (line.size() < kCopiedRecord && chunk.used < kChunkBytes) {
            CopyRecord(line, chunk);
        } else {
            AddView(line, chunk);
        }
    }
}

// Appends the record as it is written (CR LF in CR LF mode) to the chunk's bytes.
void FileSorter::CopyRecord(std::string_view record, OutputChunk& chunk) const {
    const WrittenRecord written = AsWritten(record, m_writtenLineEnd);
    char* const to = chunk.bytes + chunk.used;
    std::memcpy(to, written.body.data(), written.body.size());
    if (!written.lineEnd.empty()) std::memcpy(to + written.body.size(), written.lineEnd.data(), written.lineEnd.size());
    const size_t size = written.body.size() + written.lineEnd.size();
    chunk.used += size;
    // Copied records follow each other in the bytes: one piece for all that come in a row.
    OutputPiece* last = chunk.pieces.empty() ? nullptr : &chunk.pieces.back();
    if (last != nullptr && last->asWritten && last->bytes.data() + last->bytes.size() == to) {
        last->bytes = std::string_view(last->bytes.data(), last->bytes.size() + size);
    } else {
        chunk.pieces.push_back(OutputPiece{std::string_view(to, size), true});
    }
}

// Adds a record written from the block. With LF line ends, records that lie back to back in the
// block are written as one stretch.
void FileSorter::AddView(std::string_view record, OutputChunk& chunk) const {
    OutputPiece* last = chunk.pieces.empty() ? nullptr : &chunk.pieces.back();
    if (m_writtenLineEnd == LineEnd::LF && last != nullptr && !last->asWritten &&
        last->bytes.data() + last->bytes.size() == record.data()) {
        last->bytes = std::string_view(last->bytes.data(), last->bytes.size() + record.size());
    } else {
        chunk.pieces.push_back(OutputPiece{record, false});
    }
}

// Copied pieces are in their written form already; records from the block get their line end.
bool FileSorter::WriteChunk(SafeOutputFile& output, const OutputChunk& chunk) {
    for (const OutputPiece& piece : chunk.pieces) {
        if (!(piece.asWritten ? output.Write(piece.bytes) : output.WriteRecord(piece.bytes))) return false;
    }
    return true;
}

// The write is a pipeline of two rounds of chunks. While the threads gather the records of
// one round, the calling thread first writes the round gathered before it, then takes its turn
// at the chunks: no thread waits while the other writes. Left-out records that are streamed go
// to the report box, trimmed, as their chunk is written.
bool FileSorter::WriteRecords(SafeOutputFile& output, std::int64_t n) {
    const int threads = m_blockSize >= kPartedSize ? m_threads : 1;
    SetUpWriteRounds();
    std::array<OutputRound, 2>& rounds = m_writeRounds;
    bool ok = true;
    const OutputRound* gatheredBefore = nullptr;
    for (std::int64_t from = 0; from < n && ok; from += kChunkRecords * kChunksPerRound) {
        OutputRound& gathering = gatheredBefore == &rounds[0] ? rounds[1] : rounds[0];
        std::atomic<int> nextChunk{0};
        ThrowIfStopped(m_ops.stop);
        RunParts(threads, [&](int t) {
            if (t == 0 && gatheredBefore != nullptr) ok = WriteRound(output, *gatheredBefore);
            GatherRound(from, n, gathering, nextChunk);
        });
        gatheredBefore = &gathering;
    }
    if (ok && gatheredBefore != nullptr) ok = WriteRound(output, *gatheredBefore);
    return ok;
}

// Gives each chunk of both rounds its room for copied records, the first time.
void FileSorter::SetUpWriteRounds() {
    if (m_chunkBytes) return;
    constexpr size_t kRoom = kChunkBytes + kCopiedRecord + 1;
    m_chunkBytes = AllocateLargeBlock<char>(kRoom * kChunksPerRound * m_writeRounds.size());
    if (!m_chunkBytes) throw std::bad_alloc();
    char* room = m_chunkBytes.get();
    for (OutputRound& round : m_writeRounds) {
        round.resize(kChunksPerRound);
        for (OutputChunk& chunk : round) {
            chunk.bytes = room;
            room += kRoom;
        }
    }
}

// Takes chunks of the round that starts at record `from` in turn with the other threads and
// gathers them.
void FileSorter::GatherRound(std::int64_t from, std::int64_t n, OutputRound& round, std::atomic<int>& nextChunk) const {
    for (int c = nextChunk++; c < kChunksPerRound; c = nextChunk++) {
        const std::int64_t begin = std::min(n, from + c * kChunkRecords);
        GatherChunk(begin, std::min(n, begin + kChunkRecords), round[static_cast<size_t>(c)]);
    }
}

// Writes the chunks of a round in order, counts the records left out of them and streams those
// that are shown.
bool FileSorter::WriteRound(SafeOutputFile& output, const OutputRound& round) {
    for (const OutputChunk& chunk : round) {
        if (!WriteChunk(output, chunk)) return false;
        m_nEqualCount += chunk.leftOut;
        for (std::string_view record : chunk.shown) m_ops.report.AddString(TrailingWhiteSpaceTrimmed(record));
    }
    return true;
}

}  // namespace ft
