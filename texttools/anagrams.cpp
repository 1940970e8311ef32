#include "texttools/anagrams.h"

#include <new>
#include <string_view>
#include <vector>

#include "framework/reportlines.h"
#include "textio/inputfile.h"
#include "texttools/anagramgroups.h"
#include "texttools/stringsort.h"

namespace ft {

namespace {

CommandResult ListAnagrams(const std::string& name, const Operations& ops) {
    InputFile input;
    if (!input.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, input.Error());
    input.StopWhen(ops.stop);
    ReportBox& report = ops.report;
    report.ResetContent();
    FileBytes file;
    if (!input.ReadAll(file, 0)) {
        if (ops.stop.StopRequested()) return CommandResult::Stopped();
        // No error number: the file's block could not be had.
        return input.Error() != 0 ? CommandResult::FileFailed(name, input.Error()) : CommandResult::OutOfMemory();
    }
    input.Close();

    std::vector<std::string> entries = AnagramGroupEntries(std::string_view(file.data.get(), file.size));
    file = FileBytes{};
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    SortStringArray(entries);
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    ReportLines lines(report);
    for (const std::string& entry : entries) lines.Add(entry);
    lines.Flush();
    return CommandResult::Done();
}

}  // namespace

CommandResult FindAnagrams(const std::string& name, Operations ops) {
    try {
        return ListAnagrams(name, ops);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

}  // namespace ft
