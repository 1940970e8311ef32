// BitSetSearch: the solver's engine for small problems. Each search depth keeps the rows that
// still fit as one bit set and the count of fitting rows of each column as one array; a child
// step's are computed from its parent's, which stay untouched, so nothing needs undoing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cover/coverproblem.h"

namespace ft {

class CCoverSolver;

class BitSetSearch {
public:
    // Sets up depth 0 from the rows that fit the solver's covered set.
    BitSetSearch(const CoverProblem& problem, CCoverSolver& solver);

    void Search(std::size_t depth);

private:
    static constexpr std::size_t kRowsPerWord = 64;

    const CoverProblem& m_problem;
    CCoverSolver& m_solver;
    std::size_t m_nColumns;
    std::size_t m_nRowWords;
    std::vector<std::uint64_t> m_columnRowBits;  // column c: [c * m_nRowWords, (c + 1) * m_nRowWords)
    std::vector<std::uint64_t> m_fittingBits;    // depth d: [d * m_nRowWords, ...)
    std::vector<std::uint32_t> m_fittingCounts;  // depth d: [d * m_nColumns, ...)
};

}  // namespace ft
