// The exact-cover solver: its worked example, its edge cases, and the order of its solutions
// against a slow, literal rendering of the search (every open column's rows counted at every
// step) on random problems.
#include "cover/coversolver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ft {
namespace {

using Solution = std::vector<std::uint64_t>;  // a solution's rows, increasing

// The search done the plain way, step by step: columns and rows as bit sets of 32-bit words;
// at every step each open column's fitting rows are counted afresh; the first column with the
// fewest wins; its fitting rows are tried in increasing order.
class PlainSearch {
public:
    PlainSearch(size_t columns, const std::string& mask, const std::vector<std::string>& rows)
        : m_columns(columns), m_words((columns - 1) / 32 + 1), m_covered(m_words, 0) {
        for (size_t p = 0; p < mask.size() && p < columns; ++p) {
            if (mask[p] != '0') m_covered[p / 32] += 1u << (p % 32);
        }
        for (const std::string& row : rows) {
            std::vector<std::uint32_t> bits(m_words, 0);
            for (size_t p = 0; p < row.size() && p < columns; ++p) {
                if (row[p] != '0') bits[p / 32] |= 1u << (p % 32);
            }
            m_rows.push_back(bits);
        }
        m_chosen.assign(m_rows.size(), 0);
    }

    std::vector<Solution> Run(std::uint64_t maxSolutions = 0) {
        m_max = maxSolutions;
        Search();
        return m_solutions;
    }

private:
    bool Has(const std::vector<std::uint32_t>& bits, size_t column) const {
        return (bits[column / 32] >> (column % 32)) & 1u;
    }
    bool Fits(size_t row) const {
        for (size_t w = 0; w < m_words; ++w) {
            if (m_rows[row][w] & m_covered[w]) return false;
        }
        return true;
    }
    long Choose() const {
        long best = -1;
        size_t fewest = m_rows.size() + 1;
        for (size_t column = 0; column < m_columns; ++column) {
            if (Has(m_covered, column)) continue;
            size_t count = 0;
            for (size_t row = 0; row < m_rows.size() && count < fewest; ++row) {
                if (Has(m_rows[row], column) && Fits(row)) ++count;
            }
            if (count < fewest) {
                fewest = count;
                best = static_cast<long>(column);
                if (fewest == 0) break;
            }
        }
        if (fewest == 0) return -1;
        if (fewest == m_rows.size() + 1) return -2;
        return best;
    }
    void Search() {
        if (m_max > 0 && m_solutions.size() >= m_max) return;
        const long column = Choose();
        if (column == -1) return;
        if (column == -2) {
            Solution solution;
            for (size_t row = 0; row < m_rows.size(); ++row) {
                if (m_chosen[row]) solution.push_back(row);
            }
            m_solutions.push_back(solution);
            return;
        }
        for (size_t row = 0; row < m_rows.size(); ++row) {
            if (!Has(m_rows[row], static_cast<size_t>(column)) || !Fits(row)) continue;
            for (size_t w = 0; w < m_words; ++w) m_covered[w] += m_rows[row][w];
            m_chosen[row] = 1;
            Search();
            m_chosen[row] = 0;
            for (size_t w = 0; w < m_words; ++w) m_covered[w] -= m_rows[row][w];
        }
    }

    size_t m_columns;
    size_t m_words;
    std::vector<std::uint32_t> m_covered;
    std::vector<std::vector<std::uint32_t>> m_rows;
    std::vector<char> m_chosen;
    std::vector<Solution> m_solutions;
    std::uint64_t m_max = 0;
};

struct Problem {
    size_t columns = 1;
    std::string mask;
    std::vector<std::string> rows;
};

std::vector<Solution> Solutions(const CCoverSolver& solver) {
    std::vector<Solution> solutions;
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = 0; i < solver.GetSolutionCount(); ++i) {
        solver.GetSolution(i, out);
        EXPECT_EQ(out[0] + 1, out.size());
        solutions.emplace_back(out.begin() + 1, out.end());
    }
    return solutions;
}

void AddRows(CCoverSolver& solver, const Problem& problem) {
    for (const std::string& row : problem.rows) solver.AddRow(row);
}

// A random problem with many covers: a few random partitions of the columns laid over each
// other, plus random rows, duplicates and empty rows, in shuffled order.
Problem RandomProblem(std::mt19937& random, size_t columns, bool withMask) {
    Problem problem;
    problem.columns = columns;
    problem.mask.assign(columns, '0');
    if (withMask) {
        for (char& c : problem.mask) c = random() % 6 == 0 ? '1' : '0';
    }
    const int partitions = 2 + static_cast<int>(random() % 4);
    for (int p = 0; p < partitions; ++p) {
        std::vector<std::string> parts;
        std::string current(columns, '0');
        for (size_t c = 0; c < columns; ++c) {
            current[c] = '1';
            if (random() % 3 == 0) {
                parts.push_back(current);
                current.assign(columns, '0');
            }
        }
        if (current.find('1') != std::string::npos) parts.push_back(current);
        problem.rows.insert(problem.rows.end(), parts.begin(), parts.end());
    }
    const int extra = static_cast<int>(random() % (columns + 4));
    for (int i = 0; i < extra; ++i) {
        std::string row(columns, '0');
        const int ones = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < ones; ++k) row[random() % columns] = static_cast<char>('1' + random() % 8);
        problem.rows.push_back(row);
    }
    if (!problem.rows.empty() && random() % 2) problem.rows.push_back(problem.rows[random() % problem.rows.size()]);
    if (random() % 3 == 0) problem.rows.push_back(std::string(columns, '0'));
    std::shuffle(problem.rows.begin(), problem.rows.end(), random);
    return problem;
}

// A problem with 2^11 covers: eleven triples of columns, each covered by either of two rows.
Problem ManyCovers() {
    Problem problem;
    problem.columns = 33;
    problem.mask.assign(33, '0');
    for (size_t triple = 0; triple < 11; ++triple) {
        std::string row(33, '0');
        row[3 * triple] = row[3 * triple + 1] = row[3 * triple + 2] = '1';
        problem.rows.push_back(row);
        problem.rows.push_back(row);
    }
    return problem;
}

class CoverSolverTest : public ::testing::Test {
protected:
    StopToken m_stop;
};

TEST_F(CoverSolverTest, WorkedExampleRecordsBothCoversInOrder) {
    CCoverSolver solver(0, 3, 1, "000", 0);
    for (const char* row : {"110", "001", "011", "100"}) solver.AddRow(row);
    solver.Solve();
    EXPECT_EQ(solver.GetRecords(), (std::vector<std::uint64_t>{0, 2, 0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(solver.GetSolutionCount(), 2u);
    std::vector<std::uint64_t> out;
    solver.GetSolution(1, out);
    EXPECT_EQ(out, (std::vector<std::uint64_t>{2, 2, 3}));
    solver.GetSolution(2, out);
    EXPECT_EQ(out, (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(solver.IsAtRest());
}

TEST_F(CoverSolverTest, EdgeCases) {
    struct Case {
        const char* name;
        int columns;
        std::string mask;
        std::vector<std::string> rows;
        std::vector<Solution> expected;
    };
    const std::string ones32(32, '1');
    const std::string last33 = std::string(32, '0') + "1";
    const Case cases[] = {
        {"no rows", 3, "000", {}, {}},
        {"every column covered by the mask", 3, "111", {"100", "010"}, {{}}},
        {"a row clashing with the mask is never taken", 3, "100", {"110", "010", "001"}, {{1, 2}}},
        {"an empty row is never part of a cover", 2, "00", {"00", "11", "00"}, {{1}}},
        {"identical rows each give their own cover", 2, "00", {"10", "01", "10"}, {{0, 1}, {1, 2}}},
        {"32 columns in one word", 32, std::string(32, '0'), {ones32, std::string(31, '0') + "1"}, {{0}}},
        {"33 columns: the 33rd alone in the second word",
         33,
         std::string(33, '0'),
         {ones32 + "0", last33, ones32 + "1"},
         {{0, 1}, {2}}},
        {"characters past the columns are ignored", 2, "00", {"1011", "0111"}, {{0, 1}}},
        {"a column no row has", 3, "000", {"110", "110"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCoverSolver solver(0, c.columns, 1, c.mask, 0);
        for (const std::string& row : c.rows) solver.AddRow(row);
        solver.Solve();
        EXPECT_EQ(Solutions(solver), c.expected);
        EXPECT_TRUE(solver.IsAtRest());
    }
}

TEST_F(CoverSolverTest, WidthTimesHeightPlusExtraColumns) {
    CCoverSolver solver(2, 2, 3, "", 0);
    EXPECT_EQ(solver.ColumnCount(), 8u);
    solver.AddRow("11110000");
    solver.AddRow("00001111");
    solver.Solve();
    EXPECT_EQ(Solutions(solver), (std::vector<Solution>{{0, 1}}));
}

// Both ways of keeping the counts, and the choice by size, on problems up to either side of the
// word boundaries of columns (32) and of rows in the bit sets (64).
TEST_F(CoverSolverTest, SameCoversInTheSameOrderAsThePlainSearch) {
    std::mt19937 random(12);
    constexpr std::int64_t kCap = 200;
    const size_t widths[] = {1, 2, 5, 9, 16, 31, 32, 33, 40, 63, 64, 65};
    const CCoverSolver::Bookkeeping bookkeepings[] = {CCoverSolver::Bookkeeping::kChosenBySize,
                                                      CCoverSolver::Bookkeeping::kBitSets,
                                                      CCoverSolver::Bookkeeping::kColumnSlots};
    int withSolutions = 0;
    for (int round = 0; round < 300; ++round) {
        const size_t columns = widths[round % std::size(widths)];
        const Problem problem = RandomProblem(random, columns, round % 4 == 3);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(columns) + " columns, " +
                     std::to_string(problem.rows.size()) + " rows");
        // A cap keeps the plain search quick where random rows multiply the covers.
        const std::vector<Solution> expected = PlainSearch(columns, problem.mask, problem.rows).Run(kCap);
        for (const CCoverSolver::Bookkeeping bookkeeping : bookkeepings) {
            CCoverSolver solver(0, static_cast<int>(columns), 1, problem.mask, kCap);
            solver.SetBookkeeping(bookkeeping);
            AddRows(solver, problem);
            solver.Solve();
            ASSERT_EQ(Solutions(solver), expected);
            EXPECT_TRUE(solver.IsAtRest());
        }
        if (!expected.empty()) ++withSolutions;
    }
    EXPECT_GT(withSolutions, 200);
}

// The choice by size keeps bit sets up to 8,192 rows and 512 columns and column slots beyond:
// problems on either side of both limits give the plain search's first covers either way.
TEST_F(CoverSolverTest, LargeProblemsEitherSideOfTheBitSetLimits) {
    std::mt19937 random(7);
    const struct {
        size_t rows;  // at least; 0: as the random problem has them
        size_t columns;
        std::int64_t cap;  // a few covers are enough where the plain search's steps are slow
    } sizes[] = {{CCoverSolver::kBitSetMaxRows, 24, 20},
                 {CCoverSolver::kBitSetMaxRows + 1, 24, 20},
                 {0, CCoverSolver::kBitSetMaxColumns, 3},
                 {0, CCoverSolver::kBitSetMaxColumns + 1, 3}};
    for (const auto& size : sizes) {
        Problem problem = RandomProblem(random, size.columns, false);
        // Filled up with dense rows, which seldom fit beside others, so the searches stay short.
        while (problem.rows.size() < size.rows) {
            std::string row(size.columns, '0');
            for (char& c : row) c = random() % 2 == 0 ? '1' : '0';
            problem.rows.push_back(row);
        }
        std::shuffle(problem.rows.begin(), problem.rows.end(), random);
        SCOPED_TRACE(std::to_string(problem.rows.size()) + " rows, " + std::to_string(size.columns) + " columns");
        const std::vector<Solution> expected = PlainSearch(size.columns, problem.mask, problem.rows).Run(size.cap);
        EXPECT_FALSE(expected.empty());
        for (const auto bookkeeping : {CCoverSolver::Bookkeeping::kChosenBySize, CCoverSolver::Bookkeeping::kBitSets,
                                       CCoverSolver::Bookkeeping::kColumnSlots}) {
            CCoverSolver solver(0, static_cast<int>(size.columns), 1, problem.mask, size.cap);
            solver.SetBookkeeping(bookkeeping);
            AddRows(solver, problem);
            solver.Solve();
            ASSERT_EQ(Solutions(solver), expected);
            EXPECT_TRUE(solver.IsAtRest());
        }
    }
}

TEST_F(CoverSolverTest, MaximumStopsAfterTheFirstSolutions) {
    const Problem problem = ManyCovers();
    const std::vector<Solution> all = PlainSearch(33, problem.mask, problem.rows).Run();
    for (const std::uint64_t max : {1u, 2u, 777u}) {
        CCoverSolver solver(0, 33, 1, problem.mask, static_cast<std::int64_t>(max));
        AddRows(solver, problem);
        solver.Solve();
        EXPECT_EQ(Solutions(solver), std::vector<Solution>(all.begin(), all.begin() + static_cast<long>(max)));
        EXPECT_TRUE(solver.IsAtRest());
    }
}

TEST_F(CoverSolverTest, StopThroughThePumpKeepsTheCoversFoundSoFar) {
    const Problem problem = ManyCovers();
    const std::vector<Solution> all = PlainSearch(33, problem.mask, problem.rows).Run();
    ASSERT_EQ(all.size(), 2048u);

    for (const auto bookkeeping : {CCoverSolver::Bookkeeping::kBitSets, CCoverSolver::Bookkeeping::kColumnSlots}) {
        m_stop.Reset();
        CCoverSolver solver(0, 33, 1, problem.mask, 0, m_stop);
        solver.SetBookkeeping(bookkeeping);
        AddRows(solver, problem);
        int pumps = 0;
        solver.SetPump([&] {
            if (++pumps == 20) m_stop.RequestStop();
        });
        solver.Solve();
        EXPECT_EQ(pumps, 20);
        const std::vector<Solution> found = Solutions(solver);
        ASSERT_GT(found.size(), 0u);
        ASSERT_LT(found.size(), all.size());
        EXPECT_EQ(found, std::vector<Solution>(all.begin(), all.begin() + static_cast<long>(found.size())));
        EXPECT_TRUE(solver.IsAtRest());
    }
}

TEST_F(CoverSolverTest, FirstStepPumpsAndAStopThereStillRecordsACompleteCover) {
    CCoverSolver solver(0, 2, 1, "11", 0, m_stop);
    solver.SetPump([this] { m_stop.RequestStop(); });
    solver.Solve();
    EXPECT_EQ(solver.GetSolutionCount(), 1u);
}

TEST_F(CoverSolverTest, StopRequestedBeforeSolveFindsNothing) {
    CCoverSolver solver(0, 2, 1, "00", 0, m_stop);
    solver.AddRow("11");
    m_stop.RequestStop();
    solver.Solve();
    EXPECT_EQ(solver.GetSolutionCount(), 0u);
}

TEST_F(CoverSolverTest, SolutionsHandedOverAsFoundNeedNoRecords) {
    const Problem problem = ManyCovers();
    const std::vector<Solution> all = PlainSearch(33, problem.mask, problem.rows).Run();
    CCoverSolver solver(0, 33, 1, problem.mask, 0);
    AddRows(solver, problem);
    std::vector<Solution> handed;
    solver.SetSolutionFound(
        [&](std::uint64_t number, std::span<const std::uint64_t> rows) {
            EXPECT_EQ(number, handed.size());
            handed.emplace_back(rows.begin(), rows.end());
        },
        false);
    solver.Solve();
    EXPECT_EQ(handed, all);
    EXPECT_EQ(solver.GetSolutionCount(), all.size());
    EXPECT_TRUE(solver.GetRecords().empty());
    std::vector<std::uint64_t> out;
    solver.GetSolution(0, out);
    EXPECT_EQ(out, (std::vector<std::uint64_t>{0}));
}

}  // namespace
}  // namespace ft
