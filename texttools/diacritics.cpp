#include "texttools/diacritics.h"

#include <cerrno>
#include <new>
#include <optional>
#include <vector>

#include "framework/format.h"
#include "textio/inputcopy.h"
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

// The copy of the folded input with its line ends made the output's: the input's first one (CR
// LF or LF, as text mode reads them), LF while no line has ended. Folding changes no byte below
// 128, so a block is folded whole before it comes here; where every line of a block already
// ends as the output wants, the block is written as it is, and only a line end that differs
// makes a cut.
class FoldedCopy {
public:
    explicit FoldedCopy(SafeOutputFile& out) : m_out(out) {}

    // Writes `size` folded bytes at `data`; a CR at their end is kept back until the next block
    // shows whether an LF follows it, and the caller puts it before that block's bytes. False
    // when a write failed.
    bool Block(char* data, size_t size, bool last) {
        m_keptCr = !last && size > 0 && data[size - 1] == '\r';
        if (m_keptCr) --size;
        if (size == 0) return true;
        if (!m_lineEndKnown) {
            const std::optional<LineEnd> first = FirstLineEndIn(std::string_view(data, size));
            m_lineEndKnown = first.has_value();
            if (first) m_lineEnd = *first;
        }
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
        const LineEnd lineEnd = m_lineEnd;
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
    size_t m_from = 0;  // the first byte of the block not yet written
    bool m_ok = true;
    // The input's first line end once a line has ended, LF before. Not a std::optional: g++ 12
    // at -O1 takes its value for unset where this copy is inlined into the fold.
    LineEnd m_lineEnd = LineEnd::LF;
    bool m_lineEndKnown = false;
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
    in.StopWhen(m_ops.stop);
    // A regular file under kAuto is checked as it is folded, when its output is held back until
    // the end; anything else is settled before the output is made.
    const bool watching = encoding == EncodingChoice::kAuto && CanReadTwice(input);
    EncodingDecision decision;
    if (!watching) {
        decision = DecideOpenedEncoding(input, in, encoding);
        if (decision.readError != 0) {
            if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
            return InputRefused(input, kFoldReadCaption, decision.readError);
        }
        if (decision.refusal) return *decision.refusal;
    }
    SafeOutputFile out;
    if (!out.Open(target, m_ops.specialFiles)) return OutputRefused(target, kFoldOutputCaption, out.Error());
    std::optional<EncodingWatch> watch;
    if (watching && out.HoldsBack()) {
        watch.emplace();
    } else if (watching) {
        decision = DecideEncoding(input, encoding);  // written directly: no byte may go out twice
    }

    for (;;) {
        if (!CopyFolded(in, out, watch ? TextEncoding::kUtf8 : decision.mode, watch ? &*watch : nullptr)) {
            if (m_ops.stop.StopRequested()) return CommandResult::Stopped();
            if (in.Error() != 0) return InputRefused(input, kFoldReadCaption, in.Error());
            return OutputRefused(target, kFoldWriteCaption, out.Error());
        }
        if (!watch || !watch->MustStartOver()) break;
        // Multibyte characters were folded as characters, and the input then proved not to be
        // UTF-8: the folding starts over in byte mode, into a new temporary output.
        watch.reset();
        decision.mode = TextEncoding::kBytes;
        m_nChanged = 0;
        if (!in.Rewind()) return InputRefused(input, kFoldReadCaption, in.Error());
        if (!out.Open(target, m_ops.specialFiles)) return OutputRefused(target, kFoldOutputCaption, out.Error());
    }
    if (!out.FinishWriting()) return OutputRefused(target, kFoldWriteCaption, out.Error());
    // The counts are reported before the output replaces its target, so that nothing after
    // the replacement needs memory.
    m_ops.report.AddString(Format("Aantal records: %ld", static_cast<long>(m_nRecords)));
    m_ops.report.AddString(Format("Aantal gewijzigde diakritische tekens: %ld", static_cast<long>(m_nChanged)));
    if (!out.Commit()) return OutputRefused(target, kFoldWriteCaption, out.Error());
    return CommandResult::Done();
}

// Copies every line, folded in `mode`; the output's line end is the input's first one. In UTF-8
// mode each block is folded by characters (one byte for each folded letter), and a lead byte C3
// at the end of a block waits for the block after it. The buffer has two bytes in front: a CR
// kept back by the copy, then that lead byte. Under `watch` each block is checked before it is
// folded, in the mode the watch gives, and the copy ends early once the input must be read again.
// False when the input could not be read to its end (the input's Error() says why) or a write
// failed (the output's).
bool DiacriticsFolder::CopyFolded(InputFile& in, SafeOutputFile& out, TextEncoding mode, EncodingWatch* watch) {
    std::vector<char> buffer(2 + kReadBlockBytes);
    FoldedCopy copy(out);
    bool keptLead = false;
    for (;;) {
        const std::int64_t got = in.Read(buffer.data() + 2, kReadBlockBytes);
        if (got < 0) return false;
        const bool last = got == 0;
        char* start = buffer.data() + 2;
        size_t size = static_cast<size_t>(got);
        if (watch != nullptr) {
            mode = watch->Check(std::string_view(start, size));
            if (watch->StartingOver()) return true;
        }
        if (mode == TextEncoding::kUtf8) {
            if (keptLead) {
                *--start = static_cast<char>(kLatin1UpperLead);
                ++size;
            }
            size = FoldUtf8(start, size, last, keptLead, m_nChanged);
        } else {
            m_nChanged += FoldBytes(start, size);
        }
        if (copy.KeptCr()) {
            *--start = '\r';
            ++size;
        }
        if (!copy.Block(start, size, last)) return false;
        if (last) break;
    }
    m_nRecords = copy.Records();
    return true;
}

}  // namespace ft
