#include "cover/columnslotsearch.h"

#include <algorithm>

#include "cover/coversolver.h"

namespace ft {

// Each column's slots hold its cells, fitting ones first, then the others, each in cell (so
// row) order.
ColumnSlotSearch::ColumnSlotSearch(const CoverProblem& problem, CCoverSolver& solver)
    : m_problem(problem), m_solver(solver) {
    const std::span<const std::uint32_t> cellColumn = problem.CellColumns();
    const auto cells = static_cast<std::uint32_t>(cellColumn.size());
    m_cells.resize(cells);
    m_cellRow.resize(cells);
    std::vector<bool> fits(problem.RowCount());
    for (std::uint32_t row = 0; row < problem.RowCount(); ++row) {
        fits[row] = solver.FitsCovered(row);
        const std::uint32_t first = problem.RowFirstCells()[row];
        const std::uint32_t end = problem.RowFirstCells()[row + 1];
        for (std::uint32_t cell = first; cell < end; ++cell) {
            m_cells[cell] = Cell{cellColumn[cell], 0, first, end};
            m_cellRow[cell] = row;
        }
    }

    const std::size_t columns = problem.ColumnCount();
    m_columns.assign(columns, ColumnSlots{0, 0});
    std::uint32_t slot = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        m_columns[c].firstSlot = slot;
        slot += static_cast<std::uint32_t>(problem.ColumnRows(c).size());
    }
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        if (fits[m_cellRow[cell]]) ++m_columns[cellColumn[cell]].fitting;
    }
    std::vector<std::uint32_t> nextFitting(columns);
    std::vector<std::uint32_t> nextOther(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        nextFitting[c] = m_columns[c].firstSlot;
        nextOther[c] = m_columns[c].firstSlot + m_columns[c].fitting;
    }
    m_slots.assign(cells, 0);
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t column = cellColumn[cell];
        const std::uint32_t at = fits[m_cellRow[cell]] ? nextFitting[column]++ : nextOther[column]++;
        m_slots[at] = cell;
        m_cells[cell].slot = at;
    }
}

void ColumnSlotSearch::Search() {
    m_branchRows.clear();
    Step();
}

void ColumnSlotSearch::Step() {
    if (!m_solver.BeginStep()) return;
    const std::int64_t column = m_solver.ChooseColumn([this](std::size_t c) { return m_columns[c].fitting; });
    if (column == CCoverSolver::kDeadEnd) return;
    if (column == CCoverSolver::kAllCovered) {
        m_solver.RecordSolution();
        return;
    }

    // The fitting rows of the column, tried in increasing order. Covering and uncovering a row
    // leaves the same rows fitting, but not in the same slots, so they are taken first.
    const std::size_t begin = m_branchRows.size();
    const ColumnSlots slots = m_columns[static_cast<std::size_t>(column)];
    const std::uint32_t count = slots.fitting;
    for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + count; ++s)
        m_branchRows.push_back(m_cellRow[m_slots[s]]);
    std::sort(m_branchRows.begin() + static_cast<std::ptrdiff_t>(begin), m_branchRows.end());

    // After a stop every deeper step would return at once without recording anything.
    for (std::size_t i = begin; i < begin + count && !m_solver.MustStop(); ++i) {
        const std::uint32_t row = m_branchRows[i];
        CoverRow(row);
        m_solver.Choose(row);
        Step();
        m_solver.Unchoose(row);
        UncoverRow(row);
    }
    m_branchRows.resize(begin);
}

// Takes every row that shares a column with `row` out of the fitting part of each of its other
// columns: swapped with the last fitting cell there, which shrinks the part by one. A covered
// column's own slots are left alone: nobody looks at them until it is open again.
void ColumnSlotSearch::CoverRow(std::uint32_t row) {
    Cell* const cells = m_cells.data();
    std::uint32_t* const slots = m_slots.data();
    const std::uint32_t rowEnd = m_problem.RowFirstCells()[row + 1];
    for (std::uint32_t cell = m_problem.RowFirstCells()[row]; cell < rowEnd; ++cell) {
        const std::uint32_t column = cells[cell].column;
        const ColumnSlots covered = m_columns[column];
        for (std::uint32_t s = covered.firstSlot; s < covered.firstSlot + covered.fitting; ++s) {
            const Cell& other = cells[slots[s]];
            for (std::uint32_t c = other.rowFirst; c < other.rowEnd; ++c) {
                Cell& taken = cells[c];
                if (taken.column == column) continue;
                ColumnSlots& shrinking = m_columns[taken.column];
                const std::uint32_t last = shrinking.firstSlot + --shrinking.fitting;
                const std::uint32_t moved = slots[last];
                slots[taken.slot] = moved;
                cells[moved].slot = taken.slot;
                slots[last] = c;
                taken.slot = last;
            }
        }
    }
}

// Undoes CoverRow. The rows taken out stand right behind the fitting parts of their columns, so
// growing each part again brings them back. The row's columns go in reverse order, so that each
// covered column's fitting part is the one CoverRow walked when its rows are walked again.
void ColumnSlotSearch::UncoverRow(std::uint32_t row) {
    const Cell* const cells = m_cells.data();
    const std::uint32_t* const slots = m_slots.data();
    const std::uint32_t rowFirst = m_problem.RowFirstCells()[row];
    for (std::uint32_t cell = m_problem.RowFirstCells()[row + 1]; cell-- > rowFirst;) {
        const std::uint32_t column = cells[cell].column;
        const ColumnSlots covered = m_columns[column];
        for (std::uint32_t s = covered.firstSlot; s < covered.firstSlot + covered.fitting; ++s) {
            const Cell& other = cells[slots[s]];
            for (std::uint32_t c = other.rowFirst; c < other.rowEnd; ++c) {
                if (cells[c].column != column) ++m_columns[cells[c].column].fitting;
            }
        }
    }
}

bool ColumnSlotSearch::IsAtRest() const {
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        std::vector<std::uint32_t> fitting;
        for (const std::uint32_t row : m_problem.ColumnRows(c)) {
            if (m_solver.FitsCovered(row)) fitting.push_back(row);
        }
        std::vector<std::uint32_t> held;
        const ColumnSlots slots = m_columns[c];
        for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + slots.fitting; ++s)
            held.push_back(m_cellRow[m_slots[s]]);
        std::sort(held.begin(), held.end());
        if (held != fitting) return false;
        for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + m_problem.ColumnRows(c).size(); ++s) {
            const Cell& cell = m_cells[m_slots[s]];
            if (cell.slot != s || cell.column != c) return false;
        }
    }
    return m_branchRows.empty();
}

}  // namespace ft
