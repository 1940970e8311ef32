#include "texttools/split.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "framework/format.h"

namespace ft {

namespace {

// Up to a hundred files are open at once; each buffers this much before it writes.
constexpr size_t kSplitFileBuffer = 64 << 10;

// A line's length: its bytes without the newline. A last line without one is measured whole.
size_t LineLength(std::string_view line) {
    return !line.empty() && line.back() == '\n' ? line.size() - 1 : line.size();
}

}  // namespace

LengthSplitter::LengthSplitter(const Operations& ops) : m_ops(ops) {}

std::string LengthSplitter::OutputName(const std::string& input, int length) {
    const size_t nameStart = input.rfind('/') == std::string::npos ? 0 : input.rfind('/') + 1;
    const size_t dot = input.rfind('.');
    const size_t baseEnd = dot != std::string::npos && dot >= nameStart ? dot : input.size();
    return input.substr(0, baseEnd) + Format("%02d.doc", length);
}

CommandResult LengthSplitter::RunSplit(const std::string& input, int maxLength) {
    maxLength = std::clamp(maxLength, kSplitMinLength, kSplitMaxLength);
    m_files = {};
    m_order.clear();
    m_nProgress = -1;
    m_writeProblem.reset();

    CommandResult result;
    LineReader in(TextMode::Text);
    if (!in.Open(input)) {
        result.outcome = Outcome::kFailed;
        result.fileProblem = FileProblem{input, in.Error()};
        return result;
    }
    m_ops.report.ResetContent();
    m_ops.report.AddString("Splitsen " + input);
    ShowProgress(in);

    if (!DistributeLines(in, input, maxLength)) {
        // Nothing is replaced by a split of part of the file.
        m_files = {};
        result.outcome = Outcome::kFailed;
        result.fileProblem = FileProblem{input, in.Error()};
        return result;
    }
    CommitFiles(input);
    ListCounts(input);
    m_ops.progress.SetPos(100);
    m_ops.report.AddString("Klaar");
    if (m_writeProblem) {
        result.outcome = Outcome::kFailed;
        result.fileProblem = m_writeProblem;
    }
    return result;
}

// Reads the input once and writes every line to the file of its length. False when the input
// could not be read to its end.
bool LengthSplitter::DistributeLines(LineReader& in, const std::string& input, int maxLength) {
    const size_t cap = static_cast<size_t>(maxLength);
    LineBlock block;
    while (in.ReadBlock(block, std::numeric_limits<size_t>::max())) {
        for (const std::string_view line : block.lines) {
            const int length = static_cast<int>(std::min(LineLength(line), cap));
            LengthFile& slot = m_files[length];
            if (!slot.file && !slot.failed) OpenFile(length, input, block.firstLineEnd);
            if (slot.failed) continue;
            if (!slot.file->WriteRecord(line)) slot.failed = true;
            ++slot.count;
        }
        ShowProgress(in);
    }
    return !in.Failed();
}

// Creates the length's file on its first line. The line end of the output is the input's
// first one, which the first line that had one has settled.
void LengthSplitter::OpenFile(int length, const std::string& input, LineEnd lineEnd) {
    LengthFile& slot = m_files[length];
    m_order.push_back(length);
    slot.file = std::make_unique<SafeOutputFile>(lineEnd, kSplitFileBuffer);
    if (!slot.file->Open(OutputName(input, length))) {
        slot.failed = true;
        if (!m_writeProblem) m_writeProblem = FileProblem{OutputName(input, length), slot.file->Error()};
        slot.file.reset();
    }
}

// Commits the files in the order they were opened; one that fails keeps its earlier version.
void LengthSplitter::CommitFiles(const std::string& input) {
    for (const int length : m_order) {
        LengthFile& slot = m_files[length];
        if (!slot.file) continue;
        if (!slot.file->Commit()) {
            slot.failed = true;
            if (!m_writeProblem) m_writeProblem = FileProblem{OutputName(input, length), slot.file->Error()};
        }
        slot.file.reset();
    }
}

// The count lines, as passes of ten lengths would give them: the lengths in groups of ten in
// order of first occurrence, each group in increasing length.
void LengthSplitter::ListCounts(const std::string& input) {
    for (size_t pass = 0; pass < m_order.size(); pass += kSplitLengthsPerPass) {
        std::vector<int> lengths(m_order.begin() + static_cast<std::ptrdiff_t>(pass),
                                 m_order.begin() + static_cast<std::ptrdiff_t>(std::min(m_order.size(), pass + kSplitLengthsPerPass)));
        std::sort(lengths.begin(), lengths.end());
        for (const int length : lengths) {
            const LengthFile& slot = m_files[length];
            m_ops.report.AddString(slot.failed ? Format("Bestand %s niet te schrijven", OutputName(input, length).c_str())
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
