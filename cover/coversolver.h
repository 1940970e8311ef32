// CCoverSolver: every exact cover of a set of columns by a set of rows, that is every combination
// of rows in which each column is set in exactly one chosen row. Depth first with backtracking,
// always branching on the open column that the fewest still-fitting rows can fill (the lowest
// such column on ties), trying its rows in increasing row order; so the solutions come out in
// one fixed order.
//
// The counts behind that choice are kept up to date as rows are covered and uncovered, instead
// of being counted again at every step: each column keeps the rows that still fit in the front
// part of its own array, and a row that stops fitting is swapped behind that part in each of its
// columns (undone by just growing the part again, in reverse order).
//
// The solver knows nothing of files, characters or windows. Its outside contacts are the pump
// callback, which the front end gives it to keep a window answering or to look at a key, and the
// front end's stop request, which every search step reads.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/stoptoken.h"

namespace ft {

class CCoverSolver {
public:
    // The search calls the pump at its first step and then once every kStepsPerPump steps; the
    // pump decides by its own clock whether to do anything, so that check stays cheap.
    static constexpr std::uint64_t kStepsPerPump = 64;

    using PumpMessages = std::function<void()>;
    // Called for each solution as it is found: its number and its rows in increasing order.
    using SolutionFound = std::function<void(std::uint64_t number, std::span<const std::uint64_t> rows)>;

    // Columns: width × height + extra columns (at least 1). A character other than '0' at
    // position p of the initial mask marks column p as covered before the search. A maximum of
    // 0 or less means no limit on the number of solutions. Once `stop` is requested, every search
    // step returns at once.
    CCoverSolver(int extraColumns, int width, int height, std::string_view initialMask, std::int64_t maxSolutions,
                 const StopToken& stop = NeverStopped());
    virtual ~CCoverSolver();

    CCoverSolver(const CCoverSolver&) = delete;
    CCoverSolver& operator=(const CCoverSolver&) = delete;

    // Appends one row: a character other than '0' at position p means the row has column p.
    // Characters from the column count on are ignored; a shorter row lacks the columns past it.
    void AddRow(std::string_view row);

    void SetPump(PumpMessages pump) { m_pump = std::move(pump); }
    // Hands each solution to `found` as it is found. Unless `keepRecords`, the solutions are
    // then not recorded, so memory does not grow with their number (GetSolution has nothing).
    void SetSolutionFound(SolutionFound found, bool keepRecords);

    // Runs the whole search; returns when it is complete, the maximum is reached or a stop was
    // requested. Called once per solver.
    void Solve();

    std::uint64_t GetSolutionCount() const { return m_nSolutions; }
    // Solution `number` into `out`: out[0] = its number of rows k, out[1..k] its rows in
    // increasing order; out = {0} for a number that was not recorded.
    void GetSolution(std::uint64_t number, std::vector<std::uint64_t>& out) const;

    // m_arrSolutions: the records laid end to end, in the order found.
    const std::vector<std::uint64_t>& GetRecords() const { return m_arrSolutions; }

    // How the counts of fitting rows are kept. Small problems keep the fitting rows as one bit
    // set per step and the counts as one array per step; large ones keep per column its
    // fitting rows in the front part of an array. Both give the same solutions in the same order.
    enum class Bookkeeping { kChosenBySize, kBitSets, kColumnSlots };
    static constexpr std::uint64_t kBitSetMaxRows = 8192;
    static constexpr size_t kBitSetMaxColumns = 512;
    void SetBookkeeping(Bookkeeping bookkeeping) { m_bookkeeping = bookkeeping; }

    // Search steps taken by Solve.
    std::uint64_t GetStepCount() const { return m_nSteps; }

    size_t ColumnCount() const { return m_nColumns; }
    std::uint64_t RowCount() const { return m_nRows; }

    // True when every row fits and every column holds all its rows again, and the covered set is
    // the initial mask: the state the search starts from, and must end in.
    bool IsAtRest() const;

    // Record of one solution in m_arrSolutions: its number, its row count k, its k rows.
    static constexpr size_t kRecordNumber = 0;
    static constexpr size_t kRecordDepth = 1;
    static constexpr size_t kRecordRows = 2;

private:
    void SetCoveredMask(std::string_view mask);
    void BuildColumnRows();
    bool BeginStep();
    void SearchSlots(size_t depth);
    void BuildBitSets();
    void SearchBits(size_t depth);
    // The open column with the fewest fitting rows (lowest on ties), kDeadEnd when an open
    // column has none, or kAllCovered.
    template <typename FittingRows>
    std::int64_t ChooseColumn(const FittingRows& fitting) const;
    bool CanAddRow(std::uint32_t row) const;
    void CoverRow(std::uint32_t row);
    void UncoverRow(std::uint32_t row);
    void RecordSolution(size_t depth);
    bool MustStop() const;

    static constexpr std::int64_t kDeadEnd = -1;
    static constexpr std::int64_t kAllCovered = -2;

    size_t m_nColumns;
    size_t m_nWordsPerRow;  // 32-bit words per row: (m_nColumns - 1) / 32 + 1
    std::uint64_t m_nRows = 0;
    std::vector<std::uint32_t> m_arrRowBits;  // word w of row r at r * m_nWordsPerRow + w
    std::string m_strInitialMask;
    std::vector<std::uint32_t> m_pCovered;                  // the columns covered so far, as a row's bits
    std::vector<std::vector<std::uint32_t>> m_pColumnRows;  // per column its rows, increasing

    // The cells: one per (row, column) pair that is set, row after row, columns increasing. A
    // cell knows its row's cells, so that a row reached through one column is walked at once.
    struct Cell {
        std::uint32_t column;
        std::uint32_t slot;      // where the cell stands in its column's slots
        std::uint32_t rowFirst;  // its row's cells: [rowFirst, rowEnd)
        std::uint32_t rowEnd;
    };
    // Per column its cells in m_columnSlots from firstSlot on; the first `fitting` of them
    // belong to rows that still fit.
    struct ColumnSlots {
        std::uint32_t firstSlot;
        std::uint32_t fitting;
    };
    std::vector<Cell> m_cells;
    std::vector<std::uint32_t> m_cellRow;
    std::vector<std::uint32_t> m_rowFirstCell;  // row r's cells: [m_rowFirstCell[r], m_rowFirstCell[r+1])
    std::vector<ColumnSlots> m_columnSlotsOf;
    std::vector<std::uint32_t> m_columnSlots;

    // The bit-set bookkeeping: per column the bits of its rows; per search depth the bits of the
    // rows that fit and the count of fitting rows of each column.
    static constexpr size_t kRowsPerBitWord = 64;
    size_t m_nRowWords = 0;
    std::vector<std::uint64_t> m_columnRowBits;  // column c: [c * m_nRowWords, (c + 1) * m_nRowWords)
    std::vector<std::uint64_t> m_fittingBits;    // depth d: [d * m_nRowWords, ...)
    std::vector<std::uint32_t> m_fittingCounts;  // depth d: [d * m_nColumns, ...)
    std::vector<std::uint32_t> m_cellColumn;     // the column of each cell, packed for the step's inner loop
    Bookkeeping m_bookkeeping = Bookkeeping::kChosenBySize;

    std::vector<std::uint32_t> m_arrChosen;   // rows of the partial solution, as chosen
    std::vector<std::uint32_t> m_branchRows;  // per open step, the rows it still has to try
    std::vector<std::uint64_t> m_sortedRows;  // one solution's rows, for recording

    std::vector<std::uint64_t> m_arrSolutions;  // the records, end to end, in the order found
    std::vector<size_t> m_solutionStart;        // where each record begins in m_arrSolutions
    std::uint64_t m_nSolutions = 0;
    std::int64_t m_nMaxSolutions;
    const StopToken& m_stop;
    bool m_bKeepSolutions = true;
    std::uint64_t m_nSteps = 0;

    PumpMessages m_pump;
    SolutionFound m_found;
};

}  // namespace ft
