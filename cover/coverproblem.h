// CoverProblem: an exact-cover problem as the solver's two search engines read it, built once and
// never changed: a number of columns, the columns covered before the search, and the rows, each
// a set of column numbers. Beside the rows as lists it keeps what both engines look up: each
// row's columns as bits and each column's rows in increasing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace ft {

class CoverProblem {
public:
    // Collects the rows one at a time (the letter combination adds one per line as it reads
    // them), then becomes the problem.
    class Builder {
    public:
        // At least one column; every covered column below `columns`.
        Builder(std::size_t columns, std::span<const std::uint32_t> coveredColumns);

        // Appends a row with these columns, each below the column count, in any order; a
        // column named twice counts once. A row without columns is never part of a cover.
        void AddRow(std::span<const std::uint32_t> columns);
        void AddRow(std::initializer_list<std::uint32_t> columns) {
            AddRow(std::span(columns.begin(), columns.size()));
        }

        std::uint64_t RowCount() const { return m_rowFirstCell.size() - 1; }

    private:
        friend class CoverProblem;
        std::size_t m_nColumns;
        std::vector<std::uint32_t> m_coveredColumns;
        std::vector<std::uint32_t> m_cellColumn;    // each row's columns, increasing, row after row
        std::vector<std::uint32_t> m_rowFirstCell;  // row r: [m_rowFirstCell[r], m_rowFirstCell[r + 1])
    };

    explicit CoverProblem(Builder&& rows);

    std::size_t ColumnCount() const { return m_nColumns; }
    std::uint32_t RowCount() const { return static_cast<std::uint32_t>(m_rowFirstCell.size() - 1); }

    // The cells: one per column of a row, row after row, each row's columns increasing. Cell i
    // is column CellColumns()[i]; row r's cells are [RowFirstCells()[r], RowFirstCells()[r + 1]).
    std::span<const std::uint32_t> CellColumns() const { return m_cellColumn; }
    std::span<const std::uint32_t> RowFirstCells() const { return m_rowFirstCell; }
    std::span<const std::uint32_t> RowColumns(std::uint32_t row) const {
        return std::span(m_cellColumn).subspan(m_rowFirstCell[row], m_rowFirstCell[row + 1] - m_rowFirstCell[row]);
    }

    // Column sets as bits, 32 columns to a word: column c is bit c % 32 of word c / 32.
    static constexpr std::size_t kColumnsPerWord = 32;
    std::size_t WordsPerRow() const { return m_nWordsPerRow; }
    const std::uint32_t* RowBits(std::uint32_t row) const { return &m_rowBits[std::size_t{row} * m_nWordsPerRow]; }
    std::span<const std::uint32_t> InitiallyCovered() const { return m_initiallyCovered; }
    // True when the row shares no column with `covered` (WordsPerRow words).
    bool Fits(std::uint32_t row, const std::uint32_t* covered) const;

    // The rows that have column c, increasing.
    std::span<const std::uint32_t> ColumnRows(std::size_t column) const {
        return std::span(m_columnRows)
            .subspan(m_columnFirstRow[column], m_columnFirstRow[column + 1] - m_columnFirstRow[column]);
    }

private:
    std::size_t m_nColumns;
    std::size_t m_nWordsPerRow;
    std::vector<std::uint32_t> m_cellColumn;
    std::vector<std::uint32_t> m_rowFirstCell;
    std::vector<std::uint32_t> m_rowBits;  // word w of row r at r * m_nWordsPerRow + w
    std::vector<std::uint32_t> m_initiallyCovered;
    std::vector<std::uint32_t> m_columnRows;      // per column its rows, column after column
    std::vector<std::uint32_t> m_columnFirstRow;  // column c: [m_columnFirstRow[c], m_columnFirstRow[c + 1])
};

}  // namespace ft
