/*
 * Sets up and runs a search for exact covers, leaving the walk itself to one of two engines. Solve
 * clears the results of an earlier run and starts the engine, which calls back into the solver to
 * choose columns and rows and to record each cover. The covered set and the chosen rows are shared
 * state that the engine must restore as it backs out.
 */
#include "cover/coversolver.h"

#include <algorithm>

#include "cover/bitsetsearch.h"
#include "cover/columnslotsearch.h"

namespace ft {

CCoverSolver::CCoverSolver(const CoverProblem& problem, std::int64_t maxSolutions, const StopToken& stop)
    : m_problem(problem),
      m_nMaxSolutions(maxSolutions),
      m_stop(stop),
      m_covered(problem.InitiallyCovered().begin(), problem.InitiallyCovered().end()) {}

CCoverSolver::~CCoverSolver() = default;

void CCoverSolver::Solve() {
    // Must come before an engine is built: both constructors ask FitsCovered which rows still fit.
    m_covered.assign(m_problem.InitiallyCovered().begin(), m_problem.InitiallyCovered().end());
    m_chosen.clear();
    m_chosen.reserve(m_problem.ColumnCount());
    m_nSolutions = 0;
    m_nSteps = 0;
    m_columnSlots.reset();
    bool bits = m_engine == Engine::kBitSets;
    if (m_engine == Engine::kChosenBySize) {
        bits = m_problem.RowCount() <= kBitSetMaxRows && m_problem.ColumnCount() <= kBitSetMaxColumns;
    }
    if (bits) {
        BitSetSearch(m_problem, *this).Search(0);
    } else {
        // Kept in a member, unlike the temporary bit-set engine, so that IsAtRest can inspect its
        // slots after the search.
        m_columnSlots = std::make_unique<ColumnSlotSearch>(m_problem, *this);
        m_columnSlots->Search();
    }
}

void CCoverSolver::RecordSolution() {
    // Sorts a copy, leaving m_chosen in the order of the open steps.
    m_solution.assign(m_chosen.begin(), m_chosen.end());
    std::sort(m_solution.begin(), m_solution.end());
    const std::uint64_t number = m_nSolutions++;
    if (m_found) m_found(number, m_solution);
}

bool CCoverSolver::IsAtRest() const {
    const std::span<const std::uint32_t> initial = m_problem.InitiallyCovered();
    if (!std::equal(initial.begin(), initial.end(), m_covered.begin(), m_covered.end())) return false;
    return m_chosen.empty() && (!m_columnSlots || m_columnSlots->IsAtRest());
}

}  // namespace ft
