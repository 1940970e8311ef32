// Fuzzes the exact-cover solver on small problems. The input's first byte gives the column
// count (1 + byte mod 70, so that the columns take one, two or three words), the second the
// maximum number of solutions (0: no maximum). The rest is a list of column sets separated by
// bytes 0xFF, each byte naming column byte mod count: first the columns covered before the
// search, then the rows (at most 150, so that the rows take up to three words of a bit set).
// Both engines must find the solutions of a plain recursive search,
// each once, in the same order as each other; with a maximum, the first that many of them.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cover/coversolver.h"
#include "fuzzsupport.h"

namespace ft::fuzz {
namespace {

constexpr size_t kMaxColumns = 70;
constexpr size_t kMaxRows = 150;
// A problem whose plain search takes more steps than this is left alone, so that every input
// runs fast.
constexpr size_t kMaxReferenceSteps = 5000;

using Solution = std::vector<std::uint64_t>;  // its rows, in increasing order

struct Problem {
    size_t columns = 1;
    std::set<size_t> covered;            // before the search
    std::vector<std::set<size_t>> rows;  // the columns of each row
    std::int64_t maxSolutions = 0;
};

Problem ReadProblem(std::string_view input) {
    Problem problem;
    problem.columns = 1 + static_cast<unsigned char>(input[0]) % kMaxColumns;
    problem.maxSolutions = static_cast<unsigned char>(input[1]);
    std::vector<std::set<size_t>> sets(1);
    for (const char byte : input.substr(2)) {
        if (static_cast<unsigned char>(byte) == 0xFF) {
            if (sets.size() > kMaxRows) break;
            sets.emplace_back();
        } else {
            sets.back().insert(static_cast<unsigned char>(byte) % problem.columns);
        }
    }
    problem.covered = sets.front();
    problem.rows.assign(sets.begin() + 1, sets.end());
    return problem;
}

// Depth first: the lowest open column, covered by each row in turn that has it and shares no
// column with what is covered. False when the search took too many steps.
class ReferenceSearch {
public:
    explicit ReferenceSearch(const Problem& problem) : m_problem(problem), m_covered(problem.columns, false) {
        for (const size_t column : problem.covered) m_covered[column] = true;
    }

    bool Run() { return Search(); }
    std::vector<Solution>& Solutions() { return m_solutions; }

private:
    bool Search() {
        if (++m_steps > kMaxReferenceSteps) return false;
        const auto open = std::find(m_covered.begin(), m_covered.end(), false);
        if (open == m_covered.end()) {
            Solution solution(m_chosen);
            std::sort(solution.begin(), solution.end());
            m_solutions.push_back(std::move(solution));
            return true;
        }
        const auto column = static_cast<size_t>(open - m_covered.begin());
        for (size_t row = 0; row < m_problem.rows.size(); ++row) {
            const std::set<size_t>& columns = m_problem.rows[row];
            if (!columns.contains(column) || !Fits(columns)) continue;
            for (const size_t c : columns) m_covered[c] = true;
            m_chosen.push_back(row);
            const bool finished = Search();
            m_chosen.pop_back();
            for (const size_t c : columns) m_covered[c] = false;
            if (!finished) return false;
        }
        return true;
    }

    bool Fits(const std::set<size_t>& columns) const {
        return std::none_of(columns.begin(), columns.end(), [this](size_t c) { return m_covered[c]; });
    }

    const Problem& m_problem;
    std::vector<bool> m_covered;
    std::vector<std::uint64_t> m_chosen;
    std::vector<Solution> m_solutions;
    size_t m_steps = 0;
};

std::vector<std::uint32_t> AsList(const std::set<size_t>& columns) {
    return std::vector<std::uint32_t>(columns.begin(), columns.end());
}

// The solutions the solver finds, in the order it finds them.
std::vector<Solution> Solve(const Problem& problem, CCoverSolver::Engine engine, std::int64_t maxSolutions) {
    CoverProblem::Builder rows(problem.columns, AsList(problem.covered));
    for (const std::set<size_t>& row : problem.rows) rows.AddRow(AsList(row));
    const CoverProblem built(std::move(rows));
    CCoverSolver solver(built, maxSolutions);
    solver.SetEngine(engine);
    std::vector<Solution> found;
    solver.SetSolutionFound([&](std::uint64_t number, std::span<const std::uint32_t> rows) {
        Check(number == found.size(), "solutions are numbered in the order found");
        found.emplace_back(rows.begin(), rows.end());
    });
    solver.Solve();
    Check(solver.GetSolutionCount() == found.size(), "solution count");
    Check(solver.IsAtRest(), "the search ends where it started");
    return found;
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    using Engine = ft::CCoverSolver::Engine;
    if (size < 2) return 0;
    const Problem problem = ReadProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    ReferenceSearch reference(problem);
    if (!reference.Run()) return 0;
    std::vector<Solution>& expected = reference.Solutions();
    std::sort(expected.begin(), expected.end());

    const std::vector<Solution> bySlots = Solve(problem, Engine::kColumnSlots, 0);
    std::vector<Solution> sorted = bySlots;
    std::sort(sorted.begin(), sorted.end());
    Check(sorted == expected, "the solutions of the plain search, each once");
    Check(Solve(problem, Engine::kBitSets, 0) == bySlots, "both engines find them in one order");
    if (problem.maxSolutions == 0) return 0;
    const std::vector<Solution> first(
        bySlots.begin(), bySlots.begin() + std::min<std::ptrdiff_t>(problem.maxSolutions, std::ssize(bySlots)));
    for (const Engine engine : {Engine::kColumnSlots, Engine::kBitSets}) {
        Check(Solve(problem, engine, problem.maxSolutions) == first, "the first solutions up to the maximum");
    }
    return 0;
}
