// The frame of the commands that list into the report box what they make of a file (first-word
// groups, letter sort, anagrams): the file is opened, the report emptied only once it is, the
// command's lines go to the report a batch at a time (framework/reportlines.h), and each way to
// fail ends the command as every command ends then: a file that cannot be opened or read to its
// end is named with the system's reason, memory that runs out is "Onvoldoende geheugen".
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "framework/commandresult.h"
#include "framework/reportbox.h"
#include "framework/reportlines.h"
#include "textio/linereader.h"

namespace ft {

// Opens `name` with `file` (a LineReader or an InputFile) and runs `list(lines)`, which reads
// `file` and adds the command's lines; it returns false when the file could not be read to its
// end. The lines added before a read failed are still reported. A failed read without an error
// number is memory that could not be had for the file's bytes.
template <typename File, typename List>
CommandResult ListFromFile(const std::string& name, File& file, ReportBox& report, List list) {
    try {
        if (!file.Open(name)) return CommandResult::FileFailed(name, file.Error());
        report.ResetContent();
        ReportLines lines(report);
        const bool read = list(lines);
        lines.Flush();
        if (read) return CommandResult::Done();
        return file.Error() != 0 ? CommandResult::FileFailed(name, file.Error()) : CommandResult::OutOfMemory();
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

// Hands every line that `reader` has still to give to `take`, in file order. False when the
// file could not be read to its end.
template <typename Take>
bool ForEachLine(LineReader& reader, Take take) {
    std::string_view line;
    while (reader.ReadLine(line)) take(line);
    return !reader.Failed();
}

}  // namespace ft
