// Report lines collected in batches: a command that lists a line for every line of a large file
// adds them here, and the report box takes them a batch at a time (ReportBox::AddStrings), so
// a report of millions of lines costs no call into the front end per line. The lines of a batch
// lie back to back, each followed by a newline, as the command line prints them
// (ReportBox::AddJoinedStrings).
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
    std::string m_bytes;         // the lines of the batch, each followed by a newline
    size_t m_used = 0;           // bytes of m_bytes that the batch holds
    std::vector<size_t> m_ends;  // where each line ends in m_bytes (at its newline)
    std::vector<std::string_view> m_texts;
};

}  // namespace ft
