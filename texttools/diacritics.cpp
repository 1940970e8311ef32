#include "texttools/diacritics.h"

#include <cerrno>
#include <new>
#include <optional>
#include <vector>

#include "framework/format.h"
#include "textio/lineend.h"
#include "textio/newlinescan.h"
#include "textio/samefile.h"
#include "texttools/foldtable.h"
#include "texttools/utf8fold.h"

namespace ft {

namespace {

// A refusal under `caption` naming `name`, with the system's reason where there is one.
CommandResult FileRefused(const std::string& name, std::string_view caption, int error, FileRole role) {
    CommandResult result =
        CommandResult::FileFailed(error != 0 ? std::optional(FileProblem{name, error, role}) : std::nullopt);
    result.warning = Warning{name, std::string(caption)};
    return result;
}

CommandResult InputRefused(const std::string& name, std::string_view caption, int error) {
    return FileRefused(name, caption, error, FileRole::kInput);
}

CommandResult OutputRefused(const std::string& name, std::string_view caption, int error) {
    return FileRefused(name, caption, error, FileRole::kOutput);
}

// The copy of the input with its line ends made the output's: the input's first one (CR LF
// or LF, as text mode reads them), LF while no line has ended. Folding changes no byte below
// 128, so a block is folded whole; where every line of a block already ends as the output
// wants, the block is written as it is, and only a line end that differs makes a cut.
class FoldedCopy {
public:
    // Whether Block folds the bytes it is given, or is given text folded already (UTF-8).
    enum class Folding { kBytes, kDone };

    explicit FoldedCopy(SafeOutputFile& out, Folding folding = Folding::kBytes) : m_out(out), m_folding(folding) {}

    // Folds and writes `size` bytes at `data`; a CR at their end is kept back until the next
    // block shows whether an LF follows it, and the caller puts it before that block's bytes.
    // False when a write failed.
    bool Block(char* data, size_t size, bool last, std::int64_t& changed) {
        if (m_folding == Folding::kBytes) changed += FoldBytes(data, size);
        m_keptCr = !last && size > 0 && data[size - 1] == '\r';
        if (m_keptCr) --size;
        if (size == 0) return true;
        if (!m_lineEnd) m_lineEnd = FirstLineEndIn(std::string_view(data, size));
        m_newlines += CountNewlines(data, data + size);
        m_endsInNewline = data[size - 1] == '\n';
        m_any = true;
        return WriteWithLineEnds(data, size);
    }

    bool KeptCr() const { return m_keptCr; }

    // Lines copied: every newline, and a last line without one.
    std::int64_t Records() const { return m_newlines + (m_any && !m_endsInNewline ? 1 : 0); }

private:
    // Writes the block with each line end as the output wants it: a line that ends otherwise is
    // cut at its newline, and written without its CR (LF output) or with a CR put in before its
    // LF (CR LF output). A kept-back CR stands at data[0], so the byte before each LF is in the block.
    bool WriteWithLineEnds(const char* data, size_t size) {
        const LineEnd lineEnd = m_lineEnd.value_or(LineEnd::LF);
        m_from = 0;
        m_ok = true;
        ForEachOtherLineEnd(data, 0, size, lineEnd,
                            [&](size_t newline) { return Cut(data, newline, lineEnd == LineEnd::LF); });
        return m_ok && m_out.Write(std::string_view(data + m_from, size - m_from));
    }

    // Writes the bytes from m_from up to the line end at `newline` as the output wants it;
    // `crLf` tells how the line ends in the input. False when the write failed.
    bool Cut(const char* data, size_t newline, bool crLf) {
        const size_t end = crLf ? newline - 1 : newline;
        m_ok = m_out.Write(std::string_view(data + m_from, end - m_from)) && (crLf || m_out.Write("\r"));
        m_from = newline;
        return m_ok;
    }

    SafeOutputFile& m_out;
    Folding m_folding;
    size_t m_from = 0;  // the first byte of the block not yet written
    bool m_ok = true;
    std::optional<LineEnd> m_lineEnd;  // the input's first line end, once a line has ended
    bool m_keptCr = false;
    bool m_any = false;
    bool m_endsInNewline = false;
    std::int64_t m_newlines = 0;
};

}  // namespace

DiacriticsFolder::DiacriticsFolder(const Operations& ops) : m_ops(ops) {}

CommandResult DiacriticsFolder::RunDiacritics(const std::string& input, const std::string& output,
                                              EncodingChoice encoding) {
    m_nRecords = m_nChanged = 0;
    try {
        return Fold(input, output, encoding);
    } catch (const std::bad_alloc&) {
        // The temporary output went with the unwinding; nothing is replaced.
        return CommandResult::OutOfMemory();
    }
}

CommandResult DiacriticsFolder::Fold(const std::string& input, const std::string& output, EncodingChoice encoding) {
    if (input.empty()) return CommandResult::FileFailed(input, ENOENT);
    const std::string target = output.empty() ? DefaultOutputName(input) : output;
    m_ops.report.ResetContent();
    m_ops.report.AddString("Invoer: " + input);
    m_ops.report.AddString("Uitvoer: " + target);

    InputFile in;
    if (!in.Open(input, m_ops.specialFiles)) return InputRefused(input, kFoldInputCaption, in.Error());
    // Opening the input itself for writing would lose it before it is read.
    if (SameFile(input, target)) return OutputRefused(target, kFoldOutputCaption, 0);
    const EncodingDecision encodingDecision = DecideEncoding(input, encoding);
    if (encodingDecision.refusal) return *encodingDecision.refusal;
    SafeOutputFile out;
    if (!out.Open(target, m_ops.specialFiles)) return OutputRefused(target, kFoldOutputCaption, out.Error());

    in.StopWhen(m_ops.stop);
    const bool copied = encodingDecision.mode == TextEncoding::kUtf8 ? CopyFoldedUtf8(in, out) : CopyFolded(in, out);
    if (!copied) {
        if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
        if (in.Error() != 0) return InputRefused(input, kFoldReadCaption, in.Error());
        return OutputRefused(target, kFoldWriteCaption, out.Error());
    }
    if (!out.FinishWriting()) return OutputRefused(target, kFoldWriteCaption, out.Error());
    // The counts are reported before the output replaces its target, so that nothing after
    // the replacement needs memory.
    m_ops.report.AddString(Format("Aantal records: %ld", static_cast<long>(m_nRecords)));
    m_ops.report.AddString(Format("Aantal gewijzigde diakritische tekens: %ld", static_cast<long>(m_nChanged)));
    if (!out.Commit()) return OutputRefused(target, kFoldWriteCaption, out.Error());
    return CommandResult::Done();
}

// Copies every line, folded; the output's line end is the input's first one. False when the
// input could not be read to its end (the input's Error() says why) or a write failed (the output's).
bool DiacriticsFolder::CopyFolded(InputFile& in, SafeOutputFile& out) {
    // One byte in front of the block for a CR kept back from the block before.
    std::vector<char> buffer(1 + kReadBlockBytes);
    FoldedCopy copy(out);
    for (;;) {
        const std::int64_t got = in.Read(buffer.data() + 1, kReadBlockBytes);
        if (got < 0) return false;
        const bool kept = copy.KeptCr();
        buffer[0] = '\r';
        if (!copy.Block(buffer.data() + (kept ? 0 : 1), static_cast<size_t>(got) + (kept ? 1 : 0), got == 0,
                        m_nChanged)) {
            return false;
        }
        if (got == 0) break;
    }
    m_nRecords = copy.Records();
    return true;
}

// CopyFolded for UTF-8 text: each block is folded by characters before the copy sees it (one
// byte for each folded letter), and a lead byte C3 at the end of a block waits for the block
// after it. The buffer has two bytes in front: a CR kept back by the copy, then that lead byte.
bool DiacriticsFolder::CopyFoldedUtf8(InputFile& in, SafeOutputFile& out) {
    std::vector<char> buffer(2 + kReadBlockBytes);
    FoldedCopy copy(out, FoldedCopy::Folding::kDone);
    bool keptLead = false;
    for (;;) {
        const std::int64_t got = in.Read(buffer.data() + 2, kReadBlockBytes);
        if (got < 0) return false;
        const bool last = got == 0;
        char* start = buffer.data() + 2;
        size_t size = static_cast<size_t>(got);
        if (keptLead) {
            *--start = static_cast<char>(kLatin1UpperLead);
            ++size;
        }
        size = FoldUtf8(start, size, last, keptLead, m_nChanged);
        if (copy.KeptCr()) {
            *--start = '\r';
            ++size;
        }
        std::int64_t unused = 0;
        if (!copy.Block(start, size, last, unused)) return false;
        if (last) break;
    }
    m_nRecords = copy.Records();
    return true;
}

}  // namespace ft
