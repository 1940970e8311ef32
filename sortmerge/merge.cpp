#include "sortmerge/merge.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/format.h"
#include "textio/copybytes.h"
#include "textio/encoding.h"
#include "textio/samefile.h"

namespace ft {

// What each merge code writes to C for the three outcomes of a comparison step.
struct MergeCodeWrites {
    bool aFirst;  // A's record came first: write it
    bool equalA;  // equal on the keys: write A's record
    bool equalB;  // equal on the keys: then write B's record
    bool bFirst;  // B's record came first: write it
};

namespace {

constexpr std::string_view kCaption = "Oei";
constexpr std::string_view kBadKeys = "Sorteersleutel fout";
constexpr const char* kInputMissing = "Bestand %s is er niet\n";
constexpr const char* kInputUnreadable = "Bestand %s niet te lezen\n";
constexpr const char* kOutputUnwritable = "Bestand %s niet te schrijven\n";

// The progress bar moves in the 1501st pass of the loop and every 1501 passes after it.
constexpr int kPassesPerProgress = 1501;

// A record longer than this (its newline not counted) is cut in an order error's message,
// so that one huge line cannot flood the box or the terminal.
constexpr size_t kShownRecordBytes = 200;

// C's output buffers: the one being filled and the ones queued for writing. With more than one
// waiting, the read-ahead thread is busy reading and the merge writes the oldest itself.
constexpr size_t kOutputBuffers = 4;
constexpr size_t kOutputQueued = 1;
constexpr size_t kOutputBufferSize = 1 << 18;

constexpr MergeCodeWrites kCodeWrites[] = {
    {false, false, false, false},  // not a merge code: nothing is written
    {true, false, false, false},   // 1 in A and not in B
    {true, false, false, true},    // 2 in A and not in B, and in B and not in A
    {false, true, false, false},   // 3 in A and in B
    {true, false, true, true},     // 4 in A or B, an equal pair once
    {true, true, true, true},      // 5 in A or B, everything
};

const MergeCodeWrites& WritesFor(int code) {
    return (code >= kMergeOnlyInA && code <= kMergeEverything) ? kCodeWrites[code] : kCodeWrites[0];
}

// A record as an order error shows it: as it is up to kShownRecordBytes bytes before its
// newline, a longer one cut there and followed by "..." and its newline.
void AppendShownRecord(std::string& text, std::string_view record) {
    const std::string_view body = record.substr(0, record.size() - 1);  // a merge record ends in its newline
    if (body.size() <= kShownRecordBytes) {
        text.append(record);
    } else {
        text.append(body.substr(0, kShownRecordBytes)).append("...\n");
    }
}

// "Onvoldoende geheugen" under "Oei", and the merge aborted.
CommandResult OutOfMemoryRefusal() {
    CommandResult result = CommandResult::OutOfMemory();
    result.status = std::string(kMergeAborted);
    return result;
}

}  // namespace

// `record` holds the input's current record, which is also the predecessor of the line read
// now; the input's thread has already compared the two.
// Inlined into the loop: it runs for every record.
[[gnu::always_inline]] inline bool FileMerger::ReadNextRecord(MergeInput& stream, std::string_view& record,
                                                              std::int64_t& counter, std::string_view& previous,
                                                              int which) {
    std::string_view line;
    int outcome = 0;
    if (!stream.Next(line, outcome)) return EndOfInput(stream, record, previous, which);
    ++counter;
    if (outcome < 0) return RefuseOrder(record, line, counter, which);
    if (outcome == 0) ++(which == 1 ? m_nDupA : m_nDupB);
    previous = record;
    record = line;
    return true;
}

FileMerger::FileMerger(const Operations& ops, const MergeOptions& options)
    : m_ops(ops), m_options(options), m_outOfMemory(OutOfMemoryRefusal()) {}

CommandResult FileMerger::RunMerge() {
    ResetCounters();
    CommandResult result = MergeFiles();
    if (result.Failed()) m_ops.progress.SetPos(0);
    return result;
}

void FileMerger::ResetCounters() {
    m_prevA = {};
    m_prevB = {};
    m_nReadA = m_nReadB = m_nWrittenC = 0;
    m_nTakenA = m_nTakenB = m_nEqualPairs = 0;
    m_nDupA = m_nDupB = 0;
    m_bEofB = m_bEofA = false;
    m_refusal.reset();
    m_fileProblem.reset();
}

// Keeps the warning for the result; false, so that the step that refused stops the merge.
bool FileMerger::Refuse(std::string_view text) {
    m_refusal = Warning{std::string(text), std::string(kCaption)};
    return false;
}

// The result of a merge that did not run to its end, with the refusal that stopped it.
CommandResult FileMerger::Aborted() {
    CommandResult result = CommandResult::FileFailed(std::move(m_fileProblem));
    result.status = std::string(kMergeAborted);
    result.warning = std::move(m_refusal);
    return result;
}

CommandResult FileMerger::Stopped() {
    CommandResult result = CommandResult::Stopped();
    result.status = std::string(kMergeStopped);
    return result;
}

// An input that cannot be opened or read: "is er niet" only for a file that is not there.
bool FileMerger::RefuseInput(const std::string& name, int error) {
    if (error != 0) m_fileProblem = FileProblem{name, error};
    const bool missing = error == ENOENT || error == ENOTDIR;
    return Refuse(Format(missing ? kInputMissing : kInputUnreadable, name.c_str()));
}

// C cannot be created or written; the old C is left as it was.
bool FileMerger::RefuseOutput() {
    const std::string& name = m_options.m_strFileC;
    m_fileProblem = FileProblem{name, m_fileC.Error(), FileRole::kOutput};
    return Refuse(Format(kOutputUnwritable, name.c_str()));
}

// The refusal for memory is made before the merge starts (when the merger is made, and again
// after it was given), so that giving it needs no memory.
CommandResult FileMerger::MergeFiles() {
    if (!m_outOfMemory.warning) m_outOfMemory = OutOfMemoryRefusal();
    try {
        m_ops.progress.SetPos(0);
        if (!CheckSettings() || !OpenFiles()) return Aborted();
        return CloseFiles(MergeOpenFiles());
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {  // the read-ahead thread could not be started
    }
    GiveUpForMemory();
    return std::exchange(m_outOfMemory, CommandResult{});
}

// The checks before any file is opened, in order: the key text, the names, C naming A or B.
bool FileMerger::CheckSettings() {
    const MergeOptions& o = m_options;
    m_keys.m_nSortOrder = o.m_nSortOrder;
    // A key text in error is refused with the line that says what is wrong under the text.
    std::string keyReason;
    if (m_keys.ParseKeyPositions(o.m_strKeyPositions, keyReason) != 0) {
        return Refuse(std::string(kBadKeys) + "\n" + keyReason);
    }
    if (o.m_strFileA.empty() || o.m_strFileB.empty() || o.m_strFileC.empty()) {
        return Refuse("Wel alle bestandsnamen invullen");
    }
    // C replaces its target only at the end, so a C that is A or B would be read while it is
    // being replaced; such a C is refused before anything is opened.
    if (SameFile(o.m_strFileC, o.m_strFileA) || SameFile(o.m_strFileC, o.m_strFileB)) {
        return Refuse("Bestand C moet een ander bestand zijn dan A en B");
    }
    return true;
}

// Opens A and B for reading and C's temporary file; on a refusal nothing stays open.
bool FileMerger::OpenFiles() {
    const MergeOptions& o = m_options;
    if (!m_fileA.Open(o.m_strFileA, m_ops.specialFiles)) return RefuseInput(o.m_strFileA, m_fileA.Error());
    if (!m_fileB.Open(o.m_strFileB, m_ops.specialFiles)) {
        m_fileA.Close();
        return RefuseInput(o.m_strFileB, m_fileB.Error());
    }
    if (!m_queueC) {
        m_queueC = std::make_unique<WriteQueue>(kOutputBuffers, kOutputBufferSize, kOutputQueued);
        m_queueC->OnQueued([this] { m_readAhead.Wake(); });
        m_fileC.WriteThrough(m_queueC.get());
    }
    if (!m_fileC.Open(o.m_strFileC, m_ops.specialFiles)) {
        m_fileA.Close();
        m_fileB.Close();
        return RefuseOutput();
    }
    return true;
}

// Starts reading both inputs ahead, takes the first record of each, and merges. True when both
// inputs were merged to their end.
bool FileMerger::MergeOpenFiles() {
    m_nMergeTotal = static_cast<std::int64_t>(m_fileA.Length() + m_fileB.Length());
    m_bWriteFailed = false;
    m_bStopped = false;
    m_recA = {};
    m_recB = {};
    m_bomRecordA = m_bomRecordB = nullptr;
    if (!SettleEncoding()) return false;
    m_readAhead.Start(m_keys, {&m_fileA, &m_fileB}, m_queueC.get());
    // The first record of an input has no predecessor and is never refused.
    if (!ReadNextRecord(m_fileA, m_recA, m_nReadA, m_prevA, 1)) return false;
    if (!ReadNextRecord(m_fileB, m_recB, m_nReadB, m_prevB, 2)) return false;
    m_bomRecordA = m_fileA.FirstLineLeftOutBom() ? m_recA.data() : nullptr;
    m_bomRecordB = m_fileB.FirstLineLeftOutBom() ? m_recB.data() : nullptr;
    m_fileC.SetLineEnd(LineEndOfC());
    return MergeLoop();
}

// Settles how the key positions count before any record is compared: in characters when both
// inputs are valid UTF-8 and one holds a character of two or more bytes, or when UTF-8 is asked
// for; in bytes otherwise. An input that had to be copied to be read twice is read from its copy
// from now on; the copy's name goes as soon as it is open.
bool FileMerger::SettleEncoding() {
    const EncodingChoice choice = m_options.encoding;
    m_keys.m_encoding = TextEncoding::kBytes;
    if (choice == EncodingChoice::kBytes) return true;
    InputScan scans[2];
    ScanMergeInputs(m_options.m_strFileA, m_options.m_strFileB, choice, m_keys.IsWholeRecord(), scans, m_copies);
    MergeInput* inputs[2] = {&m_fileA, &m_fileB};
    for (int i = 0; i < 2; ++i) {
        if (scans[i].error != 0) return RefuseInput(NameOf(i + 1), scans[i].error);
        if (!m_copies[i].Exists()) continue;
        const bool opened = inputs[i]->Open(m_copies[i].Path());
        m_copies[i].Remove();
        if (!opened) return RefuseInput(NameOf(i + 1), inputs[i]->Error());
    }
    for (int i = 0; i < 2; ++i) {
        if (RefusesEncoding(choice, scans[i].scan)) {
            m_refusal = NotUtf8Refusal(NameOf(i + 1)).warning;
            return false;
        }
    }
    const EncodingScan both{scans[0].scan.valid && scans[1].scan.valid,
                            scans[0].scan.multibyte || scans[1].scan.multibyte};
    m_keys.m_encoding = ModeFor(choice, both);
    return true;
}

// C's line end is A's first line end, or B's where A has none.
LineEnd FileMerger::LineEndOfC() const {
    return m_fileA.FirstLineEnd().value_or(m_fileB.FirstLineEnd().value_or(LineEnd::LF));
}

// Stops reading, closes the inputs, and commits C when both inputs were merged to their end.
// A merge stopped part-way (an order error, an input that could not be read to its end, a
// write that failed, a stop request) discards C's temporary file: the old C stays as it was, and
// where there was none, none is made.
CommandResult FileMerger::CloseFiles(bool merged) {
    m_readAhead.Stop();
    m_fileA.Close();
    m_fileB.Close();
    if (!merged) {
        m_fileC.Abandon();
        if (m_bStopped) return Stopped();
        if (m_bWriteFailed) RefuseOutput();
        return Aborted();
    }
    // The counts are listed and the status made before C is committed: once C is replaced,
    // nothing that can fail for lack of memory is left. A commit that fails takes the counts
    // back out of the report.
    CommandResult done;
    done.status = std::string(kMergeDone);
    m_ops.report.ResetContent();
    for (const std::string& line : CountLines()) m_ops.report.AddString(line);
    m_ops.progress.SetPos(100);
    if (!m_fileC.Commit()) {
        m_ops.report.ResetContent();
        RefuseOutput();
        return Aborted();
    }
    return done;
}

// Memory ran out on the merge's thread: everything is let go, and C is left as it was. The
// read-ahead's blocks are freed first.
void FileMerger::GiveUpForMemory() {
    m_readAhead.Release();
    m_fileA.Close();
    m_fileB.Close();
    m_fileC.Abandon();
    m_refusal.reset();
    m_fileProblem.reset();
}

bool FileMerger::MergeLoop() {
    const MergeCodeWrites& writes = WritesFor(m_options.m_nMergeCode);
    int pass = 0;
    while (!m_bEofA || !m_bEofB) {
        if (++pass == kPassesPerProgress) {
            if (m_ops.stop.StopRequested()) {
                m_bStopped = true;
                return false;
            }
            ShowProgress();
            pass = 0;
        }
        // As many steps as the blocks in hand allow, up to the next progress step; then one
        // with every check, which takes the next block, reports an order error or an input's end.
        pass += MergeInBlocks(writes, kPassesPerProgress - 1 - pass);
        if (m_bWriteFailed) return false;
        // An exhausted input always loses, so the rest of the other is taken alone.
        const int d = m_bEofA ? 1 : m_bEofB ? -1 : m_keys.CompareRecords(m_recA, m_recB);
        if (d < 0) {
            if (writes.aFirst) WriteMergedRecord(m_recA);
        } else if (d > 0) {
            if (writes.bFirst) WriteMergedRecord(m_recB);
        } else {
            if (writes.equalA) WriteMergedRecord(m_recA);
            if (writes.equalB) WriteMergedRecord(m_recB);
        }
        if (m_bWriteFailed) return false;

        if (d < 0) {
            if (!ReadNextRecord(m_fileA, m_recA, m_nReadA, m_prevA, 1)) return false;
            ++m_nTakenA;
        } else if (d > 0) {
            if (!ReadNextRecord(m_fileB, m_recB, m_nReadB, m_prevB, 2)) return false;
            ++m_nTakenB;
        } else {
            if (!ReadNextRecord(m_fileA, m_recA, m_nReadA, m_prevA, 1)) return false;
            if (!ReadNextRecord(m_fileB, m_recB, m_nReadB, m_prevB, 2)) return false;
            ++m_nEqualPairs;
        }
    }
    return true;
}

// The steps of MergeLoop that need no check, at most `limit` of them: while both inputs have
// their next line in the block in hand and in order, and neither current record is a first one
// written with its byte-order mark. Returns the steps taken.
int FileMerger::MergeInBlocks(const MergeCodeWrites& writes, int limit) {
    if (m_bEofA || m_bEofB || (m_bomRecordA != nullptr && m_nReadA == 1) ||
        (m_bomRecordB != nullptr && m_nReadB == 1)) {
        return 0;
    }
    const auto whole = [this](std::string_view a, std::string_view b) { return m_keys.CompareWhole(a, b); };
    const auto fields = [this](std::string_view a, std::string_view b) { return m_keys.CompareRecords(a, b); };
    const bool crLf = m_fileC.GetLineEnd() == LineEnd::CRLF;
    if (m_keys.IsWholeRecord()) {
        return crLf ? StepsInBlocks<true>(writes, limit, whole) : StepsInBlocks<false>(writes, limit, whole);
    }
    return crLf ? StepsInBlocks<true>(writes, limit, fields) : StepsInBlocks<false>(writes, limit, fields);
}

// The loop of MergeInBlocks, with the state in locals and stored once at the end, and records
// copied straight into C's buffer (each ends in its newline, written as CR LF under kCrLf).
template <bool kCrLf, typename Compare>
int FileMerger::StepsInBlocks(const MergeCodeWrites& writes, int limit, Compare compare) {
    const MergeInput::Window a = m_fileA.Ahead();
    const MergeInput::Window b = m_fileB.Ahead();
    // The current records are the lines last handed out.
    const size_t firstA = a.next - 1;
    const size_t firstB = b.next - 1;
    size_t ia = firstA;
    size_t ib = firstB;

    std::span<char> room = m_fileC.Room();
    char* at = room.data();
    const auto put = [&](std::string_view record) {
        if (static_cast<size_t>(room.data() + room.size() - at) <= record.size()) {
            // No room for the record and a CR: C's own writing flushes the buffer.
            m_fileC.Filled(static_cast<size_t>(at - room.data()));
            const bool written = m_fileC.WriteRecord(record);
            room = m_fileC.Room();
            at = room.data();
            return written;
        }
        if constexpr (kCrLf) {
            CopyBytes(at, record.data(), record.size() - 1);
            at += record.size() - 1;
            *at++ = '\r';
            *at++ = '\n';
        } else {
            CopyBytes(at, record.data(), record.size());
            at += record.size();
        }
        return true;
    };

    std::int64_t pairs = 0;
    int steps = 0;
    bool written = true;
    while (steps < limit && ia + 1 < a.inOrder && ib + 1 < b.inOrder && written) {
        ++steps;
        const int d = compare(a.lines[ia], b.lines[ib]);
        if (d < 0) {
            if (writes.aFirst) written = put(a.lines[ia]);
            ++ia;
        } else if (d > 0) {
            if (writes.bFirst) written = put(b.lines[ib]);
            ++ib;
        } else {
            if (writes.equalA) written = put(a.lines[ia]);
            if (writes.equalB) written = put(b.lines[ib]) && written;
            ++ia;
            ++ib;
            ++pairs;
        }
    }
    m_fileC.Filled(static_cast<size_t>(at - room.data()));
    m_bWriteFailed = !written;

    const auto readA = static_cast<std::int64_t>(ia - firstA);
    const auto readB = static_cast<std::int64_t>(ib - firstB);
    m_nReadA += readA;
    m_nReadB += readB;
    m_nTakenA += readA - pairs;
    m_nTakenB += readB - pairs;
    m_nEqualPairs += pairs;
    m_nWrittenC += (readA - pairs) * writes.aFirst + (readB - pairs) * writes.bFirst +
                   pairs * (int{writes.equalA} + int{writes.equalB});
    m_nDupA += std::count(a.outcomes + firstA + 1, a.outcomes + ia + 1, 0);
    m_nDupB += std::count(b.outcomes + firstB + 1, b.outcomes + ib + 1, 0);
    if (readA > 0) {
        m_prevA = a.lines[ia - 1];
        m_recA = a.lines[ia];
        m_fileA.Skip(ia + 1);
    }
    if (readB > 0) {
        m_prevB = b.lines[ib - 1];
        m_recB = b.lines[ib];
        m_fileB.Skip(ib + 1);
    }
    return steps;
}

// The input has no more lines: it is exhausted, or it could not be read to its end.
bool FileMerger::EndOfInput(const MergeInput& stream, std::string_view& record, std::string_view& previous, int which) {
    switch (stream.Failure()) {
    case InputFailure::kNone: break;
    case InputFailure::kRead: return RefuseInput(NameOf(which), stream.Error());
    case InputFailure::kOutOfMemory: throw std::bad_alloc();  // as if on this thread
    }
    (which == 1 ? m_bEofA : m_bEofB) = true;
    record = {};
    previous = {};
    return true;
}

bool FileMerger::RefuseOrder(std::string_view previous, std::string_view line, std::int64_t counter, int which) {
    // Records may hold zero bytes, so the message is put together piece by piece.
    std::string text = Format("Volgordefout record %ld\n", static_cast<long>(counter));
    AppendShownRecord(text, previous);
    AppendShownRecord(text, line);
    text.append("\n").append(NameOf(which));
    return Refuse(text);
}

void FileMerger::WriteMergedRecord(std::string_view record) {
    if (!m_fileC.WriteRecord(WithItsBom(record))) m_bWriteFailed = true;
    ++m_nWrittenC;
}

// The record as it is written: the first one of A or B with the byte-order mark that the
// comparisons leave out. Only while it is its input's current record (the first one read) can
// its place be the place of that record.
std::string_view FileMerger::WithItsBom(std::string_view record) const {
    const bool bom =
        (record.data() == m_bomRecordA && m_nReadA == 1) || (record.data() == m_bomRecordB && m_nReadB == 1);
    if (!bom) return record;
    return std::string_view(record.data() - kUtf8Bom.size(), record.size() + kUtf8Bom.size());
}

void FileMerger::ShowProgress() {
    if (m_nMergeTotal <= 0) return;
    const std::uint64_t done = m_fileA.Tell() + m_fileB.Tell();
    const std::uint64_t pos = done * 100 / static_cast<std::uint64_t>(m_nMergeTotal);
    m_ops.progress.SetPos(static_cast<int>(std::min<std::uint64_t>(pos, 100)));
}

// The six count lines of a merge that ran to its end.
std::vector<std::string> FileMerger::CountLines() const {
    return {
        Format("Aantal records %s: %ld, waarvan gelijk: %ld", "A", static_cast<long>(m_nReadA),
               static_cast<long>(m_nDupA)),
        Format("Aantal records %s: %ld, waarvan gelijk: %ld", "B", static_cast<long>(m_nReadB),
               static_cast<long>(m_nDupB)),
        Format("Aantal records %s: %ld", "C", static_cast<long>(m_nWrittenC)),
        Format("%6ld uit bestand %s", static_cast<long>(m_nTakenA), "A"),
        Format("%6ld uit bestand %s", static_cast<long>(m_nTakenB), "B"),
        Format("%6ld gelijken uit bestand %s en bestand %s", static_cast<long>(m_nEqualPairs), "A", "B"),
    };
}

}  // namespace ft
