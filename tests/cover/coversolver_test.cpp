// The exact-cover solver: its worked example, its edge cases, and the order of its solutions
// against a slow, literal rendering of the search (every open column's rows counted at every
// step) on random problems, with either engine.
#include "cover/coversolver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ft {
namespace {

using Solution = std::vector<std::uint32_t>;  // a solution's rows, increasing
using Columns = std::vector<std::uint32_t>;

struct Problem {
    size_t columns = 1;
    Columns covered;            // before the search
    std::vector<Columns> rows;  // the columns of each row
};

// The search done the plain way, step by step: columns and rows as bit sets of 32-bit words;
// at every step each open column's fitting rows are counted afresh; the first column with the
// fewest wins; its fitting rows are tried in increasing order.
class PlainSearch {
public:
    explicit PlainSearch(const Problem& problem)
        : m_columns(problem.columns), m_words((m_columns - 1) / 32 + 1), m_covered(AsBits(problem.covered)) {
        for (const Columns& row : problem.rows) m_rows.push_back(AsBits(row));
        m_chosen.assign(m_rows.size(), 0);
    }

    std::vector<Solution> Run(std::uint64_t maxSolutions = 0) {
        m_max = maxSolutions;
        Search();
        return m_solutions;
    }

private:
    std::vector<std::uint32_t> AsBits(const Columns& columns) const {
        std::vector<std::uint32_t> bits(m_words, 0);
        for (const std::uint32_t c : columns) bits[c / 32] |= 1u << (c % 32);
        return bits;
    }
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
                if (m_chosen[row]) solution.push_back(static_cast<std::uint32_t>(row));
            }
            m_solutions.push_back(solution);
            return;
        }
        for (size_t row = 0; row < m_rows.size(); ++row) {
            if (!Has(m_rows[row], static_cast<size_t>(column)) || !Fits(row)) continue;
            for (size_t w = 0; w < m_words; ++w) m_covered[w] |= m_rows[row][w];
            m_chosen[row] = 1;
            Search();
            m_chosen[row] = 0;
            for (size_t w = 0; w < m_words; ++w) m_covered[w] &= ~m_rows[row][w];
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

CoverProblem Built(const Problem& problem) {
    CoverProblem::Builder rows(problem.columns, problem.covered);
    for (const Columns& row : problem.rows) rows.AddRow(row);
    return CoverProblem(std::move(rows));
}

// Runs the solver and collects the solutions it hands on, checking their numbers.
std::vector<Solution> Solve(CCoverSolver& solver) {
    std::vector<Solution> found;
    solver.SetSolutionFound([&](std::uint64_t number, std::span<const std::uint32_t> rows) {
        EXPECT_EQ(number, found.size());
        found.emplace_back(rows.begin(), rows.end());
    });
    solver.Solve();
    EXPECT_EQ(solver.GetSolutionCount(), found.size());
    return found;
}

std::vector<Solution> Solve(const Problem& problem, std::int64_t max = 0,
                            CCoverSolver::Engine engine = CCoverSolver::Engine::kChosenBySize) {
    const CoverProblem built = Built(problem);
    CCoverSolver solver(built, max);
    solver.SetEngine(engine);
    std::vector<Solution> found = Solve(solver);
    EXPECT_TRUE(solver.IsAtRest());
    return found;
}

constexpr CCoverSolver::Engine kEngines[] = {CCoverSolver::Engine::kChosenBySize, CCoverSolver::Engine::kBitSets,
                                             CCoverSolver::Engine::kColumnSlots};

Columns RandomRow(std::mt19937& random, size_t columns, int ones) {
    Columns row;
    for (int k = 0; k < ones; ++k) row.push_back(static_cast<std::uint32_t>(random() % columns));
    return row;
}

// A random problem with many covers: a few random partitions of the columns laid over each
// other, plus random rows, duplicates and empty rows, in shuffled order.
Problem RandomProblem(std::mt19937& random, size_t columns, bool withCovered) {
    Problem problem;
    problem.columns = columns;
    if (withCovered) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            if (random() % 6 == 0) problem.covered.push_back(c);
        }
    }
    const int partitions = 2 + static_cast<int>(random() % 4);
    for (int p = 0; p < partitions; ++p) {
        Columns current;
        for (std::uint32_t c = 0; c < columns; ++c) {
            current.push_back(c);
            if (random() % 3 == 0) {
                problem.rows.push_back(current);
                current.clear();
            }
        }
        if (!current.empty()) problem.rows.push_back(current);
    }
    const int extra = static_cast<int>(random() % (columns + 4));
    for (int i = 0; i < extra; ++i)
        problem.rows.push_back(RandomRow(random, columns, 1 + static_cast<int>(random() % 3)));
    if (!problem.rows.empty() && random() % 2) problem.rows.push_back(problem.rows[random() % problem.rows.size()]);
    if (random() % 3 == 0) problem.rows.emplace_back();
    std::shuffle(problem.rows.begin(), problem.rows.end(), random);
    return problem;
}

// A problem with 2^11 covers: eleven triples of columns, each covered by either of two rows.
Problem ManyCovers() {
    Problem problem;
    problem.columns = 33;
    for (std::uint32_t triple = 0; triple < 11; ++triple) {
        const Columns row{3 * triple, 3 * triple + 1, 3 * triple + 2};
        problem.rows.push_back(row);
        problem.rows.push_back(row);
    }
    return problem;
}

class CoverSolverTest : public ::testing::Test {
protected:
    StopToken m_stop;
};

TEST_F(CoverSolverTest, WorkedExampleFindsBothCoversInOrder) {
    const Problem problem{3, {}, {{0, 1}, {2}, {1, 2}, {0}}};
    for (const CCoverSolver::Engine engine : kEngines) {
        EXPECT_EQ(Solve(problem, 0, engine), (std::vector<Solution>{{0, 1}, {2, 3}}));
    }
}

TEST_F(CoverSolverTest, EdgeCases) {
    struct Case {
        const char* name;
        Problem problem;
        std::vector<Solution> expected;
    };
    Columns first32;
    for (std::uint32_t c = 0; c < 32; ++c) first32.push_back(c);
    Columns all33 = first32;
    all33.push_back(32);
    const Case cases[] = {
        {"no rows", {3, {}, {}}, {}},
        {"every column covered before the search", {3, {0, 1, 2}, {{0}, {1}}}, {{}}},
        {"a row clashing with the covered columns is never taken", {3, {0}, {{0, 1}, {1}, {2}}}, {{1, 2}}},
        {"an empty row is never part of a cover", {2, {}, {{}, {0, 1}, {}}}, {{1}}},
        {"identical rows each give their own cover", {2, {}, {{0}, {1}, {0}}}, {{0, 1}, {1, 2}}},
        {"a column named twice counts once, in any order", {3, {}, {{2, 0, 2}, {1, 1}}}, {{0, 1}}},
        {"32 columns in one word", {32, {}, {first32, {31}}}, {{0}}},
        {"33 columns: the 33rd alone in the second word", {33, {}, {first32, {32}, all33}}, {{0, 1}, {2}}},
        {"a column no row has", {3, {}, {{0, 1}, {0, 1}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CCoverSolver::Engine engine : kEngines) EXPECT_EQ(Solve(c.problem, 0, engine), c.expected);
    }
}

TEST_F(CoverSolverTest, ColumnsPastTheLastAreRefused) {
    CoverProblem::Builder rows(3, {});
    EXPECT_THROW(rows.AddRow({1, 3}), std::invalid_argument);
    const Columns covered{3};
    EXPECT_THROW(CoverProblem::Builder(3, covered), std::invalid_argument);
    EXPECT_THROW(CoverProblem::Builder(0, {}), std::invalid_argument);
}

// Both engines, and the choice by size, on problems up to either side of the word boundaries
// of columns (32) and of rows in the bit sets (64).
TEST_F(CoverSolverTest, SameCoversInTheSameOrderAsThePlainSearch) {
    std::mt19937 random(12);
    constexpr std::int64_t kCap = 200;
    const size_t widths[] = {1, 2, 5, 9, 16, 31, 32, 33, 40, 63, 64, 65};
    int withSolutions = 0;
    for (int round = 0; round < 300; ++round) {
        const size_t columns = widths[round % std::size(widths)];
        const Problem problem = RandomProblem(random, columns, round % 4 == 3);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(columns) + " columns, " +
                     std::to_string(problem.rows.size()) + " rows");
        // A cap keeps the plain search quick where random rows multiply the covers.
        const std::vector<Solution> expected = PlainSearch(problem).Run(kCap);
        for (const CCoverSolver::Engine engine : kEngines) ASSERT_EQ(Solve(problem, kCap, engine), expected);
        if (!expected.empty()) ++withSolutions;
    }
    EXPECT_GT(withSolutions, 200);
}

// The choice by size takes the bit sets up to 8,192 rows and 512 columns and the column slots
// beyond: problems on either side of both limits give the plain search's first covers either way.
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
            Columns row;
            for (std::uint32_t c = 0; c < size.columns; ++c) {
                if (random() % 2 == 0) row.push_back(c);
            }
            problem.rows.push_back(row);
        }
        std::shuffle(problem.rows.begin(), problem.rows.end(), random);
        SCOPED_TRACE(std::to_string(problem.rows.size()) + " rows, " + std::to_string(size.columns) + " columns");
        const std::vector<Solution> expected = PlainSearch(problem).Run(size.cap);
        EXPECT_FALSE(expected.empty());
        for (const CCoverSolver::Engine engine : kEngines) ASSERT_EQ(Solve(problem, size.cap, engine), expected);
    }
}

TEST_F(CoverSolverTest, MaximumStopsAfterTheFirstSolutions) {
    const Problem problem = ManyCovers();
    const std::vector<Solution> all = PlainSearch(problem).Run();
    for (const std::uint64_t max : {1u, 2u, 777u}) {
        EXPECT_EQ(Solve(problem, static_cast<std::int64_t>(max)),
                  std::vector<Solution>(all.begin(), all.begin() + static_cast<long>(max)));
    }
}

TEST_F(CoverSolverTest, StopThroughThePumpKeepsTheCoversFoundSoFar) {
    const Problem problem = ManyCovers();
    const std::vector<Solution> all = PlainSearch(problem).Run();
    ASSERT_EQ(all.size(), 2048u);
    const CoverProblem built = Built(problem);

    for (const auto engine : {CCoverSolver::Engine::kBitSets, CCoverSolver::Engine::kColumnSlots}) {
        m_stop.Reset();
        CCoverSolver solver(built, 0, m_stop);
        solver.SetEngine(engine);
        int pumps = 0;
        solver.SetPump([&] {
            if (++pumps == 20) m_stop.RequestStop();
        });
        const std::vector<Solution> found = Solve(solver);
        EXPECT_EQ(pumps, 20);
        ASSERT_GT(found.size(), 0u);
        ASSERT_LT(found.size(), all.size());
        EXPECT_EQ(found, std::vector<Solution>(all.begin(), all.begin() + static_cast<long>(found.size())));
        EXPECT_TRUE(solver.IsAtRest());
    }
}

TEST_F(CoverSolverTest, FirstStepPumpsAndAStopThereStillRecordsACompleteCover) {
    const CoverProblem problem = Built({2, {0, 1}, {}});
    CCoverSolver solver(problem, 0, m_stop);
    solver.SetPump([this] { m_stop.RequestStop(); });
    EXPECT_EQ(Solve(solver).size(), 1u);
}

TEST_F(CoverSolverTest, StopRequestedBeforeSolveFindsNothing) {
    const CoverProblem problem = Built({2, {}, {{0, 1}}});
    CCoverSolver solver(problem, 0, m_stop);
    m_stop.RequestStop();
    EXPECT_TRUE(Solve(solver).empty());
}

}  // namespace
}  // namespace ft
