// Report lines collected in batches: a command that lists a line for every line of a large file
// adds them here, and the report box takes them a batch at a time (ReportBox::AddStrings), so
// a report of millions of lines costs no call into the front end per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/reportbox.h"

namespace ft {

class ReportLines {
public:
    explicit ReportLines(ReportBox& report) : m_report(report) {}
    ReportLines(const ReportLines&) = delete;
    ReportLines& operator=(const ReportLines&) = delete;

    // Room for a line of `size` bytes at the end of the report, for the caller to fill; valid
    // until the next call.
    char* Append(size_t size);
    void Add(std::string_view text);
    // Hands the lines collected so far to the report box; a command calls it when its report is
    // complete (lines not flushed are not reported).
    void Flush();

private:
    ReportBox& m_report;
    std::string m_bytes;          // the lines of the batch, back to back
    std::vector<size_t> m_ends;   // where each line ends in m_bytes
    std::vector<std::string_view> m_texts;
};

}  // namespace ft
