#include "cover/coversolver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace ft {

std::atomic<int> g_bStopSearch{0};

namespace {

constexpr size_t kBitsPerWord = 32;

size_t ColumnsOf(int extraColumns, int width, int height) {
    const std::int64_t columns = std::int64_t{width} * height + extraColumns;
    if (columns < 1) throw std::invalid_argument("an exact-cover problem needs at least one column");
    return static_cast<size_t>(columns);
}

}  // namespace

CCoverSolver::CCoverSolver(int extraColumns, int width, int height, std::string_view initialMask,
                           std::int64_t maxSolutions)
    : m_nColumns(ColumnsOf(extraColumns, width, height)),
      m_nWordsPerRow((m_nColumns - 1) / kBitsPerWord + 1),
      m_strInitialMask(initialMask),
      m_pCovered(m_nWordsPerRow),
      m_nMaxSolutions(maxSolutions) {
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
    for (size_t w = 0; w < m_nWordsPerRow; ++w) {
        std::uint32_t word = 0;
        for (size_t j = 0; j < kBitsPerWord; ++j) {
            const size_t column = w * kBitsPerWord + j;
            if (column >= m_nColumns || column >= row.size()) break;
            if (row[column] != '0') {
                word |= std::uint32_t{1} << j;
                m_cellColumn.push_back(static_cast<std::uint32_t>(column));
            }
        }
        m_arrRowBits.push_back(word);
    }
    // Cells, rows and slots are numbered in 32 bits: a problem that large would not fit in memory.
    if (m_nRows >= std::numeric_limits<std::uint32_t>::max() ||
        m_cellColumn.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("exact-cover problem too large");
    }
    m_cellRow.resize(m_cellColumn.size(), static_cast<std::uint32_t>(m_nRows));
    m_rowFirstCell.push_back(static_cast<std::uint32_t>(m_cellColumn.size()));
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
    m_pColumnRows.assign(m_nColumns, {});
    for (std::uint32_t cell = 0; cell < m_cellColumn.size(); ++cell) {
        m_pColumnRows[m_cellColumn[cell]].push_back(m_cellRow[cell]);
    }

    m_columnFirstSlot.assign(m_nColumns + 1, 0);
    for (size_t c = 0; c < m_nColumns; ++c) {
        m_columnFirstSlot[c + 1] = m_columnFirstSlot[c] + static_cast<std::uint32_t>(m_pColumnRows[c].size());
    }
    m_columnSlots.assign(m_cellColumn.size(), 0);
    m_cellSlot.assign(m_cellColumn.size(), 0);
    m_columnFitting.assign(m_nColumns, 0);
    std::vector<bool> fits(m_nRows);
    for (std::uint32_t row = 0; row < m_nRows; ++row) fits[row] = CanAddRow(row);
    for (std::uint32_t cell = 0; cell < m_cellColumn.size(); ++cell) {
        if (fits[m_cellRow[cell]]) ++m_columnFitting[m_cellColumn[cell]];
    }
    // Lay the slots out: fitting cells first, then the others, each in cell (so row) order.
    std::vector<std::uint32_t> nextFitting(m_columnFirstSlot.begin(), m_columnFirstSlot.end() - 1);
    std::vector<std::uint32_t> nextOther(m_nColumns);
    for (size_t c = 0; c < m_nColumns; ++c) nextOther[c] = m_columnFirstSlot[c] + m_columnFitting[c];
    for (std::uint32_t cell = 0; cell < m_cellColumn.size(); ++cell) {
        const std::uint32_t column = m_cellColumn[cell];
        const std::uint32_t slot = fits[m_cellRow[cell]] ? nextFitting[column]++ : nextOther[column]++;
        m_columnSlots[slot] = cell;
        m_cellSlot[cell] = slot;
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
    Search(0);
}

bool CCoverSolver::MustStop() const {
    if (m_nMaxSolutions > 0 && m_nSolutions >= static_cast<std::uint64_t>(m_nMaxSolutions)) return true;
    return g_bStopSearch.load(std::memory_order_relaxed) != 0;
}

void CCoverSolver::Search(size_t depth) {
    if (MustStop()) return;
    // The first step pumps, then every kStepsPerPump-th. The step in which the pump asks for a
    // stop still makes its choice and records a solution it has reached.
    if (m_pump && m_nSteps % kStepsPerPump == 0) m_pump();
    ++m_nSteps;

    const std::int64_t column = ChooseColumn();
    if (column == kDeadEnd) return;
    if (column == kAllCovered) {
        RecordSolution(depth);
        return;
    }

    // The fitting rows of the column, tried in increasing order. Covering and uncovering a row
    // leaves the same rows fitting, but not in the same slots, so they are taken first.
    const size_t begin = m_branchRows.size();
    const std::uint32_t first = m_columnFirstSlot[column];
    const std::uint32_t count = m_columnFitting[column];
    for (std::uint32_t s = first; s < first + count; ++s) m_branchRows.push_back(m_cellRow[m_columnSlots[s]]);
    std::sort(m_branchRows.begin() + static_cast<std::ptrdiff_t>(begin), m_branchRows.end());

    // After a stop every deeper step would return at once without recording anything.
    for (size_t i = begin; i < begin + count && !MustStop(); ++i) {
        const std::uint32_t row = m_branchRows[i];
        CoverRow(row);
        m_arrChosen.push_back(row);
        Search(depth + 1);
        m_arrChosen.pop_back();
        UncoverRow(row);
    }
    m_branchRows.resize(begin);
}

std::int64_t CCoverSolver::ChooseColumn() const {
    std::int64_t best = kAllCovered;
    std::uint32_t fewest = std::numeric_limits<std::uint32_t>::max();
    for (size_t w = 0; w < m_nWordsPerRow; ++w) {
        std::uint32_t open = ~m_pCovered[w];
        const size_t columnsInWord = std::min(kBitsPerWord, m_nColumns - w * kBitsPerWord);
        if (columnsInWord < kBitsPerWord) open &= (std::uint32_t{1} << columnsInWord) - 1;
        while (open != 0) {
            const size_t column = w * kBitsPerWord + static_cast<size_t>(std::countr_zero(open));
            open &= open - 1;
            const std::uint32_t fitting = m_columnFitting[column];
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

    for (std::uint32_t cell = m_rowFirstCell[row]; cell < m_rowFirstCell[row + 1]; ++cell) {
        const std::uint32_t column = m_cellColumn[cell];
        const std::uint32_t first = m_columnFirstSlot[column];
        const std::uint32_t end = first + m_columnFitting[column];
        for (std::uint32_t s = first; s < end; ++s) {
            const std::uint32_t other = m_cellRow[m_columnSlots[s]];
            for (std::uint32_t c = m_rowFirstCell[other]; c < m_rowFirstCell[other + 1]; ++c) {
                const std::uint32_t otherColumn = m_cellColumn[c];
                if (otherColumn == column) continue;
                const std::uint32_t last = m_columnFirstSlot[otherColumn] + --m_columnFitting[otherColumn];
                const std::uint32_t slot = m_cellSlot[c];
                const std::uint32_t moved = m_columnSlots[last];
                m_columnSlots[slot] = moved;
                m_cellSlot[moved] = slot;
                m_columnSlots[last] = c;
                m_cellSlot[c] = last;
            }
        }
    }
}

// Undoes CoverRow in exactly the reverse order, so each row taken out stands right behind the
// fitting part of each of its columns again and growing the part by one brings it back.
void CCoverSolver::UncoverRow(std::uint32_t row) {
    for (std::uint32_t cell = m_rowFirstCell[row + 1]; cell-- > m_rowFirstCell[row];) {
        const std::uint32_t column = m_cellColumn[cell];
        const std::uint32_t first = m_columnFirstSlot[column];
        for (std::uint32_t s = first + m_columnFitting[column]; s-- > first;) {
            const std::uint32_t other = m_cellRow[m_columnSlots[s]];
            for (std::uint32_t c = m_rowFirstCell[other + 1]; c-- > m_rowFirstCell[other];) {
                if (m_cellColumn[c] != column) ++m_columnFitting[m_cellColumn[c]];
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
        const std::uint32_t first = m_columnFirstSlot[c];
        for (std::uint32_t s = first; s < first + m_columnFitting[c]; ++s) held.push_back(m_cellRow[m_columnSlots[s]]);
        std::sort(held.begin(), held.end());
        if (held != fitting) return false;
        for (std::uint32_t s = first; s < m_columnFirstSlot[c + 1]; ++s) {
            if (m_cellSlot[m_columnSlots[s]] != s || m_cellColumn[m_columnSlots[s]] != c) return false;
        }
    }
    return m_arrChosen.empty() && m_branchRows.empty();
}

}  // namespace ft
