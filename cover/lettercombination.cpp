#include "cover/lettercombination.h"

#include <cerrno>
#include <new>
#include <stdexcept>

#include "framework/format.h"
#include "textio/linereader.h"

namespace ft {

namespace {

constexpr char kNotInRow = '0';
constexpr char kInRow = '1';

CommandResult FileProblemResult(const std::string& name, int error) {
    CommandResult result;
    result.outcome = Outcome::kFailed;
    result.fileProblem = FileProblem{name, error};
    return result;
}

}  // namespace

LetterCombination::LetterCombination(const Operations& ops, CharFrequency& frequency)
    : m_ops(ops), m_frequency(frequency) {}

CommandResult LetterCombination::RunLetterCombination(const std::string& name, std::int64_t maxSolutions,
                                                      CCoverSolver::PumpMessages pump) {
    // Cleared first, so that a stop asked for while the file is read is not lost.
    g_bStopSearch = 0;
    m_ops.report.ResetContent();
    m_ops.report.AddString("Start combineren tekens");
    if (CommandResult counted = m_frequency.CountCharacters(name, CountMode::Columns); counted.Failed()) return counted;
    const int columns = m_frequency.ColumnCount();
    if (columns == 0) return CommandResult::Done();

    try {
        CCoverSolver solver(0, columns, 1, std::string(static_cast<size_t>(columns), kNotInRow), maxSolutions);
        if (const int error = AddCandidates(name, columns, solver); error != 0) return FileProblemResult(name, error);
        solver.SetPump(std::move(pump));
        solver.SetSolutionFound([this](std::uint64_t, std::span<const std::uint64_t> rows) { ListSolution(rows); },
                                false);
        solver.Solve();
        m_nSearchSteps = solver.GetStepCount();

        const std::uint64_t found = solver.GetSolutionCount();
        if (found == 0) {
            m_ops.report.AddString("Geen resultaat gevonden");
        } else {
            m_ops.report.AddString(Format("Klaar, %llu regels", static_cast<unsigned long long>(found)));
        }
        CommandResult result;
        if (g_bStopSearch != 0) result.outcome = Outcome::kStopped;
        return result;
    } catch (const std::bad_alloc&) {
        return CommandResult::Refused("Onvoldoende geheugen", "Oei");
    } catch (const std::length_error&) {
        return CommandResult::Refused("Onvoldoende geheugen", "Oei");
    }
}

// Each line, of any length, is one candidate unless a character occurs in it twice. Bytes up to
// the blank (a zero byte among them) cover nothing and are not checked, but stay in the text.
// 0, or the system's error number when the file cannot be opened or read to its end.
int LetterCombination::AddCandidates(const std::string& name, int columns, CCoverSolver& solver) {
    LineReader reader(TextMode::Text);
    if (!reader.Open(name)) return reader.Error() != 0 ? reader.Error() : EIO;
    m_arrCandidates.clear();
    const CharTable& table = m_frequency.m_charTable;
    const std::string emptyRow(static_cast<size_t>(columns), kNotInRow);
    std::string row;
    std::string_view line;
    while (reader.ReadLine(line)) {
        row = emptyRow;
        bool repeats = false;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte <= kLastInvisibleByte) continue;
            char& cell = row[static_cast<size_t>(table[byte].nColumn)];
            if (cell != kNotInRow) {
                repeats = true;
                break;
            }
            cell = kInRow;
        }
        if (repeats) continue;
        m_arrCandidates.push_back(WithoutTrailingWhiteSpace(line));
        solver.AddRow(row);
    }
    if (!reader.Failed()) return 0;
    return reader.Error() != 0 ? reader.Error() : EIO;
}

// One report line: the candidates of the combination in file order, joined by single blanks.
void LetterCombination::ListSolution(std::span<const std::uint64_t> rows) {
    m_line.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) m_line += ' ';
        m_line += m_arrCandidates[rows[i]];
    }
    m_ops.report.AddString(m_line);
}

}  // namespace ft
