#include "texttools/lettersort.h"

#include <new>
#include <string_view>

#include "framework/reportlines.h"
#include "textio/linereader.h"
#include "textio/linetrim.h"
#include "texttools/sortedletters.h"

namespace ft {

namespace {

CommandResult ListSortedLines(const std::string& name, const Operations& ops) {
    LineReader reader(TextMode::Binary);
    if (!reader.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, reader.Error());
    reader.StopWhen(ops.stop);
    ReportBox& report = ops.report;
    report.ResetContent();
    ReportLines lines(report);
    lines.Add(kLetterSortStart);
    std::string_view line;
    while (reader.ReadLine(line)) {
        const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
        // The entry is sorted into its place in the report's batch: no copy of its own.
        SortLetters(trimmed, lines.Append(trimmed.size()));
    }
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    lines.Flush();
    if (reader.Failed()) return CommandResult::FileFailed(name, reader.Error());
    return CommandResult::Done();
}

}  // namespace

CommandResult SortLettersPerLine(const std::string& name, Operations ops) {
    try {
        return ListSortedLines(name, ops);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

}  // namespace ft
