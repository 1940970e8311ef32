// The framework operations on a terminal: report lines go to standard output, one per line,
// bytes unchanged; warnings and status texts go to standard error; the progress bar is drawn on
// standard error only when that is a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "framework/operations.h"

namespace ft {

class ConsoleReportBox : public ReportBox {
public:
    explicit ConsoleReportBox(std::FILE* out = stdout) : m_out(out) {}
    void ResetContent() override { m_lines.clear(); }
    void AddString(std::string_view text) override;
    long GetCount() const override { return static_cast<long>(m_lines.size()); }
    std::string GetText(long index) const override { return m_lines.at(static_cast<size_t>(index)); }

private:
    std::FILE* m_out;
    std::vector<std::string> m_lines;  // what the box holds since its last reset
};

class ConsoleProgressBar : public ProgressBar {
public:
    explicit ConsoleProgressBar(std::FILE* err = stderr);
    ~ConsoleProgressBar() override;
    void SetPos(int pos) override;
    void Finish();  // clears the bar from the terminal

private:
    std::FILE* m_err;
    bool m_enabled;
    int m_shown = -1;
};

class ConsoleWarningBox : public WarningBox {
public:
    explicit ConsoleWarningBox(std::FILE* err = stderr) : m_err(err) {}
    void Show(std::string_view text, std::string_view caption) override;
    int Count() const { return m_count; }

private:
    std::FILE* m_err;
    int m_count = 0;
};

// The three together, as a command on the command line uses them.
struct ConsoleOperations {
    ConsoleReportBox report;
    ConsoleProgressBar progress;
    ConsoleWarningBox warning;
    Operations ops{report, progress, warning};

    // Ends a command that shows a status text: the report is flushed, the progress bar taken
    // off the terminal, and the status written to standard error as the dialog's status
    // field would show it.
    void FinishWithStatus(std::string_view status);
};

}  // namespace ft
