#include "cli/consoleoperations.h"

#include <unistd.h>

#include <cstring>

#include "cli/commandline.h"

namespace ft {

// Only the first lines since the last reset are kept for GetText: a report of a million lines
// is printed as it comes, so keep what a command may read back, and no more than that.
void ConsoleReportBox::Keep(std::string_view text) {
    if (m_lines.size() < 4096) m_lines.emplace_back(text);
}

void ConsoleReportBox::AddString(std::string_view text) {
    Keep(text);
    std::fwrite(text.data(), 1, text.size(), m_out);
    std::fputc('\n', m_out);
}

// The batch is laid out as printed and written at once: one call into the stream per batch
// instead of two per line.
void ConsoleReportBox::AddStrings(std::span<const std::string_view> texts) {
    m_batch.clear();
    for (std::string_view text : texts) {
        Keep(text);
        m_batch.append(text).push_back('\n');
    }
    std::fwrite(m_batch.data(), 1, m_batch.size(), m_out);
}

ConsoleProgressBar::ConsoleProgressBar(std::FILE* err) : m_err(err), m_enabled(::isatty(::fileno(err)) != 0) {}

ConsoleProgressBar::~ConsoleProgressBar() { Finish(); }

void ConsoleProgressBar::Finish() {
    if (m_enabled && m_shown >= 0) std::fputs("\r\033[K", m_err);
    m_shown = -1;
}

void ConsoleProgressBar::SetPos(int pos) {
    if (!m_enabled || pos == m_shown) return;
    m_shown = pos;
    constexpr int kWidth = 40;
    const int filled = pos * kWidth / 100;
    std::fprintf(m_err, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 kWidth - filled, "", pos);
    std::fflush(m_err);
}

void ConsoleWarningBox::Show(std::string_view text, std::string_view caption) {
    ++m_count;
    std::fwrite(caption.data(), 1, caption.size(), m_err);
    std::fputs(": ", m_err);
    std::fwrite(text.data(), 1, text.size(), m_err);
    if (text.empty() || text.back() != '\n') std::fputc('\n', m_err);
    std::fflush(m_err);
}

int ConsoleOperations::Finish(const CommandResult& result) {
    std::fflush(stdout);
    progress.Finish();
    if (result.warning) ConsoleWarningBox(stderr).Show(result.warning->text, result.warning->caption);
    if (result.status) {
        std::fwrite(result.status->data(), 1, result.status->size(), stderr);
        std::fputc('\n', stderr);
    }
    if (result.fileProblem) {
        std::fprintf(stderr, "filetools: %s: %s\n", result.fileProblem->name.c_str(),
                     std::strerror(result.fileProblem->error));
    }
    return result.Failed() ? kExitFailed : kExitOk;
}

}  // namespace ft
