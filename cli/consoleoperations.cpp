#include "cli/consoleoperations.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/commandline.h"
#include "framework/format.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// The reason (errno) of the first failed write to standard output and to standard error.
int g_outError = 0;
int g_errError = 0;

int* ErrorOf(std::FILE* stream) {
    if (stream == stdout) return &g_outError;
    if (stream == stderr) return &g_errError;
    return nullptr;
}

void KeepFailure(int& error) {
    if (error == 0) error = errno != 0 ? errno : EIO;
}

bool g_quiet = false;

}  // namespace

void WriteToConsole(std::FILE* stream, std::string_view bytes) {
    int* error = ErrorOf(stream);
    if (error != nullptr && *error != 0) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() && error != nullptr) KeepFailure(*error);
}

bool FlushStandardOutput() {
    errno = 0;
    if (g_outError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) KeepFailure(g_outError);
    return g_outError == 0;
}

int CloseStandardStreams(int status) {
    // A standard output that was closed before the program started and never written is no
    // failure (fclose then says EBADF); anything else that fails here is.
    // A write that failed outside WriteToConsole (the option parser's help) shows in the
    // stream's error flag; its reason is the one that the close sees, or else EIO.
    const bool failedBefore = std::ferror(stdout) != 0;
    const bool pending = __fpending(stdout) > 0;
    errno = 0;
    if (std::fclose(stdout) != 0 && (pending || failedBefore || errno != EBADF)) KeepFailure(g_outError);
    errno = 0;
    if (failedBefore) KeepFailure(g_outError);
    errno = 0;
    if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0) KeepFailure(g_errError);
    const int error = g_outError != 0 ? g_outError : g_errError;
    if (error == 0) return status;
    if (g_errError == 0) {
        const std::string message = Format("filetools: schrijffout: %s\n", std::strerror(error));
        std::fwrite(message.data(), 1, message.size(), stderr);
    }
    return status == kExitOk ? kExitFailed : status;
}

std::FILE* ReportStreamFor(std::string_view dataOutput) { return IsStandardOutput(dataOutput) ? stderr : stdout; }

ConsoleReportBox::ConsoleReportBox(std::FILE* out, ConsoleProgressBar* bar)
    : m_out(out), m_bar(::isatty(::fileno(out)) != 0 ? bar : nullptr) {}

void SetQuiet(bool quiet) { g_quiet = quiet; }

void ConsoleReportBox::Print(std::string_view bytes) {
    if (m_bar != nullptr) m_bar->Clear();
    Emit(bytes);
}

void ConsoleReportBox::Emit(std::string_view bytes) {
    if (m_holding) {
        m_held.append(bytes);
    } else {
        WriteToConsole(m_out, bytes);
    }
}

void ConsoleReportBox::Release() {
    m_holding = false;
    Print(m_held);
    m_held.clear();
}

void ConsoleReportBox::AddString(std::string_view text) {
    Print(text);
    Emit("\n");
}

// The batch is laid out as printed and written at once: one call into the stream per batch
// instead of two per line.
void ConsoleReportBox::AddStrings(std::span<const std::string_view> texts) {
    m_batch.clear();
    for (std::string_view text : texts) m_batch.append(text).push_back('\n');
    Print(m_batch);
}

// The lines are printed as they lie.
void ConsoleReportBox::AddJoinedStrings(std::string_view joined, std::span<const std::string_view>) { Print(joined); }

ConsoleProgressBar::ConsoleProgressBar(std::FILE* err) : m_err(err), m_enabled(::isatty(::fileno(err)) != 0) {}

ConsoleProgressBar::~ConsoleProgressBar() { Clear(); }

void ConsoleProgressBar::Clear() {
    if (m_enabled && m_shown >= 0) {
        WriteToConsole(m_err, "\r\033[K");
        std::fflush(m_err);
    }
    m_shown = -1;
}

void ConsoleProgressBar::SetPos(int pos) {
    if (!m_enabled || pos == m_shown) return;
    m_shown = pos;
    constexpr int kWidth = 40;
    const int filled = pos * kWidth / 100;
    WriteToConsole(m_err, Format("\r[%.*s%*s] %3d%%", filled, "########################################",
                                 kWidth - filled, "", pos));
    std::fflush(m_err);
}

void ConsoleWarningBox::Show(std::string_view text, std::string_view caption) {
    WriteToConsole(m_err, caption);
    WriteToConsole(m_err, ": ");
    WriteToConsole(m_err, text);
    if (text.empty() || text.back() != '\n') WriteToConsole(m_err, "\n");
}

void ConsoleOperations::ReportIsStatus() {
    if (g_quiet) report.HoldBack();
}

int ConsoleOperations::Finish(const CommandResult& result) {
    if (!g_quiet || result.Failed()) report.Release();
    // The report comes before the texts on standard error, also where both go to one file.
    if (std::fflush(stdout) != 0) KeepFailure(g_outError);
    progress.Clear();
    if (result.warning) ConsoleWarningBox(stderr).Show(result.warning->text, result.warning->caption);
    if (result.status && (!g_quiet || result.Failed())) {
        WriteToConsole(stderr, *result.status);
        WriteToConsole(stderr, "\n");
    }
    if (result.statusReason) {
        WriteToConsole(stderr, *result.statusReason);
        WriteToConsole(stderr, "\n");
    }
    if (result.fileProblem) {
        WriteToConsole(stderr, Format("filetools: %s: %s\n", result.fileProblem->name.c_str(),
                                      std::strerror(result.fileProblem->error)));
    }
    if (result.outcome == Outcome::kStopped) return kExitInterrupted;
    return result.Failed() ? kExitFailed : kExitOk;
}

}  // namespace ft
