#include "texttools/anagrams.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "framework/reportlines.h"
#include "textio/encoding.h"
#include "textio/inputfile.h"
#include "texttools/anagramgroups.h"

namespace ft {

namespace {

CommandResult ListAnagrams(const std::string& name, const Operations& ops, EncodingChoice encoding) {
    InputFile input;
    if (!input.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, input.Error());
    input.StopWhen(ops.stop);
    ReportBox& report = ops.report;
    FileBytes file;
    if (!input.ReadAll(file, 0)) {
        report.ResetContent();
        if (ops.stop.StopRequested()) return CommandResult::Stopped();
        // No error number: the file's block could not be had.
        return input.Error() != 0 ? CommandResult::FileFailed(name, input.Error()) : CommandResult::OutOfMemory();
    }
    input.Close();

    // The file is in memory: its scan needs no second read.
    std::string_view bytes(file.data.get(), file.size);
    const EncodingScan scan = encoding == EncodingChoice::kBytes ? EncodingScan{} : EncodingScan::Of(bytes);
    // A refusal leaves the report as it was, as a file that cannot be opened does.
    if (RefusesEncoding(encoding, scan)) return NotUtf8Refusal(name);
    report.ResetContent();
    const TextEncoding mode = ModeFor(encoding, scan);
    if (mode == TextEncoding::kUtf8) bytes = WithoutBom(bytes);
    std::vector<std::string> entries = AnagramGroupEntries(bytes, DefaultLetterWeights(), mode);
    file = FileBytes{};
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    // Equal entries are the same bytes, so every sort gives the one ascending byte order.
    std::sort(entries.begin(), entries.end());
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    ReportLines lines(report);
    for (const std::string& entry : entries) lines.Add(entry);
    lines.Flush();
    return CommandResult::Done();
}

}  // namespace

CommandResult FindAnagrams(const std::string& name, Operations ops) {
    return FindAnagrams(name, ops, EncodingChoice::kAuto);
}

CommandResult FindAnagrams(const std::string& name, Operations ops, EncodingChoice encoding) {
    try {
        return ListAnagrams(name, ops, encoding);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

}  // namespace ft
