// Runs the letter combination on a word list as `filetools combine` does, without printing the
// combinations, and prints "STEPS SOLUTIONS SECONDS": the search steps behind the benchmark's
// steps per second.
//   cover_steps WORDLIST
#include <chrono>
#include <cstdio>
#include <string>

#include "cover/lettercombination.h"
#include "framework/progressbar.h"
#include "framework/reportbox.h"

namespace {

class CountingReportBox : public ft::ReportBox {
public:
    void ResetContent() override { m_lines = 0; }
    void AddString(std::string_view) override { ++m_lines; }
    long Count() const { return m_lines; }

private:
    long m_lines = 0;
};

class NoProgressBar : public ft::ProgressBar {
public:
    void SetPos(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cover_steps WORDLIST\n");
        return 2;
    }
    CountingReportBox report;
    NoProgressBar progress;
    const ft::Operations ops{report, progress};
    ft::CharFrequency frequency(ops);
    ft::LetterCombination combination(ops, frequency);
    const auto start = std::chrono::steady_clock::now();
    const ft::CommandResult result = combination.RunLetterCombination(argv[1], 0, {});
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (result.Failed()) return 1;
    std::printf("%llu %ld %.3f\n", static_cast<unsigned long long>(combination.LastSearchSteps()),
                report.Count() > 2 ? report.Count() - 2 : 0, seconds.count());
    return 0;
}
