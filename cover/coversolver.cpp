#include "cover/coversolver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace ft {

namespace {

constexpr size_t kBitsPerWord = 32;

size_t ColumnsOf(int extraColumns, int width, int height) {
    const std::int64_t columns = std::int64_t{width} * height + extraColumns;
    if (columns < 1) throw std::invalid_argument("an exact-cover problem needs at least one column");
    return static_cast<size_t>(columns);
}

}  // namespace

CCoverSolver::CCoverSolver(int extraColumns, int width, int height, std::string_view initialMask,
                           std::int64_t maxSolutions, const StopToken& stop)
    : m_nColumns(ColumnsOf(extraColumns, width, height)),
      m_nWordsPerRow((m_nColumns - 1) / kBitsPerWord + 1),
      m_strInitialMask(initialMask),
      m_pCovered(m_nWordsPerRow),
      m_nMaxSolutions(maxSolutions),
      m_stop(stop) {
    SetCoveredMask(m_strInitialMask);
    m_rowFirstCell.push_back(0);
}

CCoverSolver::~CCoverSolver() = default;

// The covered set is a running sum: covering a row adds its words, uncovering subtracts them.
// A row is only covered when it shares no column with the set, so no addition carries and the
// sum is exactly the union of the bits.
void CCoverSolver::SetCoveredMask(std::string_view mask) {
    std::fill(m_pCovered.begin(), m_pCovered.end(), 0);
    const size_t length = std::min(mask.size(), m_nColumns);
    for (size_t p = 0; p < length; ++p) {
        if (mask[p] != '0') m_pCovered[p / kBitsPerWord] += std::uint32_t{1} << (p % kBitsPerWord);
    }
}

void CCoverSolver::AddRow(std::string_view row) {
    const auto first = static_cast<std::uint32_t>(m_cells.size());
    for (size_t w = 0; w < m_nWordsPerRow; ++w) {
        std::uint32_t word = 0;
        for (size_t j = 0; j < kBitsPerWord; ++j) {
            const size_t column = w * kBitsPerWord + j;
            if (column >= m_nColumns || column >= row.size()) break;
            if (row[column] != '0') {
                word |= std::uint32_t{1} << j;
                m_cells.push_back(Cell{static_cast<std::uint32_t>(column), 0, first, 0});
            }
        }
        m_arrRowBits.push_back(word);
    }
    // Cells, rows and slots are numbered in 32 bits: a problem that large would not fit in memory.
    if (m_nRows >= std::numeric_limits<std::uint32_t>::max() ||
        m_cells.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("exact-cover problem too large");
    }
    const auto end = static_cast<std::uint32_t>(m_cells.size());
    for (std::uint32_t cell = first; cell < end; ++cell) m_cells[cell].rowEnd = end;
    m_cellRow.resize(end, static_cast<std::uint32_t>(m_nRows));
    m_rowFirstCell.push_back(end);
    ++m_nRows;
}

void CCoverSolver::SetSolutionFound(SolutionFound found, bool keepRecords) {
    m_found = std::move(found);
    m_bKeepSolutions = keepRecords;
}

bool CCoverSolver::CanAddRow(std::uint32_t row) const {
    const std::uint32_t* bits = &m_arrRowBits[size_t{row} * m_nWordsPerRow];
    for (size_t w = 0; w < m_nWordsPerRow; ++w) {
        if (bits[w] & m_pCovered[w]) return false;
    }
    return true;
}

// Per column its rows in increasing order; then the slots of the fitting-row bookkeeping, where
// each column starts with the rows that fit the initial mask, in that same order.
void CCoverSolver::BuildColumnRows() {
    const auto cells = static_cast<std::uint32_t>(m_cells.size());
    m_pColumnRows.assign(m_nColumns, {});
    for (std::uint32_t cell = 0; cell < cells; ++cell) m_pColumnRows[m_cells[cell].column].push_back(m_cellRow[cell]);

    std::vector<bool> fits(m_nRows);
    for (std::uint32_t row = 0; row < m_nRows; ++row) fits[row] = CanAddRow(row);
    m_columnSlotsOf.assign(m_nColumns, ColumnSlots{0, 0});
    std::uint32_t slot = 0;
    for (size_t c = 0; c < m_nColumns; ++c) {
        m_columnSlotsOf[c].firstSlot = slot;
        slot += static_cast<std::uint32_t>(m_pColumnRows[c].size());
    }
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        if (fits[m_cellRow[cell]]) ++m_columnSlotsOf[m_cells[cell].column].fitting;
    }
    // Fitting cells first, then the others, each in cell (so row) order.
    std::vector<std::uint32_t> nextFitting(m_nColumns);
    std::vector<std::uint32_t> nextOther(m_nColumns);
    for (size_t c = 0; c < m_nColumns; ++c) {
        nextFitting[c] = m_columnSlotsOf[c].firstSlot;
        nextOther[c] = m_columnSlotsOf[c].firstSlot + m_columnSlotsOf[c].fitting;
    }
    m_columnSlots.assign(cells, 0);
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t column = m_cells[cell].column;
        const std::uint32_t at = fits[m_cellRow[cell]] ? nextFitting[column]++ : nextOther[column]++;
        m_columnSlots[at] = cell;
        m_cells[cell].slot = at;
    }
}

void CCoverSolver::Solve() {
    SetCoveredMask(m_strInitialMask);
    m_arrSolutions.clear();
    m_solutionStart.clear();
    m_nSolutions = 0;
    m_nSteps = 0;
    BuildColumnRows();
    m_arrChosen.clear();
    m_arrChosen.reserve(m_nColumns);
    m_branchRows.clear();
    bool bits = m_bookkeeping == Bookkeeping::kBitSets;
    if (m_bookkeeping == Bookkeeping::kChosenBySize)
        bits = m_nRows <= kBitSetMaxRows && m_nColumns <= kBitSetMaxColumns;
    if (bits) {
        BuildBitSets();
        SearchBits(0);
    } else {
        SearchSlots(0);
    }
}

bool CCoverSolver::MustStop() const {
    if (m_nMaxSolutions > 0 && m_nSolutions >= static_cast<std::uint64_t>(m_nMaxSolutions)) return true;
    return m_stop.StopRequested();
}

// The start of every search step: false when the search is to stop. The first step pumps, then
// every kStepsPerPump-th; the step in which the pump asks for a stop still makes its choice and
// records a solution it has reached.
bool CCoverSolver::BeginStep() {
    if (MustStop()) return false;
    if (m_pump && m_nSteps % kStepsPerPump == 0) m_pump();
    ++m_nSteps;
    return true;
}

void CCoverSolver::SearchSlots(size_t depth) {
    if (!BeginStep()) return;
    const std::int64_t column = ChooseColumn([this](size_t c) { return m_columnSlotsOf[c].fitting; });
    if (column == kDeadEnd) return;
    if (column == kAllCovered) {
        RecordSolution(depth);
        return;
    }

    // The fitting rows of the column, tried in increasing order. Covering and uncovering a row
    // leaves the same rows fitting, but not in the same slots, so they are taken first.
    const size_t begin = m_branchRows.size();
    const ColumnSlots slots = m_columnSlotsOf[static_cast<size_t>(column)];
    const std::uint32_t count = slots.fitting;
    for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + count; ++s) {
        m_branchRows.push_back(m_cellRow[m_columnSlots[s]]);
    }
    std::sort(m_branchRows.begin() + static_cast<std::ptrdiff_t>(begin), m_branchRows.end());

    // After a stop every deeper step would return at once without recording anything.
    for (size_t i = begin; i < begin + count && !MustStop(); ++i) {
        const std::uint32_t row = m_branchRows[i];
        CoverRow(row);
        m_arrChosen.push_back(row);
        SearchSlots(depth + 1);
        m_arrChosen.pop_back();
        UncoverRow(row);
    }
    m_branchRows.resize(begin);
}

// Per column the bits of its rows, and for depth 0 the rows that fit the initial mask and the
// count of them in each column. A step never goes deeper than there are columns.
void CCoverSolver::BuildBitSets() {
    m_nRowWords = (m_nRows + kRowsPerBitWord - 1) / kRowsPerBitWord;
    m_columnRowBits.assign(m_nColumns * m_nRowWords, 0);
    for (size_t c = 0; c < m_nColumns; ++c) {
        for (const std::uint32_t row : m_pColumnRows[c]) {
            m_columnRowBits[c * m_nRowWords + row / kRowsPerBitWord] |= std::uint64_t{1} << (row % kRowsPerBitWord);
        }
    }
    m_cellColumn.resize(m_cells.size());
    for (size_t cell = 0; cell < m_cells.size(); ++cell) m_cellColumn[cell] = m_cells[cell].column;
    m_fittingBits.assign((m_nColumns + 1) * m_nRowWords, 0);
    m_fittingCounts.assign((m_nColumns + 1) * m_nColumns, 0);
    for (std::uint32_t row = 0; row < m_nRows; ++row) {
        if (!CanAddRow(row)) continue;
        m_fittingBits[row / kRowsPerBitWord] |= std::uint64_t{1} << (row % kRowsPerBitWord);
        for (std::uint32_t cell = m_rowFirstCell[row]; cell < m_rowFirstCell[row + 1]; ++cell) {
            ++m_fittingCounts[m_cells[cell].column];
        }
    }
}

// A step on the bit sets: a child's fitting rows are its parent's less every row that shares a
// column with the chosen row, and its counts are its parent's less those rows' columns. The
// parent's state is untouched, so nothing needs undoing but the covered set.
void CCoverSolver::SearchBits(size_t depth) {
    if (!BeginStep()) return;
    const std::uint32_t* counts = &m_fittingCounts[depth * m_nColumns];
    const std::int64_t column = ChooseColumn([counts](size_t c) { return counts[c]; });
    if (column == kDeadEnd) return;
    if (column == kAllCovered) {
        RecordSolution(depth);
        return;
    }

    const size_t words = m_nRowWords;
    const std::uint64_t* fitting = &m_fittingBits[depth * words];
    std::uint64_t* childFitting = &m_fittingBits[(depth + 1) * words];
    std::uint32_t* childCounts = &m_fittingCounts[(depth + 1) * m_nColumns];
    const std::uint64_t* columnBits = &m_columnRowBits[static_cast<size_t>(column) * words];
    // Plain pointers: the counts written below cannot then be taken to change the row bounds
    // and columns read beside them, which would be read again for every cell.
    const std::uint64_t* const columnRowBits = m_columnRowBits.data();
    const std::uint32_t* const rowFirstCell = m_rowFirstCell.data();
    const std::uint32_t* const cellColumn = m_cellColumn.data();
    for (size_t w = 0; w < words; ++w) {
        // The column's fitting rows in increasing order; after a stop every deeper step would
        // return at once without recording anything.
        for (std::uint64_t branch = columnBits[w] & fitting[w]; branch != 0 && !MustStop(); branch &= branch - 1) {
            const auto row =
                static_cast<std::uint32_t>(w * kRowsPerBitWord + static_cast<size_t>(std::countr_zero(branch)));
            std::copy(counts, counts + m_nColumns, childCounts);
            const std::uint32_t rowFirst = rowFirstCell[row];
            const std::uint32_t rowEnd = rowFirstCell[row + 1];
            for (size_t v = 0; v < words; ++v) {
                if (fitting[v] == 0) {  // deep in the search most words have no fitting row left
                    childFitting[v] = 0;
                    continue;
                }
                std::uint64_t clashing = 0;
                for (std::uint32_t cell = rowFirst; cell < rowEnd; ++cell) {
                    clashing |= columnRowBits[size_t{cellColumn[cell]} * words + v];
                }
                std::uint64_t taken = fitting[v] & clashing;
                childFitting[v] = fitting[v] & ~clashing;
                for (; taken != 0; taken &= taken - 1) {
                    const size_t other = v * kRowsPerBitWord + static_cast<size_t>(std::countr_zero(taken));
                    const std::uint32_t otherEnd = rowFirstCell[other + 1];
                    for (std::uint32_t c = rowFirstCell[other]; c < otherEnd; ++c) --childCounts[cellColumn[c]];
                }
            }
            const std::uint32_t* bits = &m_arrRowBits[size_t{row} * m_nWordsPerRow];
            for (size_t i = 0; i < m_nWordsPerRow; ++i) m_pCovered[i] += bits[i];
            m_arrChosen.push_back(row);
            SearchBits(depth + 1);
            m_arrChosen.pop_back();
            for (size_t i = 0; i < m_nWordsPerRow; ++i) m_pCovered[i] -= bits[i];
        }
    }
}

template <typename FittingRows>
std::int64_t CCoverSolver::ChooseColumn(const FittingRows& fittingRows) const {
    std::int64_t best = kAllCovered;
    std::uint32_t fewest = std::numeric_limits<std::uint32_t>::max();
    for (size_t w = 0; w < m_nWordsPerRow; ++w) {
        std::uint32_t open = ~m_pCovered[w];
        const size_t columnsInWord = std::min(kBitsPerWord, m_nColumns - w * kBitsPerWord);
        if (columnsInWord < kBitsPerWord) open &= (std::uint32_t{1} << columnsInWord) - 1;
        while (open != 0) {
            const size_t column = w * kBitsPerWord + static_cast<size_t>(std::countr_zero(open));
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

// Covers the row's columns and takes every row that shares one of them out of the fitting part
// of each of its other columns: swapped with the last fitting cell there, which shrinks the part
// by one. A covered column's own slots are left alone: nobody looks at them until it is open again.
void CCoverSolver::CoverRow(std::uint32_t row) {
    const std::uint32_t* bits = &m_arrRowBits[size_t{row} * m_nWordsPerRow];
    for (size_t w = 0; w < m_nWordsPerRow; ++w) m_pCovered[w] += bits[w];

    Cell* const cells = m_cells.data();
    std::uint32_t* const slots = m_columnSlots.data();
    for (std::uint32_t cell = m_rowFirstCell[row]; cell < m_rowFirstCell[row + 1]; ++cell) {
        const std::uint32_t column = cells[cell].column;
        const ColumnSlots covered = m_columnSlotsOf[column];
        for (std::uint32_t s = covered.firstSlot; s < covered.firstSlot + covered.fitting; ++s) {
            const Cell& other = cells[slots[s]];
            for (std::uint32_t c = other.rowFirst; c < other.rowEnd; ++c) {
                Cell& taken = cells[c];
                if (taken.column == column) continue;
                ColumnSlots& shrinking = m_columnSlotsOf[taken.column];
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
void CCoverSolver::UncoverRow(std::uint32_t row) {
    const Cell* const cells = m_cells.data();
    const std::uint32_t* const slots = m_columnSlots.data();
    for (std::uint32_t cell = m_rowFirstCell[row + 1]; cell-- > m_rowFirstCell[row];) {
        const std::uint32_t column = cells[cell].column;
        const ColumnSlots covered = m_columnSlotsOf[column];
        for (std::uint32_t s = covered.firstSlot; s < covered.firstSlot + covered.fitting; ++s) {
            const Cell& other = cells[slots[s]];
            for (std::uint32_t c = other.rowFirst; c < other.rowEnd; ++c) {
                if (cells[c].column != column) ++m_columnSlotsOf[cells[c].column].fitting;
            }
        }
    }

    const std::uint32_t* bits = &m_arrRowBits[size_t{row} * m_nWordsPerRow];
    for (size_t w = 0; w < m_nWordsPerRow; ++w) m_pCovered[w] -= bits[w];
}

void CCoverSolver::RecordSolution(size_t depth) {
    m_sortedRows.assign(m_arrChosen.begin(), m_arrChosen.end());
    std::sort(m_sortedRows.begin(), m_sortedRows.end());
    const std::uint64_t number = m_nSolutions++;
    if (m_bKeepSolutions) {
        m_solutionStart.push_back(m_arrSolutions.size());
        m_arrSolutions.push_back(number);
        m_arrSolutions.push_back(depth);
        m_arrSolutions.insert(m_arrSolutions.end(), m_sortedRows.begin(), m_sortedRows.end());
    }
    if (m_found) m_found(number, m_sortedRows);
}

void CCoverSolver::GetSolution(std::uint64_t number, std::vector<std::uint64_t>& out) const {
    out.assign(1, 0);
    if (number >= m_solutionStart.size()) return;
    const std::uint64_t* record = &m_arrSolutions[m_solutionStart[number]];
    const std::uint64_t depth = record[kRecordDepth];
    out[0] = depth;
    out.insert(out.end(), record + kRecordRows, record + kRecordRows + depth);
}

bool CCoverSolver::IsAtRest() const {
    std::vector<std::uint32_t> initial(m_nWordsPerRow, 0);
    for (size_t p = 0; p < std::min(m_strInitialMask.size(), m_nColumns); ++p) {
        if (m_strInitialMask[p] != '0') initial[p / kBitsPerWord] |= std::uint32_t{1} << (p % kBitsPerWord);
    }
    if (initial != m_pCovered) return false;
    for (size_t c = 0; c < m_pColumnRows.size(); ++c) {
        std::vector<std::uint32_t> fitting;
        for (std::uint32_t row : m_pColumnRows[c]) {
            if (CanAddRow(row)) fitting.push_back(row);
        }
        std::vector<std::uint32_t> held;
        const ColumnSlots slots = m_columnSlotsOf[c];
        for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + slots.fitting; ++s) {
            held.push_back(m_cellRow[m_columnSlots[s]]);
        }
        std::sort(held.begin(), held.end());
        if (held != fitting) return false;
        for (std::uint32_t s = slots.firstSlot; s < slots.firstSlot + m_pColumnRows[c].size(); ++s) {
            const Cell& cell = m_cells[m_columnSlots[s]];
            if (cell.slot != s || cell.column != c) return false;
        }
    }
    return m_arrChosen.empty() && m_branchRows.empty();
}

}  // namespace ft
