#include "texttools/lettersort.h"

#include <string_view>

#include "textio/filelisting.h"
#include "textio/linetrim.h"
#include "texttools/sortedletters.h"

namespace ft {

CommandResult SortLettersPerLine(const std::string& name, Operations ops) {
    LineReader reader(TextMode::Binary);
    return ListFromFile(name, reader, ops.report, [&](ReportLines& lines) {
        lines.Add(kLetterSortStart);
        return ForEachLine(reader, [&](std::string_view line) {
            const std::string_view trimmed = WithoutTrailingControlsAndBlanks(line);
            // The entry is sorted into its place in the report's batch: no copy of its own.
            SortLetters(trimmed, lines.Append(trimmed.size()));
        });
    });
}

}  // namespace ft
