// What every command returns to its front end. The core never shows a box, writes a status or
// picks an exit code itself: it fills the report box and the progress bar while it runs and
// returns one CommandResult; the dialog turns that into its status field and a warning box, the
// command line into standard error and an exit status (cli/consoleoperations.h).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ft {

enum class Outcome {
    kDone,     // ran to its end
    kStopped,  // stopped by the user part-way: nothing replaced; the combinations found so far stand
    kFailed,   // refused or failed; the status or the warning says why
};

// A modal warning box with one OK button: a text under a caption.
struct Warning {
    std::string text;
    std::string caption;
};

// Which side of a command a file problem is on.
enum class FileRole {
    kInput,   // a file the command reads
    kOutput,  // a file the command writes
};

// A file that could not be opened, read or written, with the system's error number. The dialog
// shows only the command's own texts (or, for an input with none, "Fout bij openen
// invoerbestand" and the name); the command line adds the system's reason.
struct FileProblem {
    std::string name;
    int error = 0;
    FileRole role = FileRole::kInput;
};

// The one text for memory that cannot be had, and the caption it is shown under where a command
// has no status field of its own.
inline constexpr const char* kOutOfMemoryText = "Onvoldoende geheugen";
inline constexpr const char* kOutOfMemoryCaption = "Oei";

struct CommandResult {
    Outcome outcome = Outcome::kDone;
    std::optional<std::string> status;  // the status field's new text (only the sort and the merge set it)
    // What is wrong, in a line of its own under the status (the sort's key text in error): the
    // command line prints it after the status, the dialog shows both in a warning box.
    std::optional<std::string> statusReason;
    std::optional<Warning> warning;  // shown after the command, once its report is complete
    std::optional<FileProblem> fileProblem;

    bool Failed() const { return outcome == Outcome::kFailed; }

    static CommandResult Done() { return {}; }
    static CommandResult Refused(std::string text, std::string caption) {
        CommandResult result;
        result.outcome = Outcome::kFailed;
        result.warning = Warning{std::move(text), std::move(caption)};
        return result;
    }
    // A file that could not be opened or read to its end (or memory that could not be had for
    // it): the dialog stays silent, the command line names the file and the system's reason.
    static CommandResult FileFailed(std::string name, int error, FileRole role = FileRole::kInput) {
        return FileFailed(FileProblem{std::move(name), error, role});
    }
    // The same for a problem kept while the command ran, for the command to add its status or
    // warning to; without one, the failure names no file and its status or warning says why.
    static CommandResult FileFailed(std::optional<FileProblem> problem) {
        CommandResult result;
        result.outcome = Outcome::kFailed;
        result.fileProblem = std::move(problem);
        return result;
    }
    // Memory that could not be had, anywhere in a command: "Onvoldoende geheugen" under "Oei",
    // nothing replaced. The sort and the merge say it in their own status or refusal instead.
    static CommandResult OutOfMemory() { return Refused(kOutOfMemoryText, kOutOfMemoryCaption); }
    // Stopped at a progress step by the front end's stop request (framework/stoptoken.h).
    static CommandResult Stopped() {
        CommandResult result;
        result.outcome = Outcome::kStopped;
        return result;
    }
};

}  // namespace ft
