// ColumnSlotSearch: the solver's engine for large problems. Each column keeps the rows that still
// fit in the front part of its own array of slots; choosing a row swaps every row that stops
// fitting behind that part in each of its columns, and giving the row up undoes it by just
// growing the parts again, in reverse order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cover/coverproblem.h"

namespace ft {

class CCoverSolver;

class ColumnSlotSearch {
public:
    // Each column's slots start with the rows that fit the solver's covered set.
    ColumnSlotSearch(const CoverProblem& problem, CCoverSolver& solver);

    void Search();

    // True when every column holds its fitting rows in front again, and every cell knows its slot.
    bool IsAtRest() const;

private:
    void Step();
    void CoverRow(std::uint32_t row);
    void UncoverRow(std::uint32_t row);

    // The cells of the problem, in its order, with where each stands in its column's slots. A
    // cell knows its row's cells, so that a row reached through one column is walked at once.
    struct Cell {
        std::uint32_t column;
        std::uint32_t slot;
        std::uint32_t rowFirst;  // its row's cells: [rowFirst, rowEnd)
        std::uint32_t rowEnd;
    };
    // Per column its cells in m_slots from firstSlot on; the first `fitting` of them belong to
    // rows that still fit.
    struct ColumnSlots {
        std::uint32_t firstSlot;
        std::uint32_t fitting;
    };

    const CoverProblem& m_problem;
    CCoverSolver& m_solver;
    std::vector<Cell> m_cells;
    std::vector<std::uint32_t> m_cellRow;
    std::vector<ColumnSlots> m_columns;
    std::vector<std::uint32_t> m_slots;       // cell numbers, column after column
    std::vector<std::uint32_t> m_branchRows;  // per open step, the rows it still has to try
};

}  // namespace ft
