// CCoverSolver: every exact cover of a CoverProblem, that is every combination of rows in which
// each column is set in exactly one chosen row. Depth first with backtracking, always branching
// on the open column that the fewest still-fitting rows can fill (the lowest such column on
// ties), trying its rows in increasing row order; so the solutions come out in one fixed order.
//
// The counts behind that choice are kept up to date as rows are chosen and given up, instead of
// being counted again at every step, by one of two engines that find the same solutions in the
// same order: BitSetSearch (small problems) and ColumnSlotSearch (large ones). What they share
// lives here: the covered columns, the chosen rows, the choice of a column, the steps with their
// pump and stop, and the solutions handed on.
//
// The solver knows nothing of files, characters or windows. Its outside contacts are the pump
// callback, which the front end gives it to keep a window answering or to look at a key, and the
// front end's stop request, which every search step reads.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "cover/coverproblem.h"
#include "framework/stoptoken.h"

namespace ft {

class ColumnSlotSearch;

class CCoverSolver {
public:
    // The search calls the pump at its first step and then once every kStepsPerPump steps; the
    // pump decides by its own clock whether to do anything, so that check stays cheap.
    static constexpr std::uint64_t kStepsPerPump = 64;

    using PumpMessages = std::function<void()>;
    // Called for each solution as it is found: its number and its rows in increasing order.
    using SolutionFound = std::function<void(std::uint64_t number, std::span<const std::uint32_t> rows)>;

    // Which engine keeps the counts of fitting rows. By size: the bit sets up to kBitSetMaxRows
    // rows and kBitSetMaxColumns columns, the column slots beyond.
    enum class Engine { kChosenBySize, kBitSets, kColumnSlots };
    static constexpr std::uint64_t kBitSetMaxRows = 8192;
    static constexpr std::size_t kBitSetMaxColumns = 512;

    // A maximum of 0 or less means no limit on the number of solutions. Once `stop` is
    // requested, every search step returns at once. The problem and the token must outlive the
    // solver.
    CCoverSolver(const CoverProblem& problem, std::int64_t maxSolutions, const StopToken& stop = NeverStopped());
    ~CCoverSolver();

    CCoverSolver(const CCoverSolver&) = delete;
    CCoverSolver& operator=(const CCoverSolver&) = delete;

    void SetPump(PumpMessages pump) { m_pump = std::move(pump); }
    void SetSolutionFound(SolutionFound found) { m_found = std::move(found); }
    void SetEngine(Engine engine) { m_engine = engine; }

    // Runs the whole search; returns when it is complete, the maximum is reached or a stop was
    // requested.
    void Solve();

    std::uint64_t GetSolutionCount() const { return m_nSolutions; }
    // Search steps taken by Solve.
    std::uint64_t GetStepCount() const { return m_nSteps; }

    // True when the covered set is the initially covered one, no row is chosen and the engine's
    // bookkeeping holds every fitting row again: the state the search starts from, and must
    // end in.
    bool IsAtRest() const;

private:
    friend class BitSetSearch;
    friend class ColumnSlotSearch;

    // The open column with the fewest fitting rows (lowest on ties), kDeadEnd when an open
    // column has none, or kAllCovered. `fittingRows(c)` is the engine's count for column c.
    static constexpr std::int64_t kDeadEnd = -1;
    static constexpr std::int64_t kAllCovered = -2;
    template <typename FittingRows>
    std::int64_t ChooseColumn(const FittingRows& fittingRows) const;

    // The start of every search step: false when the search is to stop. The first step pumps,
    // then every kStepsPerPump-th; the step in which the pump asks for a stop still makes its
    // choice and records a solution it has reached.
    bool BeginStep();
    // The maximum is reached or a stop was requested.
    bool MustStop() const;
    // The one place that reads the stop request.
    bool StopRequested() const;

    // Adds the row to the partial solution and its columns to the covered set; Unchoose undoes
    // the last Choose. The covered set is a running sum: a row is only chosen when it shares no
    // column with the set, so no addition carries and the sum is exactly the union of the bits.
    void Choose(std::uint32_t row);
    void Unchoose(std::uint32_t row);
    bool FitsCovered(std::uint32_t row) const { return m_problem.Fits(row, m_covered.data()); }
    // The partial solution covers every column: hands it on.
    void RecordSolution();

    const CoverProblem& m_problem;
    std::int64_t m_nMaxSolutions;
    const StopToken& m_stop;
    Engine m_engine = Engine::kChosenBySize;
    PumpMessages m_pump;
    SolutionFound m_found;

    std::vector<std::uint32_t> m_covered;   // the columns covered so far, as a row's bits
    std::vector<std::uint32_t> m_chosen;    // rows of the partial solution, as chosen
    std::vector<std::uint32_t> m_solution;  // one solution's rows, increasing, for handing on
    std::uint64_t m_nSolutions = 0;
    std::uint64_t m_nSteps = 0;
    // The column slots are kept after the search, so that IsAtRest can look at them.
    std::unique_ptr<ColumnSlotSearch> m_columnSlots;
};

template <typename FittingRows>
std::int64_t CCoverSolver::ChooseColumn(const FittingRows& fittingRows) const {
    constexpr std::size_t kBits = CoverProblem::kColumnsPerWord;
    const std::size_t columns = m_problem.ColumnCount();
    std::int64_t best = kAllCovered;
    std::uint32_t fewest = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t w = 0; w < m_covered.size(); ++w) {
        std::uint32_t open = ~m_covered[w];
        const std::size_t columnsInWord = std::min(kBits, columns - w * kBits);
        if (columnsInWord < kBits) open &= (std::uint32_t{1} << columnsInWord) - 1;
        while (open != 0) {
            const std::size_t column = w * kBits + static_cast<std::size_t>(std::countr_zero(open));
            open &= open - 1;
            const std::uint32_t fitting = fittingRows(column);
            if (fitting < fewest) {
                if (fitting == 0) return kDeadEnd;
                fewest = fitting;
                best = static_cast<std::int64_t>(column);
            }
        }
    }
    return best;
}

inline bool CCoverSolver::StopRequested() const { return m_stop.StopRequested(); }

inline bool CCoverSolver::MustStop() const {
    if (m_nMaxSolutions > 0 && m_nSolutions >= static_cast<std::uint64_t>(m_nMaxSolutions)) return true;
    return StopRequested();
}

inline bool CCoverSolver::BeginStep() {
    if (MustStop()) return false;
    if (m_pump && m_nSteps % kStepsPerPump == 0) m_pump();
    ++m_nSteps;
    return true;
}

inline void CCoverSolver::Choose(std::uint32_t row) {
    const std::uint32_t* bits = m_problem.RowBits(row);
    for (std::size_t w = 0; w < m_covered.size(); ++w) m_covered[w] += bits[w];
    m_chosen.push_back(row);
}

inline void CCoverSolver::Unchoose(std::uint32_t row) {
    m_chosen.pop_back();
    const std::uint32_t* bits = m_problem.RowBits(row);
    for (std::size_t w = 0; w < m_covered.size(); ++w) m_covered[w] -= bits[w];
}

}  // namespace ft
