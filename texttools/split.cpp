#include "texttools/split.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include "framework/format.h"
#include "textio/encoding.h"
#include "textio/inputcopy.h"
#include "textio/samefile.h"
#include "texttools/diacritics.h"

namespace ft {

namespace {

// Up to a hundred files are open at once; each buffers this much before it writes.
constexpr size_t kSplitFileBuffer = 64 << 10;

// A line's length: its bytes without the newline. A last line without one is measured whole.
size_t LineLength(std::string_view line) {
    return !line.empty() && line.back() == '\n' ? line.size() - 1 : line.size();
}

// In UTF-8 mode: the line's characters without the newline; a byte-order mark before the first
// line is no character of it.
size_t Utf8LineLength(std::string_view line, bool firstLine) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (firstLine) line = WithoutBom(line);
    return CountUtf8Chars(line);
}

// A special file (a FIFO, a device) among the split's outputs is written directly, not held
// back until the end: a split that might start over must not write to it twice.
bool AnyOutputWrittenDirectly(const std::string& input, int maxLength) {
    for (int length = 0; length <= maxLength; ++length) {
        if (SafeOutputFile::WritesDirectly(LengthSplitter::OutputName(input, length))) return true;
    }
    return false;
}

}  // namespace

LengthSplitter::LengthSplitter(const Operations& ops) : m_ops(ops) {}

std::string LengthSplitter::OutputName(const std::string& input, int length) {
    const size_t slash = input.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A name's leading dot makes it hidden and starts no extension: .woorden gives .woorden05.doc.
    const size_t dot = input.rfind('.');
    const size_t baseEnd = dot != std::string::npos && dot > nameStart ? dot : input.size();
    return input.substr(0, baseEnd) + Format("%02d.doc", length);
}

CommandResult LengthSplitter::RunSplit(const std::string& input, int maxLength, EncodingChoice encoding) {
    m_encoding = encoding;
    maxLength = std::clamp(maxLength, kSplitMinLength, kSplitMaxLength);
    m_files = {};
    m_order.clear();
    m_nProgress = -1;
    m_writeProblem.reset();
    m_inputAsOutput.reset();
    try {
        return Split(input, maxLength);
    } catch (const std::bad_alloc&) {
        // Every temporary file goes; no output is replaced.
        m_files = {};
        return CommandResult::OutOfMemory();
    }
}

// The files are written and closed, the report is made, and only then are the files renamed
// over their targets: nothing that needs memory comes after a target was replaced.
CommandResult LengthSplitter::Split(const std::string& input, int maxLength) {
    LineReader in(TextMode::Text);
    if (!in.Open(input, m_ops.specialFiles)) return CommandResult::FileFailed(input, in.Error());
    in.StopWhen(m_ops.stop);
    if (std::optional<CommandResult> refused = SettleEncoding(in, input, maxLength)) return *refused;
    m_ops.report.ResetContent();
    m_ops.report.AddString("Splitsen " + input);
    ShowProgress(in);

    for (;;) {
        if (!DistributeLines(in, input, maxLength)) {
            // Nothing is replaced by a split of part of the file.
            m_files = {};
            if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
            return CommandResult::FileFailed(input, in.Error());
        }
        if (!m_watch || !m_watch->MustStartOver()) break;
        // Lines with multibyte characters went by their characters, and the input then proved
        // not to be UTF-8: the split starts over in byte mode, its files not yet committed.
        m_watch.reset();
        m_mode = TextEncoding::kBytes;
        m_files = {};
        m_order.clear();
        m_nProgress = -1;
        m_writeProblem.reset();
        m_inputAsOutput.reset();
        if (!in.Open(input, m_ops.specialFiles)) return CommandResult::FileFailed(input, in.Error());
    }
    FinishFiles(input);
    ListCounts(input);
    m_ops.progress.SetPos(100);
    m_ops.report.AddString("Klaar");
    CommandResult result = WritingResult();
    CommitFiles(input);
    if (m_writeProblem && !result.fileProblem) result = WritingResult();
    return result;
}

// The mode the lines are measured in. A regular file under kAuto is checked as its lines are
// read (m_watch), unless an output is written directly; an input that cannot be read twice is
// read into a copy first, checked on the way; a regular file under kUtf8 is checked beforehand,
// so that a refusal comes before any report.
std::optional<CommandResult> LengthSplitter::SettleEncoding(LineReader& in, const std::string& input, int maxLength) {
    m_watch.reset();
    m_mode = TextEncoding::kBytes;
    if (m_encoding == EncodingChoice::kAuto && CanReadTwice(input) && !AnyOutputWrittenDirectly(input, maxLength)) {
        m_watch.emplace();
        return std::nullopt;
    }
    const EncodingDecision decision = DecideOpenedEncoding(input, in.File(), m_encoding);
    if (decision.readError != 0) {
        if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
        return CommandResult::FileFailed(input, decision.readError);
    }
    if (decision.refusal) return decision.refusal;
    m_mode = decision.mode;
    return std::nullopt;
}

// Reads the input once and writes every line to the file of its length. False when the input
// could not be read to its end, or a stop was requested. Under m_watch each block is checked
// before its lines are measured, and the reading ends early once it must start over.
bool LengthSplitter::DistributeLines(LineReader& in, const std::string& input, int maxLength) {
    const size_t cap = static_cast<size_t>(maxLength);
    LineBlock block;
    bool firstLine = true;
    while (in.ReadBlock(block, std::numeric_limits<size_t>::max())) {
        const std::string_view last = block.lines.back();
        const char* const blockEnd = last.data() + last.size();
        if (m_watch) {
            const char* const blockStart = block.lines.front().data();
            m_mode = m_watch->Check(std::string_view(blockStart, static_cast<size_t>(blockEnd - blockStart)));
            if (m_watch->StartingOver()) return true;
        }
        AsciiLines ascii(block.lines.front().data(), blockEnd);
        for (const std::string_view line : block.lines) {
            const bool characters = m_mode == TextEncoding::kUtf8 && !ascii.IsAscii(line);
            const size_t measured = characters ? Utf8LineLength(line, firstLine) : LineLength(line);
            firstLine = false;
            const int length = static_cast<int>(std::min(measured, cap));
            LengthFile& slot = m_files[length];
            if (!slot.file && !slot.failed) OpenFile(length, input, block.firstLineEnd);
            if (slot.failed) continue;
            if (!slot.file->WriteRecord(line)) slot.failed = true;
            ++slot.count;
        }
        if (m_ops.stop.StopRequested()) return false;
        ShowProgress(in);
    }
    return !in.Failed();
}

// Creates the length's file on its first line. The line end of the output is the input's
// first one, which the first line that had one has settled. A file that is the input itself
// (a link to it) is refused: replacing it would lose the input.
void LengthSplitter::OpenFile(int length, const std::string& input, LineEnd lineEnd) {
    LengthFile& slot = m_files[length];
    m_order.push_back(length);
    const std::string name = OutputName(input, length);
    if (SameFile(input, name)) {
        slot.failed = true;
        if (!m_inputAsOutput) m_inputAsOutput = name;
        return;
    }
    slot.file = std::make_unique<SafeOutputFile>(lineEnd, kSplitFileBuffer);
    if (!slot.file->Open(name, m_ops.specialFiles)) {
        slot.failed = true;
        if (!m_writeProblem) m_writeProblem = FileProblem{name, slot.file->Error(), FileRole::kOutput};
        slot.file.reset();
    }
}

// Writes out and closes every file, so that each failure of the writing is known before the
// report; a file that failed is dropped and keeps its earlier version.
void LengthSplitter::FinishFiles(const std::string& input) {
    for (const int length : m_order) {
        LengthFile& slot = m_files[length];
        if (!slot.file) continue;
        if (!slot.failed && slot.file->FinishWriting()) continue;
        slot.failed = true;
        if (!m_writeProblem)
            m_writeProblem = FileProblem{OutputName(input, length), slot.file->Error(), FileRole::kOutput};
        slot.file.reset();
    }
}

// Renames the written files over their targets, in the order they were opened. One whose
// rename fails keeps its earlier version; it is named after "Klaar", its count already listed.
void LengthSplitter::CommitFiles(const std::string& input) {
    for (const int length : m_order) {
        LengthFile& slot = m_files[length];
        if (!slot.file) continue;
        if (!slot.file->Commit()) {
            const std::string name = OutputName(input, length);
            m_ops.report.AddString(Format("Bestand %s niet te schrijven", name.c_str()));
            if (!m_writeProblem) m_writeProblem = FileProblem{name, slot.file->Error(), FileRole::kOutput};
        }
        slot.file.reset();
    }
}

// Done, or failed at the end: an output that is the input is refused as the folding refuses
// it, and the first output that could not be written is named with the system's reason.
CommandResult LengthSplitter::WritingResult() const {
    if (!m_inputAsOutput && !m_writeProblem) return CommandResult::Done();
    CommandResult result = CommandResult::FileFailed(m_writeProblem);
    if (m_inputAsOutput) result.warning = Warning{*m_inputAsOutput, std::string(kFoldOutputCaption)};
    return result;
}

// The count lines, as passes of ten lengths would give them: the lengths in groups of ten in
// order of first occurrence, each group in increasing length.
void LengthSplitter::ListCounts(const std::string& input) {
    for (size_t pass = 0; pass < m_order.size(); pass += kSplitLengthsPerPass) {
        std::vector<int> lengths(
            m_order.begin() + static_cast<std::ptrdiff_t>(pass),
            m_order.begin() + static_cast<std::ptrdiff_t>(std::min(m_order.size(), pass + kSplitLengthsPerPass)));
        std::sort(lengths.begin(), lengths.end());
        for (const int length : lengths) {
            const LengthFile& slot = m_files[length];
            m_ops.report.AddString(
                slot.failed ? Format("Bestand %s niet te schrijven", OutputName(input, length).c_str())
                            : Format("Aantal records lengte %2d: %6ld", length, static_cast<long>(slot.count)));
        }
    }
}

// The share of the input read so far, shown when it changed; 100 only at the end.
void LengthSplitter::ShowProgress(const LineReader& in) {
    const std::uint64_t length = in.Length();
    const int pos = length == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(in.Tell() * 100 / length, 99));
    if (pos == m_nProgress) return;
    m_nProgress = pos;
    m_ops.progress.SetPos(pos);
}

}  // namespace ft
