/*
 * Turns rows added one by one into the fixed tables that the search engines read. The builder
 * checks, sorts and stores each row's columns; the problem then takes over those lists and derives
 * from them the bits per row and the rows per column. Row and cell numbers stay within 32 bits
 * because the builder refuses larger input.
 */
#include "cover/coverproblem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace ft {

namespace {

// Rows, cells and slots are numbered in 32 bits: a problem that large would not fit in memory.
constexpr std::size_t kMaxCells = std::numeric_limits<std::uint32_t>::max() - 1;

void CheckColumn(std::uint32_t column, std::size_t columns) {
    if (column >= columns) throw std::invalid_argument("an exact-cover row names a column past the last");
}

}  // namespace

// m_rowFirstCell starts with a 0, so that each row's end is also the next row's start and the row
// count is its size less one.
CoverProblem::Builder::Builder(std::size_t columns, std::span<const std::uint32_t> coveredColumns)
    : m_nColumns(columns), m_coveredColumns(coveredColumns.begin(), coveredColumns.end()), m_rowFirstCell{0} {
    if (columns < 1) throw std::invalid_argument("an exact-cover problem needs at least one column");
    if (columns > kMaxCells) throw std::length_error("exact-cover problem too large");
    for (const std::uint32_t column : m_coveredColumns) CheckColumn(column, columns);
}

void CoverProblem::Builder::AddRow(std::span<const std::uint32_t> columns) {
    // All columns are checked before the first is stored, so a bad one leaves the builder as it
    // was.
    for (const std::uint32_t column : columns) CheckColumn(column, m_nColumns);
    m_cellColumn.insert(m_cellColumn.end(), columns.begin(), columns.end());
    const auto first = m_cellColumn.begin() + static_cast<std::ptrdiff_t>(m_rowFirstCell.back());
    std::sort(first, m_cellColumn.end());
    // Adding {5, 2, 5} stores 2, 5. A repeated column would otherwise count its row twice in the
    // column's list.
    m_cellColumn.erase(std::unique(first, m_cellColumn.end()), m_cellColumn.end());
    if (m_cellColumn.size() > kMaxCells || m_rowFirstCell.size() > kMaxCells) {
        throw std::length_error("exact-cover problem too large");
    }
    m_rowFirstCell.push_back(static_cast<std::uint32_t>(m_cellColumn.size()));
}

// The word count rounds up: 32 columns take one word, 33 take two. Subtracting 1 first relies on
// the builder's minimum of one column.
CoverProblem::CoverProblem(Builder&& rows)
    : m_nColumns(rows.m_nColumns),
      m_nWordsPerRow((m_nColumns - 1) / kColumnsPerWord + 1),
      m_cellColumn(std::move(rows.m_cellColumn)),
      m_rowFirstCell(std::move(rows.m_rowFirstCell)),
      m_initiallyCovered(m_nWordsPerRow, 0) {
    for (const std::uint32_t column : rows.m_coveredColumns) {
        m_initiallyCovered[column / kColumnsPerWord] |= std::uint32_t{1} << (column % kColumnsPerWord);
    }
    const std::uint32_t rowCount = RowCount();
    m_rowBits.assign(std::size_t{rowCount} * m_nWordsPerRow, 0);
    std::vector<std::uint32_t> rowsOfColumn(m_nColumns, 0);
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        std::uint32_t* bits = &m_rowBits[std::size_t{row} * m_nWordsPerRow];
        for (const std::uint32_t column : RowColumns(row)) {
            bits[column / kColumnsPerWord] |= std::uint32_t{1} << (column % kColumnsPerWord);
            ++rowsOfColumn[column];
        }
    }
    m_columnFirstRow.assign(m_nColumns + 1, 0);
    // Running totals: rows {0, 2} and {2} over three columns give counts 1, 0, 2 and starts 0, 1,
    // 1, 3, so column 1 has an empty range.
    for (std::size_t c = 0; c < m_nColumns; ++c) m_columnFirstRow[c + 1] = m_columnFirstRow[c] + rowsOfColumn[c];
    m_columnRows.resize(m_cellColumn.size());
    // A write position per column. Rows are visited in increasing order, which leaves each
    // column's list increasing without a sort.
    std::vector<std::uint32_t> next(m_columnFirstRow.begin(), m_columnFirstRow.end() - 1);
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        for (const std::uint32_t column : RowColumns(row)) m_columnRows[next[column]++] = row;
    }
}

bool CoverProblem::Fits(std::uint32_t row, const std::uint32_t* covered) const {
    const std::uint32_t* bits = RowBits(row);
    for (std::size_t w = 0; w < m_nWordsPerRow; ++w) {
        if (bits[w] & covered[w]) return false;
    }
    return true;
}

}  // namespace ft
