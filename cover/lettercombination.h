// The letter combination ("LetterCombinatie", `filetools combine`): every combination of lines
// of a file in which each character of the file occurs exactly once. A character above the blank
// (a byte, or in UTF-8 mode a code point: CharacterColumns) that occurs in the file is a column
// of an exact-cover problem, each line that holds no character twice is a row, and the solver's
// covers are the combinations. Each combination goes to the report as soon as it is found, so
// the combinations of a long search show at once and the memory does not grow with their number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cover/charactercolumns.h"
#include "cover/coversolver.h"
#include "framework/commandresult.h"
#include "framework/operations.h"
#include "textio/utf8.h"
#include "texttools/charfrequency.h"

namespace ft {

class LetterCombination {
public:
    // The columns come from `frequency`'s character table, which the count leaves behind for
    // the front end as it does after "TekenFreq".
    LetterCombination(const Operations& ops, CharFrequency& frequency);

    // Lists the combinations of the lines of `name` under "Start combineren tekens", then
    // "Klaar, %d regels" with their number, or "Geen resultaat gevonden" when a search that ran
    // to its end found none. At most `maxSolutions` of them when that is above 0. The file is
    // read once, whole, so that a pipe serves as well as a file. The search calls `pump` now and
    // then. A stop request of the Operations, while the file is read or during the search, ends
    // it with what was found so far listed and "Klaar, %d regels", outcome kStopped.
    // Nothing more than the first line when the file has no characters; failed, with the file
    // problem, when it cannot be read; "Onvoldoende geheugen" when memory runs out.
    CommandResult RunLetterCombination(const std::string& name, std::int64_t maxSolutions,
                                       CCoverSolver::PumpMessages pump);

    // How the file's text is read: as bytes, or as UTF-8 characters (auto: when the file is valid
    // UTF-8 holding a character of more than one byte). Under kUtf8 a file that is not valid
    // UTF-8 is refused with "Bestand %s is geen geldige UTF-8".
    void SetEncoding(EncodingChoice encoding) { m_encoding = encoding; }

    // Search steps of the last run's solver (for the benchmark's steps per second).
    std::uint64_t LastSearchSteps() const { return m_nSearchSteps; }

    // The accepted lines of the last run that read its file, in file order, each with its
    // trailing blanks, tabs and line end removed: candidate i is the solver's row i.
    std::vector<std::string> m_arrCandidates;

private:
    CommandResult Combine(const std::string& name, std::int64_t maxSolutions, CCoverSolver::PumpMessages pump);
    // Takes the lines of `text` into m_arrCandidates and the problem's rows, until a stop.
    void AddCandidates(std::string_view text, const CharacterColumns& characterColumns, CoverProblem::Builder& rows);
    void ListSolution(std::span<const std::uint32_t> rows);
    CommandResult EndListing(std::uint64_t found);

    Operations m_ops;
    CharFrequency& m_frequency;
    EncodingChoice m_encoding = EncodingChoice::kAuto;
    std::string m_line;  // the report line being built
    std::uint64_t m_nSearchSteps = 0;
};

}  // namespace ft
