#include "texttools/firstwordgroups.h"

#include <cstdint>
#include <string_view>

#include "framework/format.h"
#include "textio/filelisting.h"
#include "textio/linetrim.h"

namespace ft {

namespace {

// True when `line` has a blank and every byte before its first blank equals the byte at the
// same place in `first`. A line that begins with a blank has an empty first word and matches
// any first line.
bool SharesFirstWord(std::string_view line, std::string_view first) {
    size_t i = 0;
    while (i < line.size() && line[i] != ' ' && i < first.size() && line[i] == first[i]) ++i;
    return i < line.size() && line[i] == ' ';
}

// The run being gathered: its first line, which every following line is compared with, and
// how many lines it has listed (0 while no run is open).
class FirstWordRuns {
public:
    explicit FirstWordRuns(ReportLines& lines) : m_lines(lines) {}

    void Take(std::string_view line) {
        if (SharesFirstWord(line, m_first)) {
            if (m_size == 0) {
                m_lines.Add(m_first);
                m_size = 1;
            }
            m_lines.Add(line);
            ++m_size;
            return;
        }
        CloseRun();
        m_first.assign(line);
    }

    // Lists the size of the open run, if any.
    void CloseRun() {
        if (m_size > 0) m_lines.Add(Format("%lld", static_cast<long long>(m_size)));
        m_size = 0;
    }

private:
    ReportLines& m_lines;
    std::string m_first;  // empty before the first line, so a first line opening with a blank joins it
    std::int64_t m_size = 0;
};

}  // namespace

CommandResult ListFirstWordGroups(const std::string& name, Operations ops) {
    LineReader reader(TextMode::Binary);
    return ListFromFile(name, reader, ops.report, [&](ReportLines& lines) {
        FirstWordRuns runs(lines);
        const bool read =
            ForEachLine(reader, [&](std::string_view line) { runs.Take(WithoutTrailingControlsAndBlanks(line)); });
        runs.CloseRun();
        return read;
    });
}

}  // namespace ft
