// The frame of the text tools that list in the report box what they make of a file (first-word
// groups, letter sort, anagrams). The frame opens the file as the operations say (special
// files, the stop request), lets the command settle how it reads the file (UTF-8 or bytes) and
// refuse it, empties the report only then, hands the command the file's lines, and ends the
// command as every command ends: stopped with nothing more listed, a file that cannot be opened
// or read named with the system's reason, memory that runs out as "Onvoldoende geheugen". The
// command's lines go to the report a batch at a time (framework/reportlines.h).
//
// A listing is a class with these members (ListingDefaults gives the ones a command may leave
// out):
//   std::optional<CommandResult> Decide(const std::string& name, InputFile& file,
//                                       const StopToken& stop)      ListEachLine
//   std::optional<CommandResult> Decide(const std::string& name, std::string_view bytes)
//                                                                     ListWholeFile
//       the hook where the command settles UTF-8 or bytes, once the file is open (ListEachLine:
//       before its first line is read, so that a pipe may be read into a copy that the lines
//       then come from) and before the report is emptied; a result returned is the command's
//       refusal of the file, or its failure to read it, with the report left as it was
//   void Start(ReportLines& lines)                        the lines before the file's
//   void Take(std::string_view line, ReportLines& lines)  what the command does to a line
//   void Finish(ReportLines& lines)                       the lines after the last, unless stopped
#pragma once

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "framework/reportlines.h"
#include "textio/inputfile.h"
#include "textio/linereader.h"

namespace ft {

// A listing in bytes, with nothing before or after the lines of the file.
struct ListingDefaults {
    std::optional<CommandResult> Decide(const std::string& /*name*/, InputFile& /*file*/, const StopToken& /*stop*/) {
        return std::nullopt;
    }
    std::optional<CommandResult> Decide(const std::string& /*name*/, std::string_view /*bytes*/) {
        return std::nullopt;
    }
    void Start(ReportLines& /*lines*/) {}
    void Finish(ReportLines& /*lines*/) {}
};

namespace listing {

// Runs `list`, turning memory that runs out anywhere in it into "Onvoldoende geheugen".
template <typename List>
CommandResult Guarded(List list) {
    try {
        return list();
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
}

// Empties the report and lists: Start, `feed` (which hands the file to Take and returns false
// on a failed read), Finish. A stop request ends it before Finish, and the lines not yet handed
// to the report are left out; after a failed read the lines taken so far are still listed and
// the command fails with `readFailure()`.
template <typename Listing, typename Feed, typename Failure>
CommandResult ListInto(const Operations& ops, Listing& listing, Feed feed, Failure readFailure) {
    ops.report.ResetContent();
    ReportLines lines(ops.report);
    listing.Start(lines);
    const bool read = feed(lines);
    if (ops.stop.StopRequested()) return CommandResult::Stopped();
    listing.Finish(lines);
    lines.Flush();
    return read ? CommandResult::Done() : readFailure();
}

}  // namespace listing

// Reads the file `name` line by line in binary mode and hands every line, with its newline if
// it has one, to `listing.Take`, in file order.
template <typename Listing>
CommandResult ListEachLine(const std::string& name, const Operations& ops, Listing& listing) {
    return listing::Guarded([&] {
        LineReader reader(TextMode::Binary);
        if (!reader.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, reader.Error());
        reader.StopWhen(ops.stop);
        if (std::optional<CommandResult> refusal = listing.Decide(name, reader.File(), ops.stop)) return *refusal;
        const auto feed = [&](ReportLines& lines) {
            std::string_view line;
            while (reader.ReadLine(line)) listing.Take(line, lines);
            return !reader.Failed();
        };
        return listing::ListInto(ops, listing, feed, [&] { return CommandResult::FileFailed(name, reader.Error()); });
    });
}

// Reads the whole file `name` in binary mode into memory and hands its bytes to `listing.Take`
// at once, as one "line" that holds all the file's lines; they are released before Finish. A
// file that cannot be read empties the report.
template <typename Listing>
CommandResult ListWholeFile(const std::string& name, const Operations& ops, Listing& listing) {
    return listing::Guarded([&] {
        InputFile input;
        if (!input.Open(name, ops.specialFiles)) return CommandResult::FileFailed(name, input.Error());
        input.StopWhen(ops.stop);
        FileBytes file;
        if (!input.ReadAll(file, 0)) {
            ops.report.ResetContent();
            if (ops.stop.StopRequested()) return CommandResult::Stopped();
            // No error number: the file's block could not be had.
            return input.Error() != 0 ? CommandResult::FileFailed(name, input.Error()) : CommandResult::OutOfMemory();
        }
        input.Close();
        // The file is in memory: the hook decides on its bytes, without a second read.
        if (std::optional<CommandResult> refusal = listing.Decide(name, std::string_view(file.data.get(), file.size))) {
            return *refusal;
        }
        const auto feed = [&](ReportLines& lines) {
            listing.Take(std::string_view(file.data.get(), file.size), lines);
            file = FileBytes{};
            return true;
        };
        return listing::ListInto(ops, listing, feed, [] { return CommandResult::Done(); });
    });
}

}  // namespace ft
