#include "cover/bitsetsearch.h"

#include <algorithm>
#include <bit>

#include "cover/coversolver.h"

namespace ft {

// Per column the bits of its rows, and for depth 0 the rows that fit and the count of them in
// each column. A step never goes deeper than there are columns.
BitSetSearch::BitSetSearch(const CoverProblem& problem, CCoverSolver& solver)
    : m_problem(problem),
      m_solver(solver),
      m_nColumns(problem.ColumnCount()),
      m_nRowWords((problem.RowCount() + kRowsPerWord - 1) / kRowsPerWord) {
    m_columnRowBits.assign(m_nColumns * m_nRowWords, 0);
    for (std::size_t c = 0; c < m_nColumns; ++c) {
        for (const std::uint32_t row : problem.ColumnRows(c)) {
            m_columnRowBits[c * m_nRowWords + row / kRowsPerWord] |= std::uint64_t{1} << (row % kRowsPerWord);
        }
    }
    m_fittingBits.assign((m_nColumns + 1) * m_nRowWords, 0);
    m_fittingCounts.assign((m_nColumns + 1) * m_nColumns, 0);
    for (std::uint32_t row = 0; row < problem.RowCount(); ++row) {
        if (!solver.FitsCovered(row)) continue;
        m_fittingBits[row / kRowsPerWord] |= std::uint64_t{1} << (row % kRowsPerWord);
        for (const std::uint32_t column : problem.RowColumns(row)) ++m_fittingCounts[column];
    }
}

// A child's fitting rows are its parent's less every row that shares a column with the chosen
// row, and its counts are its parent's less those rows' columns.
void BitSetSearch::Search(std::size_t depth) {
    if (!m_solver.BeginStep()) return;
    const std::uint32_t* counts = &m_fittingCounts[depth * m_nColumns];
    const std::int64_t column = m_solver.ChooseColumn([counts](std::size_t c) { return counts[c]; });
    if (column == CCoverSolver::kDeadEnd) return;
    if (column == CCoverSolver::kAllCovered) {
        m_solver.RecordSolution();
        return;
    }

    const std::size_t words = m_nRowWords;
    const std::uint64_t* fitting = &m_fittingBits[depth * words];
    std::uint64_t* childFitting = &m_fittingBits[(depth + 1) * words];
    std::uint32_t* childCounts = &m_fittingCounts[(depth + 1) * m_nColumns];
    const std::uint64_t* columnBits = &m_columnRowBits[static_cast<std::size_t>(column) * words];
    // Plain pointers: the counts written below cannot then be taken to change the row bounds
    // and columns read beside them, which would be read again for every cell.
    const std::uint64_t* const columnRowBits = m_columnRowBits.data();
    const std::uint32_t* const rowFirstCell = m_problem.RowFirstCells().data();
    const std::uint32_t* const cellColumn = m_problem.CellColumns().data();
    for (std::size_t w = 0; w < words; ++w) {
        // The column's fitting rows in increasing order; after a stop every deeper step would
        // return at once without recording anything.
        for (std::uint64_t branch = columnBits[w] & fitting[w]; branch != 0 && !m_solver.MustStop();
             branch &= branch - 1) {
            const auto row =
                static_cast<std::uint32_t>(w * kRowsPerWord + static_cast<std::size_t>(std::countr_zero(branch)));
            std::copy(counts, counts + m_nColumns, childCounts);
            const std::uint32_t rowFirst = rowFirstCell[row];
            const std::uint32_t rowEnd = rowFirstCell[row + 1];
            for (std::size_t v = 0; v < words; ++v) {
                if (fitting[v] == 0) {  // deep in the search most words have no fitting row left
                    childFitting[v] = 0;
                    continue;
                }
                std::uint64_t clashing = 0;
                for (std::uint32_t cell = rowFirst; cell < rowEnd; ++cell) {
                    clashing |= columnRowBits[std::size_t{cellColumn[cell]} * words + v];
                }
                std::uint64_t taken = fitting[v] & clashing;
                childFitting[v] = fitting[v] & ~clashing;
                for (; taken != 0; taken &= taken - 1) {
                    const std::size_t other = v * kRowsPerWord + static_cast<std::size_t>(std::countr_zero(taken));
                    const std::uint32_t otherEnd = rowFirstCell[other + 1];
                    for (std::uint32_t c = rowFirstCell[other]; c < otherEnd; ++c) --childCounts[cellColumn[c]];
                }
            }
            m_solver.Choose(row);
            Search(depth + 1);
            m_solver.Unchoose(row);
        }
    }
}

}  // namespace ft
