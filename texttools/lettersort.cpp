#include "texttools/lettersort.h"

#include <new>
#include <string_view>

#include "framework/reportlines.h"
#include "textio/encoding.h"
#include "textio/inputcopy.h"
#include "textio/linereader.h"
#include "textio/linetrim.h"
#include "texttools/sortedletters.h"
#include "texttools/utf8letters.h"

namespace ft {

namespace {

// In UTF-8 mode the characters of a line are sorted as wholes, and a byte-order mark before the
// first line is no letter of it.
void ListSortedUtf8Lines(LineReader& reader, ReportLines& lines) {
    std::string_view line;
    bool first = true;
    while (reader.ReadLine(line)) {
        if (first) line = WithoutBom(line);
        first = false;
        const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
        SortUtf8Letters(trimmed, lines.Append(trimmed.size()));
    }
}

CommandResult ListSortedLines(const std::string& name, const Operations& ops, EncodingChoice encoding) {
    LineReader reader(TextMode::Binary);
    if (!reader.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, reader.Error());
    reader.StopWhen(ops.stop);
    // A pipe is read into a copy first: the mode must be known before the first entry.
    const EncodingDecision decision = DecideOpenedEncoding(name, reader.File(), encoding);
    if (decision.readError != 0) {
        return ops.stop.StopRequested() ? CommandResult::Stopped()
                                        : CommandResult::FileFailed(name, decision.readError);
    }
    if (decision.refusal) return *decision.refusal;
    ReportBox& report = ops.report;
    report.ResetContent();
    ReportLines lines(report);
    lines.Add(kLetterSortStart);
    if (decision.mode == TextEncoding::kUtf8) {
        ListSortedUtf8Lines(reader, lines);
    } else {
        std::string_view line;
        while (reader.ReadLine(line)) {
            const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
            // The entry is sorted into its place in the report's batch: no copy of its own.
            SortLetters(trimmed, lines.Append(trimmed.size()));
        }
    }
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    lines.Flush();
    if (reader.Failed()) return CommandResult::FileFailed(name, reader.Error());
    return CommandResult::Done();
}

}  // namespace

CommandResult SortLettersPerLine(const std::string& name, Operations ops) {
    return SortLettersPerLine(name, ops, EncodingChoice::kAuto);
}

CommandResult SortLettersPerLine(const std::string& name, Operations ops, EncodingChoice encoding) {
    try {
        return ListSortedLines(name, ops, encoding);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

}  // namespace ft
