#include "texttools/firstwordgroups.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/format.h"
#include "textio/linetrim.h"
#include "texttools/filelisting.h"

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

// The runs of the file as a listing (texttools/filelisting.h): the run being gathered is its
// first line, which every following line is compared with, and how many lines it has listed
// (0 while no run is open).
class FirstWordRuns : public ListingDefaults {
public:
    void Take(std::string_view line, ReportLines& lines) {
        line = WithoutTrailingControlsAndBlanks(line);
        if (SharesFirstWord(line, m_first)) {
            if (m_size == 0) {
                lines.Add(m_first);
                m_size = 1;
            }
            lines.Add(line);
            ++m_size;
            return;
        }
        CloseRun(lines);
        m_first.assign(line);
    }

    void Finish(ReportLines& lines) { CloseRun(lines); }

private:
    // Lists the size of the open run, if any.
    void CloseRun(ReportLines& lines) {
        if (m_size > 0) lines.Add(Format("%lld", static_cast<long long>(m_size)));
        m_size = 0;
    }

    std::string m_first;  // empty before the first line, so a first line opening with a blank joins it
    std::int64_t m_size = 0;
};

}  // namespace

CommandResult ListFirstWordGroups(const std::string& name, Operations ops) {
    FirstWordRuns runs;
    return ListEachLine(name, ops, runs);
}

}  // namespace ft
