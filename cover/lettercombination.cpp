#include "cover/lettercombination.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "framework/format.h"
#include "textio/encoding.h"
#include "textio/inputfile.h"

namespace ft {

namespace {

// How many lines are taken between two looks at the stop flag.
constexpr std::uint64_t kLinesPerStopCheck = 1 << 16;

}  // namespace

LetterCombination::LetterCombination(const Operations& ops, CharFrequency& frequency)
    : m_ops(ops), m_frequency(frequency) {}

CommandResult LetterCombination::RunLetterCombination(const std::string& name, std::int64_t maxSolutions,
                                                      CCoverSolver::PumpMessages pump) {
    m_ops.report.ResetContent();
    try {
        m_ops.report.AddString("Start combineren tekens");
        return Combine(name, maxSolutions, std::move(pump));
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    } catch (const std::length_error&) {
        return CommandResult::OutOfMemory();
    }
}

// The file is read once, whole: the characters are counted and the lines taken from the same
// bytes, which are let go before the search.
CommandResult LetterCombination::Combine(const std::string& name, std::int64_t maxSolutions,
                                         CCoverSolver::PumpMessages pump) {
    FileBytes bytes;
    {
        InputFile file;
        file.StopWhen(m_ops.stop);
        if (!file.Open(name, m_ops.specialFiles) || !file.ReadAll(bytes, 0)) {
            if (m_ops.stop.StopRequested()) return EndListing(0);
            if (file.Error() == 0) return CommandResult::OutOfMemory();
            return CommandResult::FileFailed(name, file.Error());
        }
    }
    if (m_ops.stop.StopRequested()) return EndListing(0);
    const std::string_view text(bytes.data.get(), bytes.size);
    const EncodingScan scan = m_encoding == EncodingChoice::kBytes ? EncodingScan{} : EncodingScan::Of(text);
    if (RefusesEncoding(m_encoding, scan)) return NotUtf8Refusal(name);
    // The table is counted in either mode, so that the front end finds it as after a count.
    m_frequency.CountColumns(text);
    const CharacterColumns columns = ModeFor(m_encoding, scan) == TextEncoding::kUtf8
                                         ? CharacterColumns::OfUtf8(text)
                                         : CharacterColumns::OfBytes(m_frequency);
    if (columns.Count() == 0) return CommandResult::Done();

    CoverProblem::Builder rows(columns.Count(), {});
    AddCandidates(text, columns, rows);
    bytes.data.reset();
    const CoverProblem problem(std::move(rows));
    CCoverSolver solver(problem, maxSolutions, m_ops.stop);
    solver.SetPump(std::move(pump));
    solver.SetSolutionFound([this](std::uint64_t, std::span<const std::uint32_t> found) { ListSolution(found); });
    solver.Solve();
    m_nSearchSteps = solver.GetStepCount();
    return EndListing(solver.GetSolutionCount());
}

// Each line, of any length, is one candidate unless a character occurs in it twice. Characters up
// to the blank (a zero byte and a CR among them) cover nothing and are not checked, but stay in
// the text, less the trailing ones. A stop leaves the rest of the lines out: the search that follows
// returns at once.
void LetterCombination::AddCandidates(std::string_view text, const CharacterColumns& characterColumns,
                                      CoverProblem::Builder& rows) {
    m_arrCandidates.clear();
    const bool utf8 = characterColumns.Encoding() == TextEncoding::kUtf8;
    // A byte-order mark stays with the first line's text, but is no character of it.
    const size_t bom = utf8 && WithoutBom(text).size() < text.size() ? kUtf8Bom.size() : 0;
    std::vector<std::uint32_t> columns;
    // The line in which each column was last met (lines counted from 1), so that a repeat shows
    // without clearing anything between lines.
    std::vector<std::uint64_t> lastLineOf(characterColumns.Count(), 0);
    std::uint64_t lines = 0;
    for (size_t start = 0; start < text.size();) {
        if (++lines % kLinesPerStopCheck == 0 && m_ops.stop.StopRequested()) return;
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;

        columns.clear();
        bool repeats = false;
        const char* const lineEnd = line.data() + line.size();
        for (const char* p = line.data() + (lines == 1 ? bom : 0); p < lineEnd;) {
            const char32_t character = utf8 ? DecodeUtf8(p) : static_cast<unsigned char>(*p++);
            const std::uint32_t column = characterColumns.ColumnOf(character);
            if (column == CharacterColumns::kNoColumn) continue;
            if (lastLineOf[column] == lines) {
                repeats = true;
                break;
            }
            lastLineOf[column] = lines;
            columns.push_back(column);
        }
        if (repeats) continue;
        m_arrCandidates.push_back(WithoutTrailingWhiteSpace(line));
        rows.AddRow(columns);
    }
}

// One report line: the candidates of the combination in file order, joined by single blanks.
void LetterCombination::ListSolution(std::span<const std::uint32_t> rows) {
    m_line.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) m_line += ' ';
        m_line += m_arrCandidates[rows[i]];
    }
    m_ops.report.AddString(m_line);
}

// The closing line. After a stop the search may have left combinations unfound, so it never
// says that there are none: it counts what was listed.
CommandResult LetterCombination::EndListing(std::uint64_t found) {
    const bool stopped = m_ops.stop.StopRequested();
    if (found == 0 && !stopped) {
        m_ops.report.AddString("Geen resultaat gevonden");
    } else {
        m_ops.report.AddString(Format("Klaar, %llu regels", static_cast<unsigned long long>(found)));
    }
    CommandResult result;
    if (stopped) result.outcome = Outcome::kStopped;
    return result;
}

}  // namespace ft
