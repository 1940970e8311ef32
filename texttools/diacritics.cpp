#include "texttools/diacritics.h"

#include <cerrno>
#include <limits>

#include "framework/format.h"
#include "texttools/foldtable.h"
#include "textio/samefile.h"

namespace ft {

namespace {

// A refusal under `caption` naming `name`, with the system's reason where there is one.
CommandResult FileRefused(const std::string& name, std::string_view caption, int error) {
    CommandResult result = CommandResult::Refused(name, std::string(caption));
    if (error != 0) result.fileProblem = FileProblem{name, error};
    return result;
}

// Writes stretches of a block's bytes, joining stretches that follow each other into one write.
class RunWriter {
public:
    explicit RunWriter(SafeOutputFile& out) : m_out(out) {}

    bool Add(const char* from, const char* to) {
        if (from != m_end) {
            if (!Flush()) return false;
            m_start = from;
        }
        m_end = to;
        return true;
    }

    bool Flush() {
        const bool ok = m_start == nullptr || m_out.Write(std::string_view(m_start, static_cast<size_t>(m_end - m_start)));
        m_start = m_end = nullptr;
        return ok;
    }

private:
    SafeOutputFile& m_out;
    const char* m_start = nullptr;
    const char* m_end = nullptr;
};

// Folds and writes the lines of one block. In the block the lines lie back to back: a line
// that ended in CR LF ends at its CR, which the reader made its newline, and the LF after it
// belongs to no line. Each line goes out with the output's line end; where that is the line's
// own, its bytes in the block are already what is written, so a whole block of such lines is
// one write.
bool WriteFoldedBlock(LineBlock& block, LineEnd lineEnd, SafeOutputFile& out, std::int64_t& changed) {
    char* const base = block.bytes.data();
    char* const first = base + (block.lines.front().data() - base);
    changed += FoldBytes(first, static_cast<size_t>(block.end - block.offset) - static_cast<size_t>(first - base));

    RunWriter writer(out);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const std::string_view line = block.lines[i];
        char* const start = base + (line.data() - base);
        const char* const viewEnd = start + line.size();
        const size_t raw = static_cast<size_t>(block.PositionAfter(i) - block.offset) - static_cast<size_t>(start - base);
        const bool hadCrLf = raw == line.size() + 1;
        bool ok;
        if (lineEnd == LineEnd::LF || line.empty() || line.back() != '\n') {
            ok = writer.Add(start, viewEnd);
        } else if (hadCrLf) {
            start[line.size() - 1] = '\r';  // back to the CR LF it was in the file
            ok = writer.Add(start, start + raw);
        } else {
            ok = writer.Add(start, viewEnd - 1) && writer.Flush() && out.Write("\r\n");
        }
        if (!ok) return false;
    }
    return writer.Flush();
}

}  // namespace

DiacriticsFolder::DiacriticsFolder(const Operations& ops) : m_ops(ops) {}

CommandResult DiacriticsFolder::RunDiacritics(const std::string& input, const std::string& output) {
    m_nRecords = m_nChanged = 0;
    if (input.empty()) {
        CommandResult nothing;
        nothing.outcome = Outcome::kFailed;
        nothing.fileProblem = FileProblem{input, ENOENT};
        return nothing;
    }
    const std::string target = output.empty() ? DefaultOutputName(input) : output;
    m_ops.report.ResetContent();
    m_ops.report.AddString("Invoer: " + input);
    m_ops.report.AddString("Uitvoer: " + target);

    LineReader in(TextMode::Text);
    if (!in.Open(input)) return FileRefused(input, kFoldInputCaption, in.Error());
    // Opening the input itself for writing would lose it before it is read.
    if (SameFile(input, target)) return FileRefused(target, kFoldOutputCaption, 0);
    SafeOutputFile out;
    errno = 0;
    if (!out.Open(target)) return FileRefused(target, kFoldOutputCaption, errno);

    if (!CopyFolded(in, out)) {
        if (in.Failed()) return FileRefused(input, kFoldReadCaption, in.Error());
        return FileRefused(target, kFoldWriteCaption, errno);
    }
    errno = 0;
    if (!out.Commit()) return FileRefused(target, kFoldWriteCaption, errno);

    m_ops.report.AddString(Format("Aantal records: %ld", static_cast<long>(m_nRecords)));
    m_ops.report.AddString(Format("Aantal gewijzigde diakritische tekens: %ld", static_cast<long>(m_nChanged)));
    return CommandResult::Done();
}

// Copies every line, folded; the output's line end is the input's first one. False when the
// input could not be read to its end or a write failed.
bool DiacriticsFolder::CopyFolded(LineReader& in, SafeOutputFile& out) {
    LineBlock block;
    while (in.ReadBlock(block, std::numeric_limits<size_t>::max())) {
        out.SetLineEnd(block.firstLineEnd);
        m_nRecords += static_cast<std::int64_t>(block.lines.size());
        errno = 0;
        if (!WriteFoldedBlock(block, block.firstLineEnd, out, m_nChanged)) return false;
    }
    return !in.Failed();
}

}  // namespace ft
