// The framework operations on a terminal: report lines go to standard output, one per line,
// bytes unchanged, or to standard error where the command's data goes to standard output;
// warnings and status texts go to standard error; the progress bar is drawn on standard error
// only when that is a terminal, and taken off it before anything else is printed there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "framework/warningbox.h"

namespace ft {

class ConsoleProgressBar;

class ConsoleReportBox : public ReportBox {
public:
    // `bar`: the progress bar to take off the terminal before a line is printed there.
    explicit ConsoleReportBox(std::FILE* out = stdout, ConsoleProgressBar* bar = nullptr);
    // The lines printed stay where they are.
    void ResetContent() override {}
    void AddString(std::string_view text) override;
    void AddStrings(std::span<const std::string_view> texts) override;
    void AddJoinedStrings(std::string_view joined, std::span<const std::string_view> texts) override;

    // From now on the lines are held back instead of printed; Release prints what was held.
    void HoldBack() { m_holding = true; }
    void Release();

private:
    void Print(std::string_view bytes);
    void Emit(std::string_view bytes);

    std::FILE* m_out;
    ConsoleProgressBar* m_bar;  // null where the lines do not go to a terminal
    std::string m_batch;        // a batch of lines as printed, to print in one write
    bool m_holding = false;
    std::string m_held;  // the lines held back, as they would have been printed
};

class ConsoleProgressBar : public ProgressBar {
public:
    explicit ConsoleProgressBar(std::FILE* err = stderr);
    ~ConsoleProgressBar() override;
    void SetPos(int pos) override;
    // Takes the bar off the terminal, so that a text printed next does not stand glued to it;
    // the next SetPos draws it again.
    void Clear();

private:
    std::FILE* m_err;
    bool m_enabled;
    int m_shown = -1;
};

class ConsoleWarningBox : public WarningBox {
public:
    explicit ConsoleWarningBox(std::FILE* err = stderr) : m_err(err) {}
    void Show(std::string_view text, std::string_view caption) override;

private:
    std::FILE* m_err;
};

// Writes `bytes` to standard output or standard error. The first failed write to each is kept
// with its reason; nothing more is written to that stream, and CloseStandardStreams ends the
// program as failed.
void WriteToConsole(std::FILE* stream, std::string_view bytes);

// Sends what standard output holds on its way now. False once a write to it has failed, now or
// before; the failure is kept as WriteToConsole keeps it.
bool FlushStandardOutput();

// The end of the program: standard output is flushed and closed, standard error flushed. When a
// write to either failed on the way, "filetools: schrijffout: REASON" goes to standard error
// (while it still takes it) and an exit status of kExitOk becomes kExitFailed.
int CloseStandardStreams(int status);

// Where the report lines go: standard error where the command's data output is standard
// output ("-", or /dev/stdout on a pipe: IsStandardOutput), so that standard output carries the
// data alone; standard output otherwise.
std::FILE* ReportStreamFor(std::string_view dataOutput);

// `-q, --quiet`, for every command run after: on success no status text, and no report from a
// command whose report only tells what it wrote (ConsoleOperations::ReportIsStatus). A command
// that fails still shows all of it; warnings and errors go to standard error as ever.
void SetQuiet(bool quiet);

// The framework operations of a command on the command line, and the end of every command.
struct ConsoleOperations {
    // `dataOutput`: the file the command writes its data to, if any (ReportStreamFor).
    explicit ConsoleOperations(std::string_view dataOutput = {}) : report(ReportStreamFor(dataOutput), &progress) {}

    ConsoleProgressBar progress;
    ConsoleReportBox report;
    // Requested by Ctrl-C where a command stops cleanly on it (`combine`); the other commands
    // end as the signal ends any program, their temporary file removed (textio/temporaryfiles.h).
    StopToken stop;
    Operations ops{report, progress, stop};

    // For a command whose report lines only count what it wrote to its files (merge, split,
    // fold): under --quiet they are held back, and printed only when the command fails.
    void ReportIsStatus();

    // Ends a command with its result: the report is flushed and the progress bar taken off the
    // terminal; the warning (`CAPTION: TEXT`), the status text as the dialog's status field
    // would show it with its reason on the next line where it has one, and the system's reason
    // for a file problem ("filetools: NAME: reason") go to standard error. Returns the exit status: kExitOk unless the
    // command failed, or kExitInterrupted when the user stopped it.
    int Finish(const CommandResult& result);
};

}  // namespace ft
